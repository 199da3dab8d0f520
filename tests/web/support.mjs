// Shared by the browser tests and benchmarks: the game's own server on a free port, and the
// machine's Chromium driven by playwright-core with a real (software) WebGL 2 canvas.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const buildDir = path.resolve(repo, process.env.NQ_WEB_BUILD || 'build-web');
export const pageDir = path.join(buildDir, 'page');
export const nodeGame = path.join(buildDir, 'quendral-node.js');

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

// What the game shows now (read only: the tests drive it by touches, keys and clicks).
export async function probe(page) {
  return page.evaluate(() => (window.Module && Module._nq_probe ? JSON.parse(Module.UTF8ToString(Module._nq_probe())) : {}));
}

// Polls the probe until `test` holds; returns that probe.
export async function until(page, what, test, timeout = 60000) {
  const end = Date.now() + timeout;
  let last = {};
  while (Date.now() < end) {
    last = await probe(page);
    if (test(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last probe: ${JSON.stringify(last).slice(0, 1500)}`);
}

export function centre(b) {
  return { x: b.x + b.w / 2, y: b.y + b.h / 2 };
}

// Real touch events through the browser's input pipeline (several fingers at once).
export class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();   // id -> {x, y}
  }
  static async of(page) {
    return new Fingers(await page.context().newCDPSession(page));
  }
  points() {
    return [...this.down].map(([id, p]) => ({ id, x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1 }));
  }
  async press(id, p) {
    this.down.set(id, p);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
  }
  async move(id, p) {
    this.down.set(id, p);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() });
  }
  async lift(id) {
    this.down.delete(id);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: this.points() });
  }
  async tap(p) {
    await this.press(9, p);
    await new Promise((r) => setTimeout(r, 60));
    await this.lift(9);
  }
}

// Closes a full-screen ad if one is up (the game shows one on the way into a level), by its X.
export async function closeAds(page, fingers) {
  for (let i = 0; i < 100; i++) {
    const s = await probe(page);
    const x = (s.buttons || []).find((b) => b.op === 'CloseAd');
    if (!x) return;
    await fingers.tap(centre(x));
    await page.waitForTimeout(300);
  }
}

// Taps the button bound to `op` (the first whose shown text matches `label`, when given).
export async function tapButton(page, fingers, op, pick = () => true) {
  await closeAds(page, fingers);
  const p = await until(page, `a button ${op}`, (s) => (s.buttons || []).some((b) => b.op === op && pick(b)));
  const b = p.buttons.find((x) => x.op === op && pick(x));
  await fingers.tap(centre(b));
  return b;
}

// From the main menu to a level of mode 1, by taps: PLAY, the hangar's plane, the mode, clear
// weather, the level's tile (each screen as it comes).
export async function startLevel(page, fingers, level) {
  const end = Date.now() + 90000;
  const byPlace = (a, b) => a.y - b.y || a.x - b.x;
  while (Date.now() < end) {
    const s = await probe(page);
    if (s.scene === 'GamePlay') return closeAds(page, fingers);
    const all = s.buttons || [];
    const of = (op) => all.filter((b) => b.op === op).sort(byPlace);
    const tiles = of('SelectLevel');
    const next = of('CloseAd')[0] || (tiles.length >= level ? tiles[level - 1] : null) || of('selectType')[0] || of('ModeSelect')[0] ||
      of('ShowNextPannel')[0] || of('PressPlayButton')[0];
    if (next) await fingers.tap(centre(next));
    await page.waitForTimeout(next ? 700 : 200);
  }
  throw new Error(`level ${level} did not start; last probe: ${JSON.stringify(await probe(page)).slice(0, 1500)}`);
}

// A store saved before the page loads: the page's IndexedDB gets the file the Node build wrote.
export async function seedStore(page, url, bytes) {
  await page.goto(url + 'seed-the-store-first');   // any page of the origin
  await page.evaluate(async (data) => {
    const folder = '/home/web_user/.local/share/new-quendral-airport';
    const db = await new Promise((resolve, reject) => {
      const open = indexedDB.open(folder, 21);
      open.onupgradeneeded = () => {
        const s = open.result.createObjectStore('FILE_DATA');
        s.createIndex('timestamp', 'timestamp', { unique: false });
      };
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    await new Promise((resolve, reject) => {
      const tx = db.transaction(['FILE_DATA'], 'readwrite');
      tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100666, contents: new Uint8Array(data) }, folder + '/prefs.db');
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
    });
    db.close();
  }, [...bytes]);
}
