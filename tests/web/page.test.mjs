// The game in the machine's Chromium, served by the game's own server, on a real WebGL 2 canvas.
// The game is driven as a player drives it (touches, keys); the page's probe only reads it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  serve, launch, tempProfile, gameReady, canvasVariety, probe, until, centre, Fingers, tapButton, startLevel,
  seedStore, nodeGame,
} from './support.mjs';

const shots = process.env.NQ_WEB_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'nq-web-shots-'));
let server;
before(async () => { server = await serve(); });
after(() => server.stop());

const phone = { hasTouch: true, isMobile: true };

async function open(profile, query = '', options = {}) {
  const context = await launch(profile, options);
  const page = context.pages()[0] || await context.newPage();
  await page.goto(server.url + query);
  await gameReady(page);
  return { context, page };
}

function storeWith(values) {
  // The Node build writes the store file, as the desktop's "prefs set" does.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'nq-web-store-'));
  const file = path.join(dir, 'prefs.db');
  for (const [key, value] of Object.entries(values)) {
    execFileSync(process.execPath, ['--no-experimental-fetch', nodeGame,
      '--prefs', file, 'prefs', 'set', key, 'int', String(value)]);
  }
  return fs.readFileSync(file);
}

const mainMenu = (s) => (s.buttons || []).some((b) => b.op === 'PressPlayButton');

test('the menu appears, drawn, and the first frame is timed', async () => {
  const { context, page } = await open(tempProfile());
  try {
    const first = await page.evaluate(() => window.nqPage.firstFrameMs);
    assert.ok(first > 0 && first < 60000, `first frame at ${first} ms`);
    await until(page, 'the main menu', mainMenu);
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(shots, 'menu.png') });
    const colours = await canvasVariety(page);
    assert.ok(colours > 40, `the menu shows ${colours} colours: a blank canvas shows one`);
    console.log(`first frame ${first.toFixed(0)} ms after navigation; menu colours ${colours}`);
  } finally {
    await context.close();
  }
});

test('a link of the menu opens in a new tab', async () => {
  const { context, page } = await open(tempProfile(), '', phone);
  try {
    const fingers = await Fingers.of(page);
    await until(page, 'the main menu', mainMenu);
    const opened = context.waitForEvent('page', { timeout: 20000 });
    await tapButton(page, fingers, 'GotoPrivacyPolicy');
    const tab = await opened;
    assert.notEqual(tab, page);
    assert.ok(mainMenu(await probe(page)), 'the game stays on its menu');
  } finally {
    await context.close();
  }
});

test('taps start level 1, and the walk buttons held by a finger walk the robot', async () => {
  const { context, page } = await open(tempProfile(), '', phone);
  try {
    const fingers = await Fingers.of(page);
    await until(page, 'the main menu', mainMenu);
    await startLevel(page, fingers, 1);
    await tapButton(page, fingers, 'PressOk');
    const s = await until(page, 'the robot and its buttons', (x) => x.robot && x.buttons.some((b) => b.name === 'robot_forward'));
    const forward = s.buttons.find((b) => b.name === 'robot_forward');
    const from = s.robot;
    await fingers.press(1, centre(forward));
    await page.waitForTimeout(1500);
    const during = await probe(page);
    await fingers.lift(1);
    const moved = Math.hypot(during.robot[0] - from[0], during.robot[2] - from[2]);
    assert.ok(moved > 0.5, `the robot walked ${moved.toFixed(2)} m`);
    await page.waitForTimeout(500);
    const after1 = await probe(page);
    await page.waitForTimeout(500);
    const after2 = await probe(page);
    const still = Math.hypot(after2.robot[0] - after1.robot[0], after2.robot[2] - after1.robot[2]);
    assert.ok(still < 0.2, `with the finger lifted the robot stands (moved ${still.toFixed(2)} m)`);
  } finally {
    await context.close();
  }
});

