// The browser build in Debian's Chromium (headless, software GL), driven by playwright-core:
// the page loads, the splash and the intro pass, a tap reaches the hub, a run starts from
// the portal, a slash drawn with a finger kills a monster, the phone turns, a reload keeps
// the save, the page's pictures match the native host's, quitting says thanks, and nothing
// logs an error.
//   node --test tests/web/browser.test.mjs   (with TARVOLIN_WEB_SITE, TARVOLIN_HEADLESS set by tests/web/run)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, serve } from './browser.mjs';
import { PNG } from 'pngjs';

const site = process.env.TARVOLIN_WEB_SITE;
const headless = process.env.TARVOLIN_HEADLESS; // the native headless host, for the pictures
const shots = process.env.TARVOLIN_WEB_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'tarvolin-web-shots-'));
fs.mkdirSync(shots, { recursive: true });

let server;
let base;
let context;
let profile;
const problems = []; // console errors and page errors, from every page
let freshSave = null; // the save record of a new player

async function openContext(viewport, touch) {
  const ctx = await launch(profile, viewport, touch);
  ctx.on('page', watch);
  for (const page of ctx.pages()) watch(page);
  return ctx;
}

// A new browser on a new profile: a player who never came before.
async function freshContext(viewport, touch) {
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvolin-chromium-'));
  context = await openContext(viewport, touch);
}

