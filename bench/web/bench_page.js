#!/usr/bin/env node
// bench_page.js [SITE]
// The web edition in headless chromium, served on loopback with gzip as a host serves it:
//   first frame   page load to the first drawn frame: cold (a new profile: nothing cached)
//                 and warm (the next starts: the service worker's copy), median of RUNS
//                 (goals: 3 s cold, 1.5 s warm)
//   transfer      bytes on the wire for everything the first visit loads (goal: 8 MB)
//   frame work    a busy shop (every room built, six stations, the strongest promotion, a crowd at the door) at
//                 540 x 960: the frame function's own milliseconds, median and p90 over
//                 FRAME_SECONDS (goal: 8 ms); the requestAnimationFrame intervals over the
//                 same FRAME_SECONDS: mean frames per second and the share of frames over
//                 20 ms (goal: 60 per second held, at most 1% of frames over 20 ms)
//   memory        JS heap plus wasm memory after MEMORY_MINUTES of the busy shop (goal:
//                 256 MB); by default measured after the frame run, set MEMORY_MINUTES=10
//                 for the long run
// The busy save is made by the desktop programs (build/pawlor, build/pawlor-tools) and
// imported through the page's console. RUNS (5), FRAME_SECONDS (60), MEMORY_MINUTES (0)
// come from the environment.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const lib = path.join(__dirname, '..', '..', 'tests', 'web');
const { siteDir, newProfile, launch, openGame, mustCommand, importSaveText, ROOT } = require(path.join(lib, 'lib', 'browser'));
const serve = require(path.join(lib, 'serve'));

const RUNS = Number(process.env.RUNS || 5);
const FRAME_SECONDS = Number(process.env.FRAME_SECONDS || 60);
const MEMORY_MINUTES = Number(process.env.MEMORY_MINUTES || 0);
const MB = 1024 * 1024;
// A frame that takes over 20 ms missed the 60 Hz display's next refresh; "held" allows one
// such frame in a hundred.
const LONG_FRAME_MS = 20;
const LONG_SHARE_GOAL = 0.01;

const median = xs => { const s = xs.slice().sort((a, b) => a - b); return s.length ? s[Math.floor((s.length - 1) / 2)] : NaN; };
const quantile = (xs, q) => { const s = xs.slice().sort((a, b) => a - b); return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : NaN; };
const verdict = (value, goal) => (value <= goal ? 'ok' : 'OVER GOAL');