test('two fingers at once steer and throttle the plane in flight, and Escape pauses and resumes', async () => {
  const profile = tempProfile();
  const context = await launch(profile, phone);
  try {
    const page = context.pages()[0] || await context.newPage();
    await seedStore(page, server.url, storeWith({ HighestLevelM1: 2 }));   // level 3 starts in the air
    await page.goto(server.url);
    await gameReady(page);
    const fingers = await Fingers.of(page);
    await until(page, 'the main menu', mainMenu);
    await startLevel(page, fingers, 3);
    await tapButton(page, fingers, 'PressOk');
    for (const op of ['pressDoor', 'pressPressure', 'pressStart']) await tapButton(page, fingers, op);   // the start-up, by taps
    const s = await until(page, 'the flight controls', (x) => x.flight &&
      x.buttons.some((b) => b.op === 'joystick') && x.buttons.some((b) => b.name === 'AirplaneBar'));
    const stick = s.buttons.find((b) => b.op === 'joystick');
    const bar = s.buttons.find((b) => b.name === 'AirplaneBar');
    const throttleBefore = s.flight.throttle;
    // Finger 1 pushes the stick right and down; finger 2 drags the throttle bar (full in the air) to its foot.
    const c = centre(stick);
    await fingers.press(1, c);
    await fingers.press(2, { x: bar.x + bar.w / 2, y: bar.y + 2 });
    for (let i = 1; i <= 5; i++) {
      await fingers.move(1, { x: c.x + (stick.w / 2) * (i / 5), y: c.y + (stick.h / 2) * (i / 5) });
      await fingers.move(2, { x: bar.x + bar.w / 2, y: bar.y + 2 + (bar.h - 4) * (i / 5) });
    }
    const held = await until(page, 'both fingers taking effect', (x) => x.flight && x.flight.roll > 0.5 &&
      Math.abs(x.flight.pitch) > 0.5 && x.flight.throttle < throttleBefore - 0.5, 10000);
    await page.screenshot({ path: path.join(shots, 'flight.png') });
    await fingers.lift(1);
    await fingers.lift(2);
    const let_go = await until(page, 'the stick let go', (x) => x.flight && Math.abs(x.flight.roll) < 0.05, 10000);
    assert.ok(Math.abs(let_go.flight.throttle - held.flight.throttle) < 0.1, 'the throttle stays where the finger left it');
    console.log(`throttle ${throttleBefore.toFixed(2)} -> ${held.flight.throttle.toFixed(2)}, roll ${held.flight.roll.toFixed(2)}, pitch ${held.flight.pitch.toFixed(2)}`);

    await page.keyboard.press('Escape');
    await until(page, 'the pause', (x) => x.timeScale === 0, 10000);
    await page.screenshot({ path: path.join(shots, 'paused.png') });
    await page.keyboard.press('Escape');
    await until(page, 'the game running again', (x) => x.timeScale > 0, 10000);
  } finally {
    await context.close();
  }
});

test('coins won in a level are there after a reload and after the browser is closed and opened again', async () => {
  const profile = tempProfile();
  let context = await launch(profile);
  let page = context.pages()[0] || await context.newPage();
  try {
    // The autopilot plays level 1 through the page's own input and prints what it won.
    let won = null;
    let shot = false;
    page.on('console', (m) => { const r = /^1:1 won .*coins=(\d+)/.exec(m.text()); if (r) won = Number(r[1]); });
    await page.goto(server.url + '?autoplay=1:1');
    await gameReady(page);
    await until(page, 'level 1 won', (x) => {
      if (x.scene === 'GameEnd' && !shot) {
        shot = true;   // the level end, once its panel is up
        setTimeout(() => page.screenshot({ path: path.join(shots, 'level-end.png') }).catch(() => {}), 2500);
      }
      return won !== null;
    }, 240000);
    assert.ok(won > 0, `won ${won} coins`);
    await page.locator('#ended').waitFor({ state: 'visible', timeout: 30000 });   // the autopilot's run is over
    await page.reload();
    await gameReady(page);
    const reloaded = await until(page, 'the store read back', (x) => x.scene === 'GameMenu' && x.cash !== undefined);
    assert.equal(reloaded.cash, won, 'after a reload');
    await context.close();
    context = await launch(profile);
    page = context.pages()[0] || await context.newPage();
    await page.goto(server.url);
    await gameReady(page);
    const restarted = await until(page, 'the store read back', (x) => x.scene === 'GameMenu' && x.cash !== undefined);
    assert.equal(restarted.cash, won, 'after the browser was closed and opened again');
  } finally {
    await context.close();
  }
});

test('a level left by closing the browser mid-level is offered again, and continues', async () => {
  const profile = tempProfile();
  let { context, page } = await open(profile, '', phone);
  try {
    let fingers = await Fingers.of(page);
    await until(page, 'the main menu', mainMenu);
    await startLevel(page, fingers, 1);
    await tapButton(page, fingers, 'PressOk');
    await until(page, 'the walk', (x) => x.robot && x.buttons.some((b) => b.name === 'robot_forward'));
    await page.waitForTimeout(5000);   // the store's folder is copied on every 2 s of play
    await context.close();             // no pagehide of the game's own: the browser simply goes
    ({ context, page } = await open(profile, '', phone));
    fingers = await Fingers.of(page);
    await tapButton(page, fingers, 'ContinueLevel');
    await until(page, 'level 1 again', (x) => x.scene === 'GamePlay' && x.robot, 120000);
  } finally {
    await context.close();
  }
});