function watch(page) {
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page: ${error.message}`));
}

async function page0() {
  return context.pages()[0] || context.newPage();
}

async function waitFor(page, what, predicate, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < end) {
    last = await page.evaluate(() => window.tarvolin && window.tarvolin.state());
    if (last && predicate(last)) return last;
    await page.waitForTimeout(200);
  }
  throw new Error(`${what}: not within ${timeoutMs / 1000} s; last state ${JSON.stringify(last)}`);
}

async function load(page, query) {
  await page.goto(base + query);
  // Polled by time, not by animation frame: the clock test drives those itself.
  await page.waitForFunction(() => window.tarvolin && (window.tarvolin.started || window.tarvolin.failed), null,
    { timeout: 180000, polling: 100 });
  assert.equal(await page.evaluate(() => window.tarvolin.failed), false, 'the game started');
}

before(async () => {
  assert.ok(site && fs.existsSync(path.join(site, 'index.html')), 'TARVOLIN_WEB_SITE names a built site');
  server = await serve(site);
  base = server.base;
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvolin-chromium-'));
  context = await openContext({ width: 1280, height: 720 }, false);
});

after(async () => {
  if (context) await context.close();
  if (server) server.stop();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

test('the first screen comes after at most 8 MB, then splash, intro and a tap reach the hub', async () => {
  const page = await page0();
  await load(page, '?seed=7');
  const bytes = await page.evaluate(() => {
    const startedAt = performance.now();
    return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
      .filter((e) => e.responseEnd <= startedAt)
      .reduce((sum, e) => sum + e.transferSize, 0);
  });
  console.log(`web: ${(bytes / 1048576).toFixed(2)} MB downloaded before the first screen`);
  assert.ok(bytes <= 8 * 1048576, `at most 8 MB before the first screen (${bytes} bytes)`);

  const first = await waitFor(page, 'the splash', (s) => s.scene === 'SplashScene' || s.scene === 'IntroScene', 30000);
  freshSave = first.save;
  await page.screenshot({ path: path.join(shots, 'splash.png') });
  // The splash and the intro go on by themselves or with a tap; the hub follows.
  const end = Date.now() + 120000;
  let state = first;
  while (state.scene !== 'MainMenuScene' && Date.now() < end) {
    await page.mouse.click(640, 360);
    await page.waitForTimeout(700);
    state = await page.evaluate(() => window.tarvolin.state());
  }
  assert.equal(state.scene, 'MainMenuScene', 'the hub');
  await page.waitForTimeout(4000);
  await page.screenshot({ path: path.join(shots, 'hub.png') });
});

test('the built-in player starts a run from the hub portal', async () => {
  const page = await page0();
  await load(page, '?seed=7&start=home&autoplay');
  const state = await waitFor(page, 'a run from the portal', (s) => s.scene === 'GameScene', 120000);
  assert.equal(state.mode, 0);
});

test('the sound starts with the first touch: the audio context is suspended before it and running after', async () => {
  await freshContext({ width: 390, height: 844 }, true);
  // A phone's browser starts sound only after a gesture; Chromium under automation starts
  // it at once whatever its autoplay switch says, so the page's audio contexts are held as
  // a phone's would be until the first gesture.
  await context.addInitScript(() => {
    let gesture = false;
    for (const type of ['touchstart', 'mousedown', 'keydown'])
      window.addEventListener(type, () => { gesture = true; }, { capture: true, once: true });
    const Browsers = window.AudioContext;
    window.AudioContext = class extends Browsers {
      constructor(...args) {
        super(...args);
        if (!gesture) this.suspend();
      }
    };
  });
  const page = await page0();
  await load(page, '?seed=7');
  const audio = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : null));
  // The audio engine starts once the streamed sounds have arrived.
  await page.waitForFunction(() => window.tarvolin.later.includes('sounds') && Module.SDL2 && Module.SDL2.audioContext,
    null, { timeout: 60000, polling: 100 });
  await page.waitForTimeout(500); // the hold takes effect
  assert.equal(await audio(), 'suspended', 'no sound before a gesture');
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 195, y: 600, id: 1 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5000, polling: 50 });
  assert.equal(await audio(), 'running', 'the first touch unlocked the sound');
});

test('a slash drawn with a finger kills a monster in the first room (phone shape, touch)', async () => {
  // A new player: the run before may have left a harder start behind.
  await freshContext({ width: 390, height: 844 }, true);
  const page = await page0();
  await load(page, '?seed=7&start=dungeon');
  await waitFor(page, 'the first room', (s) => s.scene === 'GameScene' && s.hero && s.agents > 0, 60000);
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: points.map(([x, y]) => ({ x, y, id: 1 })) });
  const viewport = page.viewportSize();
  const before = await page.evaluate(() => window.tarvolin.state());
  let killed = false;
  let slashes = 0;
  for (let attempt = 0; attempt < 30 && !killed; attempt++) {
    // The tutorial over the room pauses the game; it closes with the back button, as on a phone.
    if ((await page.evaluate(() => window.tarvolin.state())).paused) {
      await page.evaluate(() => window.tarvolin.back());
      await page.waitForTimeout(800);
      continue;
    }
    const aim = await page.evaluate(() => JSON.parse(UTF8ToString(Module._tarvolin_aim())));
    if (!aim || aim.monsters.length === 0) {
      await page.waitForTimeout(500);
      continue;
    }
    // The path moves the hero as the finger moves from the ring: drawn from the ring along
    // the line from the hero to the nearest monster, it runs through that monster.
    const [rx, ry] = aim.ring;
    const [hx, hy] = aim.hero;
    const distance = ([x, y]) => Math.hypot(x - hx, y - hy);
    const [mx, my] = aim.monsters.reduce((a, b) => (distance(b) < distance(a) ? b : a));
    const [dx, dy] = [mx - hx, my - hy];
    const length = Math.max(Math.hypot(dx, dy), 1);
    // Through it and a little past (a monster beside the hero needs a stroke long enough to
    // count), but never off the page, where a finger cannot go: a far one is neared first.
    let reach = Math.max(1.3, (length + 40) / length);
    for (const [from, d, size] of [[rx, dx, viewport.width], [ry, dy, viewport.height]]) {
      if (from + d * reach < 4) reach = (4 - from) / d;
      if (from + d * reach > size - 4) reach = (size - 4 - from) / d;
    }
    const steps = 12;
    await touch('touchStart', [[rx, ry]]);
    for (let i = 1; i <= steps; i++) {
      const t = (i / steps) * reach;
      await touch('touchMove', [[rx + dx * t, ry + dy * t]]);
      await page.waitForTimeout(16);
    }
    await touch('touchEnd', []);
    await page.waitForTimeout(300);
    if (slashes++ === 0) await page.screenshot({ path: path.join(shots, 'slash.png') }); // mid-dash
    // Watched as it happens: a hero who then dies among the others leaves the run, and the
    // score with it.
    for (let t = 0; t < 22 && !killed; t++) {
      await page.waitForTimeout(100);
      const now = await page.evaluate(() => window.tarvolin.state());
      killed = now.scene === 'GameScene' &&
        (now.score > before.score || (now.monsters && before.monsters && now.monsters.length < before.monsters.length));
    }
  }
  await page.screenshot({ path: path.join(shots, 'portrait.png') });
  assert.ok(killed, 'the score grew from a finger-drawn slash');
});

test('the phone turned to landscape and back: the canvas follows at the device pixel ratio', async () => {
  const page = await page0();
  const canvasSize = () => page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  for (const [w, h] of [[844, 390], [390, 844]]) {
    await page.setViewportSize({ width: w, height: h });
    await page.waitForFunction(([cw, ch]) => Module.canvas.width === cw && Module.canvas.height === ch,
      [w * 3, h * 3], { timeout: 10000 });
    assert.deepEqual(await canvasSize(), [w * 3, h * 3]);
    const before = (await page.evaluate(() => window.tarvolin.state())).frame;
    await page.waitForTimeout(500);
    assert.ok((await page.evaluate(() => window.tarvolin.state())).frame > before, 'the game goes on');
  }
});

test('a reload keeps the save', async () => {
  const page = await page0();
  // The game saves when it chooses to (a room reached, the app sent to the background);
  // the page stores the folder after every save. What the file holds must come back.
  await page.evaluate(() => Module._tarvolin_hidden(1));
  await page.waitForFunction(() => window.tarvolin.saves > 0, null, { timeout: 20000 });
  const file = () => page.evaluate(() => Array.from(FS.readFile('/save/Tarvolin.save')));
  const stored = await file();
  await page.reload();
  await page.waitForFunction(() => window.tarvolin && window.tarvolin.started, null, { timeout: 180000 });
  assert.deepEqual(await file(), stored);
  const after = await page.evaluate(() => window.tarvolin.state().save);
  assert.notDeepEqual(after, freshSave, 'the runs before have changed the save');
  assert.ok(after.deepestStage >= 1, 'the run reached its first room');
});

// The page's picture and the native headless host's at the same seeded frame: the same
// game, drawn by WebGL there and by SDL's software renderer here.
function difference(a, b) {
  assert.equal(a.width, b.width);
  assert.equal(a.height, b.height);
  let sum = 0;
  let far = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    let worst = 0;
    for (let c = 0; c < 3; c++) {
      const d = Math.abs(a.data[i + c] - b.data[i + c]);
      sum += d;
      worst = Math.max(worst, d);
    }
    if (worst > 48) far++;
  }
  const pixels = a.width * a.height;
  return { mean: sum / (pixels * 3), farShare: far / pixels };
}

test('the pictures match the native host\'s at the same seeded frames', { skip: !headless && 'no native headless host' },
  async () => {
    await freshContext({ width: 1280, height: 720 }, false);
    const page = await page0();
    for (const [name, query, frames] of [['splash', '', 100], ['hub', '&start=home', 200]]) {
      await load(page, `?seed=7&window=1280x720&frames=${frames}${query}`);
      await waitFor(page, `frame ${frames}`, (s) => s.frame >= frames, 60000);
      await page.waitForTimeout(300);
      const web = PNG.sync.read(await page.screenshot());
      const file = path.join(shots, `native-${name}.png`);
      const save = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvolin-native-'));
      execFileSync(headless, ['--seed', '7', '--window', '1280x720', '--frames', String(frames), '--save-dir', save,
        '--screenshot', `${frames - 1}:${file}`, ...(query ? ['--start', 'home'] : [])],
        { stdio: 'ignore', env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });
      fs.rmSync(save, { recursive: true, force: true });
      fs.writeFileSync(path.join(shots, `web-${name}.png`), PNG.sync.write(web));
      const d = difference(web, PNG.sync.read(fs.readFileSync(file)));
      console.log(`web: ${name} at frame ${frames}: mean difference ${d.mean.toFixed(2)}, ` +
        `${(d.farShare * 100).toFixed(2)} % of the pixels far off`);
      assert.ok(d.mean < 6 && d.farShare < 0.03, `${name}: the page draws what the native host draws`);
    }
  });

test('game time follows the wall clock in fixed steps at any frame rate', async () => {
  await freshContext({ width: 640, height: 360 }, false);
  // The page's animation frames and its clock are the test's: testFrames(count, ms) runs
  // `count` frames, each `ms` after the one before, and answers the game's frame count.
  await context.addInitScript(() => {
    let now = 0;
    let waiting = [];
    performance.now = () => now;
    window.requestAnimationFrame = (callback) => waiting.push(callback);
    window.testFrames = (count, ms) => {
      for (let i = 0; i < count; i++) {
        now += ms;
        const due = waiting;
        waiting = [];
        for (const callback of due) callback(now);
      }
      return window.tarvolin.state().frame;
    };
  });
  const page = await page0();
  await load(page, '?seed=7&start=home');
  const frames = (count, ms) => page.evaluate(([c, m]) => window.testFrames(c, m), [count, ms]);
  await frames(10, 1000 / 60);
  // Two seconds of wall time are 120 steps whatever the display's rate; a stall runs at
  // most four steps and drops the rest rather than racing to catch up.
  for (const [name, count, ms, steps] of [
    ['60 Hz', 120, 1000 / 60, 120],
    ['30 Hz', 60, 1000 / 30, 120],
    ['50 Hz', 100, 20, 120],
    ['144 Hz', 288, 1000 / 144, 120],
    ['240 Hz', 480, 1000 / 240, 120],
    ['a stall of one second', 1, 1000, 4],
  ]) {
    const before = await frames(0, 0);
    const ran = (await frames(count, ms)) - before;
    assert.ok(Math.abs(ran - steps) <= 1, `${name}: ${ran} steps, not ${steps}`);
  }
  // A 60 Hz display runs one step every frame, none twice: a frame a little early or
  // late is no double step.
  let doubled = 0;
  for (let i = 0, last = await frames(0, 0); i < 120; i++) {
    const now = await frames(1, 1000 / 60 + (i % 2 ? 3 : -3));
    if (now - last !== 1) doubled++;
    last = now;
  }
  assert.equal(doubled, 0, 'one step a frame at 60 Hz with 3 ms of jitter');
  // The time a hidden tab was away is not owed when it comes back.
  await page.evaluate(() => Module._tarvolin_hidden(1));
  const hidden = await frames(0, 0);
  assert.equal(await frames(30, 100), hidden, 'no steps while hidden');
  await page.evaluate(() => Module._tarvolin_hidden(0));
  await frames(1, 5000); // the first frame back, long after the last one before
  assert.ok((await frames(1, 1000 / 60)) - hidden <= 1, 'no catching up after the tab was hidden');
});

test('quitting from the hub leads to the thanks page', async () => {
  await freshContext({ width: 1280, height: 720 }, false);
  const page = await page0();
  await load(page, '?seed=7&start=home');
  await waitFor(page, 'the hub', (s) => s.scene === 'MainMenuScene', 30000);
  // Past the title: it takes a tap once it has faded in.
  const end = Date.now() + 60000;
  let hub = await page.evaluate(() => window.tarvolin.state().ui.hub);
  while (hub.title && Date.now() < end) {
    await page.mouse.click(640, 360);
    await page.waitForTimeout(700);
    hub = await page.evaluate(() => window.tarvolin.state().ui.hub);
  }
  assert.equal(hub.title, false, 'the title has gone');
  await page.waitForTimeout(1000);
  await page.keyboard.press('Backspace'); // back: "Do you really want to quit?"
  await page.waitForTimeout(1500);
  await page.mouse.click(525, 540); // its "Yes"
  await page.waitForFunction(() => window.tarvolin.quit, null, { timeout: 10000 });
  assert.equal(await page.isVisible('#thanks'), true);
  assert.equal(await page.isVisible('#canvas'), false);
  await page.screenshot({ path: path.join(shots, 'thanks.png') });
});

test('no console errors', () => {
  assert.deepEqual(problems, []);
});
