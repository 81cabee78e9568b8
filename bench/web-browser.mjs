// bench/web-browser.mjs [MINUTES]: the browser build in headless Chromium (software GL) at
// 1280x720, played by the built-in player: frames a second in the first room, frames a
// second through an endless run (at its peak: the most monsters at once), and the memory
// after MINUTES (default 10) of it. Needs scripts/web's site and tests/web's packages:
//   scripts/web && (cd tests/web && npm ci) && node bench/web-browser.mjs
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, serve } from '../tests/web/browser.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const site = process.env.TARVOLIN_WEB_SITE || path.join(here, '../build/web/site');
const minutes = Number(process.argv[2] || 10);

const server = await serve(site);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvolin-bench-'));
const context = await launch(profile, { width: 1280, height: 720 }, false);
const page = context.pages()[0] || (await context.newPage());

const state = () => page.evaluate(() => window.tarvolin.state());
async function open(query, ready) {
  await page.goto(server.base + query);
  await page.waitForFunction(() => window.tarvolin && window.tarvolin.started, null, { timeout: 180000 });
  for (;;) {
    const s = await state();
    if (s && ready(s)) return;
    await page.waitForTimeout(250);
  }
}
// Animation frames and game steps a second over `seconds`.
async function rate(seconds) {
  const before = await state();
  const frames = await page.evaluate((ms) => new Promise((resolve) => {
    let count = 0;
    const end = performance.now() + ms;
    const tick = () => (performance.now() < end ? (count++, requestAnimationFrame(tick)) : resolve(count));
    requestAnimationFrame(tick);
  }), seconds * 1000);
  const after = await state();
  return { fps: frames / seconds, steps: (after.frame - before.frame) / seconds, agents: after.agents };
}
const memory = () => page.evaluate(() => ({
  wasm: Module.HEAP8.length,
  js: performance.memory ? performance.memory.usedJSHeapSize : 0,
}));
const mb = (bytes) => (bytes / 1048576).toFixed(1);

await open('?seed=7&start=dungeon&autoplay', (s) => s.scene === 'GameScene' && s.agents > 0);
const room = await rate(10);
console.log(`first room: ${room.fps.toFixed(1)} fps, ${room.steps.toFixed(1)} game steps/s`);

await open('?seed=7&start=endless&autoplay', (s) => s.scene === 'InfinityScene');
const end = Date.now() + minutes * 60000;
let peak = null;
let slowest = null;
while (Date.now() < end) {
  // One page all along (the memory figure is the page's): after a lost run the built-in
  // player goes on wherever the game leads it.
  const r = await rate(5);
  if ((await state()).scene !== 'InfinityScene') continue;
  if (!peak || r.agents > peak.agents) peak = r;
  if (!slowest || r.fps < slowest.fps) slowest = r;
}
const m = await memory();
console.log(`endless peak (${peak.agents} monsters): ${peak.fps.toFixed(1)} fps; slowest 5 s: ` +
  `${slowest.fps.toFixed(1)} fps with ${slowest.agents} monsters`);
console.log(`memory after ${minutes} min: wasm heap ${mb(m.wasm)} MB, JavaScript heap ${mb(m.js)} MB`);

await context.close();
server.stop();
fs.rmSync(profile, { recursive: true, force: true });