// The busy shop's save text, made as bench/window/window_bench.sh makes it.
function busySave() {
  const pawlor = process.env.PAWLOR_BIN || path.join(ROOT, 'build', 'pawlor');
  const tools = process.env.PAWLOR_TOOLS || path.join(ROOT, 'build', 'pawlor-tools');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pawlor-bench-web-'));
  try {
    execFileSync(pawlor, ['--headless', '--data-dir', dir, '--seed', '5'],
      { input: 'tutorial skip\nlang en\ngrant coins 900000000000\nquit\n', stdio: ['pipe', 'ignore', 'ignore'] });
    const text = execFileSync(tools, ['save', 'export', '--data-dir', dir], { encoding: 'utf8' });
    const record = JSON.parse(execFileSync(tools, ['save', 'decode'], { input: text, encoding: 'utf8' }));
    record.roomDatas = [1, 2, 3, 4, 5].map(i => ({ id: String(i), main_price_lv: 10, main_carrierNum_lv: i === 1 ? 3 : 6, main_speed_lv: 5 }));
    record.curMissionId = 5;
    record.maxMissionId = 5;
    record.visitorRateId = 4;
    record.visitorBuffAllTime = 14400;
    return execFileSync(tools, ['save', 'encode'], { input: JSON.stringify(record), encoding: 'utf8' }).trim();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function firstFrame(context, url, { count = null } = {}) {
  const page = context.pages()[0] || await context.newPage();
  let bytes = 0;
  let cdp = null;
  if (count) {
    cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    cdp.on('Network.loadingFinished', e => { bytes += e.encodedDataLength; });
  }
  await openGame(context, url, { page });
  const ms = await page.evaluate(() => window.pawlor.timing.firstFrame);
  if (cdp) await cdp.detach();
  return { page, ms, bytes };
}

async function main() {
  const site = path.resolve(process.argv[2] || siteDir());
  const server = await serve.start(site);
  const profiles = [];
  const report = [];
  try {
    // Cold starts: each in a new profile; the first one's traffic is the transfer size.
    const cold = [], warm = [];
    let transfer = 0;
    for (let i = 0; i < RUNS; ++i) {
      const profile = newProfile();
      profiles.push(profile);
      const context = await launch(profile);
      const run = await firstFrame(context, server.url, { count: i === 0 });
      cold.push(run.ms);
      if (i === 0) transfer = run.bytes;
      if (i === 0) {
        await run.page.evaluate(() => navigator.serviceWorker.ready);
        await run.page.waitForTimeout(1500);   // the offline copy settles
        for (let j = 0; j < RUNS; ++j) {
          await run.page.reload();
          await run.page.evaluate(() => window.pawlor.ready);
          warm.push(await run.page.evaluate(() => window.pawlor.timing.firstFrame));
        }
      }
      await context.close();
    }
    const files = fs.readdirSync(site).map(f => [f, fs.statSync(path.join(site, f)).size]);
    report.push(`first frame cold: median ${median(cold).toFixed(0)} ms of ${RUNS} (${cold.map(x => x.toFixed(0)).join(', ')}) — goal 3000 ms: ${verdict(median(cold), 3000)}`);
    report.push(`first frame warm: median ${median(warm).toFixed(0)} ms of ${RUNS} (${warm.map(x => x.toFixed(0)).join(', ')}) — goal 1500 ms: ${verdict(median(warm), 1500)}`);
    report.push(`transfer, first visit: ${(transfer / MB).toFixed(2)} MB on the wire (files ${(files.reduce((a, [, s]) => a + s, 0) / MB).toFixed(2)} MB unpacked) — goal 8 MB: ${verdict(transfer, 8 * MB)}`);
    for (const [f, s] of files) report.push(`  ${f}: ${(s / 1024).toFixed(0)} KB`);
    console.log(report.join('\n'));

    const profile = newProfile();
    profiles.push(profile);
    const context = await launch(profile, { width: 540, height: 960 });
    try {
      await busyShop(context, server.url, report);
    } finally {
      await context.close();
    }
  } finally {
    await server.close();
    for (const p of profiles) {
      try { fs.rmSync(p, { recursive: true, force: true, maxRetries: 5 }); } catch { /* the browser still writes there */ }
    }
  }
}

// The busy shop at 540 x 960: frame work, frames drawn, memory.
async function busyShop(context, url, report) {
  const { page } = await firstFrame(context, url);
  await importSaveText(page, busySave());
  const shop = await mustCommand(page, 'state');
  // The promotion horn's customers keep coming, as the desktop's busy shop keeps them.
  await mustCommand(page, 'crowd on');
  await mustCommand(page, 'advance 150');   // lines and stations fill, as on the desktop
  const filled = await mustCommand(page, 'state');
  // The frame function's own time, and the browser's animation frames: the interval
  // between two requestAnimationFrame callbacks is what a player sees as a frame.
  const samples = await page.evaluate(seconds => new Promise(resolve => {
    const work = [];
    const stamps = [];
    let done = false;
    Module.pawlorFrameHook = ms => { work.push(ms); };
    const count = t => { stamps.push(t); if (!done) requestAnimationFrame(count); };
    requestAnimationFrame(count);
    setTimeout(() => { done = true; Module.pawlorFrameHook = null; resolve({ work, stamps }); }, seconds * 1000);
  }), FRAME_SECONDS);
  const intervals = samples.stamps.slice(1).map((t, i) => t - samples.stamps[i]);
  const span = samples.stamps[samples.stamps.length - 1] - samples.stamps[0];
  const fps = intervals.length / (span / 1000);
  const long = intervals.filter(ms => ms > LONG_FRAME_MS).length;
  const longShare = intervals.length ? long / intervals.length : 1;
  report.length = 0;
  report.push(`busy shop: ${shop.derived.rooms ?? '?'} rooms, ${filled.derived.customers ?? '?'} customers in the shop, line ${filled.derived.lineLength ?? '?'}`);
  report.push(`frame work at 540x960: median ${median(samples.work).toFixed(2)} ms, p90 ${quantile(samples.work, 0.9).toFixed(2)} ms over ${samples.work.length} frames — goal 8 ms: ${verdict(median(samples.work), 8)}`);
  report.push(`animation frames over ${(span / 1000).toFixed(1)} s: mean ${fps.toFixed(1)} per second, ` +
    `interval median ${median(intervals).toFixed(1)} ms, p99 ${quantile(intervals, 0.99).toFixed(1)} ms, longest ${Math.max(...intervals).toFixed(1)} ms; ` +
    `${long} of ${intervals.length} frames over ${LONG_FRAME_MS} ms (${(longShare * 100).toFixed(2)}%) — ` +
    `goal 60 per second held: ${fps >= 59 && longShare <= LONG_SHARE_GOAL ? 'ok' : 'NOT HELD'}`);
  if (MEMORY_MINUTES > 0) await page.waitForTimeout(MEMORY_MINUTES * 60000);
  const cdp = await context.newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  const heap = await cdp.send('Runtime.getHeapUsage');
  const wasm = await page.evaluate(() => ((Module.HEAPU8 && Module.HEAPU8.buffer) || Module.asm.memory.buffer).byteLength);
  const total = heap.usedSize + wasm;
  const minutes = FRAME_SECONDS / 60 + MEMORY_MINUTES;
  report.push(`memory after ${minutes.toFixed(1)} min of the busy shop: JS heap ${(heap.usedSize / MB).toFixed(1)} MB + wasm ${(wasm / MB).toFixed(1)} MB = ${(total / MB).toFixed(1)} MB — goal 256 MB: ${verdict(total, 256 * MB)}`);
  console.log(report.join('\n'));
}

main().catch(e => { console.error(e.stack || e.message); process.exit(1); });
