// The page's figures in the machine's headless Chromium, one line each, as scripts/bench prints
// its own: `name value unit  # how; budget`. Exit status 1 when a figure is over its budget.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import { serve, launch, tempProfile, gameReady, probe, until, seedStore, pageDir, nodeGame } from './support.mjs';

const load = () => os.loadavg().map((v) => v.toFixed(2)).join(' ');
let over = 0;
function figure(name, value, unit, op, budget, note) {
  if (value === null || value === undefined || Number.isNaN(value)) {
    console.log(`${name} n/a ${unit}  # ${note}`);
    return;
  }
  const v = Number(value.toFixed(value < 10 ? 2 : 0));
  let line = `${name} ${v} ${unit}  # ${note}`;
  if (op) {
    const ok = op === '<=' ? v <= budget : v >= budget;
    line += `; budget ${op} ${budget}${ok ? '' : ': OVER BUDGET'}`;
    if (!ok) over = 1;
  }
  console.log(line);
}

// CPU seconds used so far by the Chromium started on `profile` and every process below it.
function browserCpuSeconds(profile) {
  const tick = 100;   // USER_HZ on Linux
  const procs = new Map();
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      procs.set(pid, { ppid: f[1], cpu: (Number(f[11]) + Number(f[12])) / tick, root: cmd.includes(`--user-data-dir=${profile}`) });
    } catch {
      // gone meanwhile
    }
  }
  const ours = (pid) => {
    for (let p = pid, n = 0; p && procs.has(p) && n < 50; p = procs.get(p).ppid, n++) if (procs.get(p).root) return true;
    return false;
  };
  let sum = 0;
  for (const [pid, p] of procs) if (ours(pid)) sum += p.cpu;
  return sum;
}

// Frames the browser showed a second, counted by its own frame callback over `seconds`.
async function pageFps(page, seconds) {
  return page.evaluate((s) => new Promise((resolve) => {
    let n = 0;
    const t0 = performance.now();
    const tick = () => {
      n++;
      if (performance.now() - t0 < s * 1000) requestAnimationFrame(tick);
      else resolve(n / ((performance.now() - t0) / 1000));
    };
    requestAnimationFrame(tick);
  }), seconds);
}

const server = await serve();
try {
  // What the page loads, gzipped as the game's server sends it.
  let bytes = 0;
  for (const f of fs.readdirSync(pageDir)) bytes += zlib.gzipSync(fs.readFileSync(path.join(pageDir, f)), { level: 9 }).length;
  figure('web_download_mb', bytes / 1e6, 'MB', '<=', 6, `index.html, quendral.js, .wasm and .data gzipped (${fs.readdirSync(pageDir).join(', ')})`);

  // Page load to the main menu taking taps (less the menu's fixed 5 s loading screen, as the window's figure).
  const readies = [];
  for (let i = 0; i < 3; i++) {
    const context = await launch(tempProfile());
    const page = context.pages()[0] || await context.newPage();
    let shownAt = null;
    page.on('console', (m) => { if (/ menu main menu shown$/.test(m.text())) shownAt = Date.now(); });
    const t0 = Date.now();
    await page.goto(server.url + '?trace');
    await gameReady(page);
    await until(page, 'the main menu', () => shownAt !== null, 60000);
    readies.push(shownAt - t0 - 5000);
    await context.close();
  }
  readies.sort((a, b) => a - b);
  figure('web_menu_ready_ms', readies[1], 'ms', '<=', 3000, `median of 3 page loads to the main menu shown, less its 5 s loading screen; load ${load()}`);

  {
    const profile = tempProfile();
    const context = await launch(profile);
    const page = context.pages()[0] || await context.newPage();
    await page.goto(server.url);
    await gameReady(page);
    await until(page, 'the main menu', (s) => (s.buttons || []).some((b) => b.op === 'PressPlayButton'));
    await page.waitForTimeout(3000);
    const c0 = browserCpuSeconds(profile);
    const t0 = Date.now();
    await page.waitForTimeout(10000);
    const cpu = (browserCpuSeconds(profile) - c0) / ((Date.now() - t0) / 1000) * 100;
    await context.close();
    figure('web_menu_idle_cpu_pct', cpu, '%', '<=', 100, `every Chromium process, the main menu standing still for 10 s, 960x540; load ${load()}`);
  }

  // The autopilot's flight of mode 1 level 9, the store opened to it.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'nq-web-bench-'));
  const store = path.join(dir, 'prefs.db');
  execFileSync(process.execPath, ['--no-experimental-fetch', nodeGame,
    '--prefs', store, 'prefs', 'set', 'HighestLevelM1', 'int', '8']);
  for (const q of [0, 1]) {
    const context = await launch(tempProfile(), { viewport: { width: 1280, height: 720 } });
    const page = context.pages()[0] || await context.newPage();
    await seedStore(page, server.url, fs.readFileSync(store));
    await page.goto(server.url + `?quality=${q}&autoplay=1:9`);
    await gameReady(page);
    let fps = null;
    try {
      await until(page, 'the flight', (s) => s.scene === 'GamePlay' && s.flight && s.flight.throttle > 0.3, 180000);
      await page.waitForTimeout(2000);
      fps = await pageFps(page, 10);
    } catch (e) {
      console.error(String(e).slice(0, 300));
    }
    await context.close();
    figure(`web_flight_fps_q${q}`, fps, 'fps', q === 0 ? '>=' : '', 30,
      `1280x720 page, the autopilot flying mode 1 level 9, 10 s from 2 s into the flight; load ${load()}`);
  }
} finally {
  server.stop();
}
process.exit(over);