test('a second tab on the same save is refused with the game\'s message', async () => {
  const { context, page } = await open(tempProfile());
  try {
    await until(page, 'the main menu', mainMenu);
    const second = await context.newPage();
    await second.goto(server.url);
    const note = second.locator('#ended');
    await note.waitFor({ state: 'visible', timeout: 60000 });
    const text = await note.textContent();
    assert.match(text, /another copy of the game is playing on this save/);
    assert.deepEqual(Object.keys(await probe(second)).length, 0, 'the second tab runs no game');
    assert.ok(mainMenu(await probe(page)), 'the first tab plays on');
    // What the first tab saves after the second opened survives the second tab going away.
    const fingers = await Fingers.of(page);
    await startLevel(page, fingers, 1);
    await page.waitForTimeout(3000);   // copied to IndexedDB meanwhile
    await second.close({ runBeforeUnload: true });
    await page.waitForTimeout(1000);
    const kept = await page.evaluate(() => new Promise((resolve) => {
      const folder = '/home/web_user/.local/share/new-quendral-airport';
      const open = indexedDB.open(folder);
      open.onsuccess = () => {
        const get = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
        get.onsuccess = () => resolve(get.result);
      };
    }));
    assert.ok(kept.includes('/home/web_user/.local/share/new-quendral-airport/prefs.db.level'),
      `the first tab's level record is still in IndexedDB: ${kept.join(', ')}`);
  } finally {
    await context.close();
  }
});

test('a phone held upright is asked to turn; held sideways, every control lies inside the screen', async () => {
  const upright = { ...phone, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 };
  let { context, page } = await open(tempProfile(), '', upright);
  try {
    await until(page, 'the main menu', mainMenu);
    await page.waitForTimeout(300);
    assert.ok(await page.locator('#turn').isVisible(), 'the page asks to turn the phone');
    await page.screenshot({ path: path.join(shots, 'phone-portrait.png') });
    const size = await page.evaluate(() => [canvas.width, canvas.height]);
    assert.deepEqual(size, [390 * 3, 844 * 3], 'the canvas draws at the pixel ratio');
  } finally {
    await context.close();
  }
  const sideways = { ...phone, viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 };
  ({ context, page } = await open(tempProfile(), '', sideways));
  try {
    assert.ok(!(await page.locator('#turn').isVisible()), 'no request to turn');
    const fingers = await Fingers.of(page);
    await until(page, 'the main menu', mainMenu);
    await fingers.tap({ x: 600, y: 200 });   // nothing there: the page offers full screen
    assert.ok(await page.locator('#fullscreen').isVisible(), 'a tap offers full screen');
    const inside = (s, where) => {
      for (const b of s.buttons) {
        assert.ok(b.x >= -0.5 && b.y >= -0.5 && b.x + b.w <= 844.5 && b.y + b.h <= 390.5,
          `${where}: ${b.op || b.name} at ${JSON.stringify(b)} lies outside 844x390`);
      }
    };
    inside(await until(page, 'the main menu', mainMenu), 'main menu');
    await page.screenshot({ path: path.join(shots, 'phone-landscape-menu.png') });
    await startLevel(page, fingers, 1);
    inside(await until(page, 'the goal', (x) => x.buttons.some((b) => b.op === 'PressOk')), 'goal');
    await tapButton(page, fingers, 'PressOk');
    inside(await until(page, 'the walk controls', (x) => x.robot && x.buttons.some((b) => b.name === 'robot_forward')), 'walk');
    await page.screenshot({ path: path.join(shots, 'phone-landscape-walk.png') });
  } finally {
    await context.close();
  }
});

test('the Node build plays every level with the autopilot and wins them all', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'nq-web-node-'));
  const out = execFileSync(process.execPath, ['--no-experimental-fetch', nodeGame,
    '--headless', '--prefs', path.join(dir, 'prefs.db'), '--autoplay', 'all'], { encoding: 'utf8', maxBuffer: 1 << 26 });
  const won = out.split('\n').filter((l) => /^\d+:\d+ won\b/.test(l));
  assert.equal(won.length, 20, out.split('\n').filter((l) => /^\d+:\d+ /.test(l)).join('\n'));
  console.log(`node build: ${won.length}/20 won`);
});
