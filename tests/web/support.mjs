// Shared by the browser tests and benchmarks: the game's own server on a free port, and the
// machine's Chromium driven by playwright-core with a real (software) WebGL 2 canvas.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const pageDir = process.env.NQ_WEB_PAGE || path.join(repo, 'build-web/page');

// The game's server for the built page; resolves to { url, stop }.
export function serve({ threads = false } = {}) {
  return new Promise((resolve, reject) => {
    const args = [path.join(repo, 'web/serve.mjs'), pageDir, '0'];
    if (threads) args.push('--threads');
    const child = spawn(process.execPath, args, { stdio: ['ignore', 'pipe', 'inherit'] });
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', (text) => {
      const m = /serving (http:\/\/\S+)/.exec(text);
      if (m) resolve({ url: m[1], stop: () => child.kill() });
    });
    child.on('exit', (code) => reject(new Error('server exited with ' + code)));
  });
}

export function chromiumPath() {
  if (process.env.NQ_CHROMIUM) return process.env.NQ_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const p = path.join(dir, 'chromium');
    if (fs.existsSync(p)) return p;
  }
  return '/usr/bin/chromium';
}

// A browser with a profile folder of its own (kept across launch() calls given the same folder).
export async function launch(profile, options = {}) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');   // Chromium refuses root otherwise
  return chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args,
    viewport: { width: 960, height: 540 },
    ...options,
  });
}

export function tempProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'nq-web-profile-'));
}

// Waits until the game has drawn its first frame; returns the page's record of it.
export async function gameReady(page, timeout = 60000) {
  await page.waitForFunction(() => window.nqPage && window.nqPage.firstFrameMs !== null, null, { timeout });
}

// The canvas as pixels: how many differ from the most common colour (0: a blank canvas).
export async function canvasVariety(page) {
  const shot = await page.locator('#canvas').screenshot();
  return pngVariety(shot);
}

// Counts distinct colours (coarsely) in a PNG by decoding it in the page itself.
async function pngVariety(buffer) {
  const { PNG } = await import('./png.mjs');
  const img = PNG.decode(buffer);
  const counts = new Map();
  for (let i = 0; i < img.data.length; i += 4 * 7) {
    const key = (img.data[i] >> 4) << 8 | (img.data[i + 1] >> 4) << 4 | (img.data[i + 2] >> 4);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  return counts.size;
}
