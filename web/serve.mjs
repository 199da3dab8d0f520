// The game's own small server for the page: static files from one folder, on 127.0.0.1 only.
//   node web/serve.mjs ROOT [PORT] [--threads]
// PORT 0 picks a free port. The URL goes to standard output as "serving http://127.0.0.1:PORT/".
// --threads adds the two headers a page that shares memory between threads needs.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const args = process.argv.slice(2);
const threads = args.includes('--threads');
const [rootArg, portArg = '8624'] = args.filter((a) => !a.startsWith('--'));
if (!rootArg) {
  console.error('usage: serve.mjs ROOT [PORT] [--threads]');
  process.exit(2);
}
const root = fs.realpathSync(rootArg);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.json': 'application/json', '.css': 'text/css',
};
const gzipped = new Map();   // file -> [mtime, gzipped bytes]

// Only files inside ROOT, by their real path: no "..", no link out of it.
function resolve(urlPath) {
  let rel;
  try {
    rel = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (rel.includes('\0')) return null;
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.resolve(root, '.' + path.posix.normalize('/' + rel));
  let real;
  try {
    real = fs.realpathSync(file);
  } catch {
    return null;
  }
  if (real !== root && !real.startsWith(root + path.sep)) return null;
  return fs.statSync(real).isFile() ? real : null;
}

const server = http.createServer((req, res) => {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405).end();
    return;
  }
  const file = resolve(req.url || '/');
  if (!file) {
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  const headers = {
    'Content-Type': types[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    'X-Content-Type-Options': 'nosniff',
  };
  if (threads) {
    headers['Cross-Origin-Opener-Policy'] = 'same-origin';
    headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
  }
  let body = fs.readFileSync(file);
  if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
    const mtime = fs.statSync(file).mtimeMs;
    const kept = gzipped.get(file);
    if (!kept || kept[0] !== mtime) gzipped.set(file, [mtime, zlib.gzipSync(body, { level: 9 })]);
    body = gzipped.get(file)[1];
    headers['Content-Encoding'] = 'gzip';
  }
  headers['Content-Length'] = body.length;
  res.writeHead(200, headers);
  res.end(req.method === 'HEAD' ? undefined : body);
});
server.listen(Number(portArg), '127.0.0.1', () => {
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
});
