// The page around the game in a real browser: loading with a percentage, the console, the
// canvas at the device's pixels in portrait and landscape, visibility as the game's pause,
// one finger, one tab per save, the offline copy and its update, and a failed download.
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { test, before, after } = require('node:test');
const { siteDir, newProfile, launch, openGame, command } = require('./lib/browser');
const serve = require('./serve');

const ASPECT = 1536 / 2726;
let site, server;
const cleanups = [];

// Each test serves its own copy of the site when it changes files.
function copySite() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pawlor-web-site-'));
  fs.cpSync(site, dir, { recursive: true });
  cleanups.push(() => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}

async function browser(options) {
  const profile = newProfile();
  const context = await launch(profile, options);
  cleanups.push(async () => {
    await context.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  });
  return { context, profile };
}

before(async () => {
  site = siteDir();
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `${site}/index.html is missing: build it with make web`);
  server = await serve.start(site);
});

after(async () => {
  for (const clean of cleanups.reverse()) await clean();
  await server.close();
});

test('the page shows a rising percentage while it loads, and the game after the first frame', async () => {
  const { context } = await browser();
  const page = await context.newPage();
  // Every percentage the bar shows, recorded from the page's own start.
  await page.addInitScript(() => {
    window.seenPercents = [];
    new MutationObserver(() => {
      const el = document.querySelector('#loading .percent');
      if (el && el.textContent !== window.seenPercents[window.seenPercents.length - 1]) window.seenPercents.push(el.textContent);
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
    { offline: false, latency: 20, downloadThroughput: 4 * 1024 * 1024, uploadThroughput: 1024 * 1024 });
  await page.goto(server.url);
  const early = await page.evaluate(() => window.pawlor.command('state'));
  assert.match(JSON.parse(early).error || '', /not started/);
  await page.evaluate(() => window.pawlor.ready);
  const percents = (await page.evaluate(() => window.seenPercents)).map(t => Number(t.replace('%', '')));
  assert.ok(percents.length >= 3, `too few steps: ${percents}`);
  for (let i = 1; i < percents.length; ++i) assert.ok(percents[i] >= percents[i - 1], `the bar went back: ${percents}`);
  assert.equal(percents[percents.length - 1], 100);
  assert.equal(await page.isVisible('#loading'), false);
  assert.equal(await page.isVisible('#canvas'), true);
});

test('the console answers JSON text for every line, and refuses what is not one line', async () => {
  const { context } = await browser();
  const page = await openGame(context, server.url);
  const cases = [
    { line: 'state', ok: true },
    { line: 'no-such-command', ok: false },
    { line: 'state\nstate', ok: false, error: /one command per line/ },
    { line: 42, ok: false, error: /one line of text/ },
  ];
  for (const c of cases) {
    const text = await page.evaluate(l => window.pawlor.command(l), c.line);
    assert.equal(typeof text, 'string');
    const answer = JSON.parse(text);
    assert.equal(answer.ok, c.ok, `${JSON.stringify(c.line)}: ${text}`);
    if (c.error) assert.match(answer.error, c.error);
  }
});

// The desktop's console draws none of the frames a line runs; the page draws the last of
// them once the line is done (each would cost the browser a whole picture, and an
// `advance` runs thousands). Every picture begins by clearing the canvas.
test('a console line draws its last frame once, and a line that runs none draws nothing', async () => {
  const { context } = await browser();
  await context.addInitScript(() => {
    window.clears = 0;
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (...args) {
      const gl = getContext.apply(this, args);
      if (gl && typeof gl.clear === 'function' && !gl.pawlorCounted) {
        gl.pawlorCounted = true;
        const clear = gl.clear;
        gl.clear = function (...a) { window.clears += 1; return clear.apply(this, a); };
      }
      return gl;
    };
  });
  const page = await openGame(context, server.url);
  await page.evaluate(() => Module.pauseMainLoop());
  const clearsFor = line => page.evaluate(l => {
    const before = window.clears;
    const answer = JSON.parse(window.pawlor.command(l));
    return { frames: answer.frames, clears: window.clears - before };
  }, line);
  const one = await clearsFor('advance 0.01');
  const many = await clearsFor('advance 2');
  assert.equal(one.frames, 1);
  assert.ok(many.frames >= 100, JSON.stringify(many));
  assert.ok(one.clears > 0, 'the frame was drawn');
  assert.equal(many.clears, one.clears, `${many.frames} frames drew ${many.clears} clears, one frame ${one.clears}`);
  assert.equal((await clearsFor('state')).clears, 0);
});

// Records the arguments of every call the page makes to one of the game's exports. The
// runtime swaps in the raw export on the first call, so the recorder puts itself back.
async function spyOnExport(page, name) {
  await page.evaluate(n => {
    window.calls = window.calls || {};
    window.calls[n] = [];
    const original = Module['_' + n];
    const recorder = (...args) => {
      window.calls[n].push(args);
      const result = original(...args);
      Module['_' + n] = recorder;
      return result;
    };
    Module['_' + n] = recorder;
  }, name);
}

// The canvas's box, its backing store and what the page told the game, for a viewport.
async function canvasFacts(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height, bw: c.width, bh: c.height,
             vw: document.documentElement.clientWidth, vh: document.documentElement.clientHeight,
             dpr: window.devicePixelRatio };
  });
}

test('the canvas fills a portrait viewport, is letterboxed in landscape, at the device pixel ratio', async () => {
  const viewports = [
    { width: 390, height: 844, scale: 3, portrait: true },
    { width: 540, height: 960, scale: 1, portrait: true },
    { width: 1280, height: 720, scale: 1, portrait: false },
    { width: 1920, height: 1080, scale: 2, portrait: false },
  ];
  const { context } = await browser({ width: 800, height: 600 });
  const page = await openGame(context, server.url);
  await spyOnExport(page, 'pawlor_resize');
  for (const v of viewports) {
    // A rotation or window resize of the same page; the pixel ratio changes through CDP.
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setDeviceMetricsOverride',
      { width: v.width, height: v.height, deviceScaleFactor: v.scale, mobile: false });
    await page.waitForFunction(([w, d]) => document.getElementById('canvas').width === Math.round(
      (innerWidth > innerHeight ? Math.min(innerWidth, Math.round(innerHeight * (1536 / 2726))) : innerWidth) * d) &&
      innerWidth === w, [v.width, v.scale], { timeout: 5000 }).catch(() => {});
    const f = await canvasFacts(page);
    const label = `${v.width}x${v.height}@${v.scale}`;
    if (v.portrait) {
      assert.deepEqual([f.x, f.y, f.w, f.h], [0, 0, v.width, v.height], label);
    } else {
      const w = Math.round(v.height * ASPECT);
      assert.equal(f.h, v.height, label);
      assert.equal(f.w, w, label);
      assert.ok(Math.abs(f.x - (v.width - w) / 2) <= 1, `${label}: centred, x=${f.x}`);
    }
    assert.equal(f.bw, Math.round(f.w * v.scale), `${label}: backing store width`);
    assert.equal(f.bh, Math.round(f.h * v.scale), `${label}: backing store height`);
    const resizes = await page.evaluate(() => window.calls.pawlor_resize);
    assert.deepEqual(resizes[resizes.length - 1], [f.w, f.h, v.scale], `${label}: the game was told`);
    await cdp.detach();
  }
});

test('hiding the page pauses the game once, showing it resumes, and pagehide pauses', async () => {
  const { context } = await browser();
  const page = await openGame(context, server.url);
  await spyOnExport(page, 'pawlor_visibility');
  await page.evaluate(() => {
    window.setVisibility = state => {
      Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    };
  });
  const steps = [
    ['hidden', [0]],
    ['hidden', [0]],            // no second pause for the same state
    ['visible', [0, 1]],
  ];
  for (const [state, calls] of steps) {
    await page.evaluate(s => window.setVisibility(s), state);
    assert.deepEqual(await page.evaluate(() => window.calls.pawlor_visibility.flat()), calls, state);
  }
  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false })));
  assert.deepEqual(await page.evaluate(() => window.calls.pawlor_visibility.flat()), [0, 1, 0]);
});

// Touch points through the browser's own input pipeline.
async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
}

test('only the first finger reaches the game; a second one is ignored until the first lifts', async () => {
  const { context } = await browser();
  const page = await openGame(context, server.url);
  await page.evaluate(() => {
    window.gameTouches = [];
    // What the game's own listeners see: the canvas's listeners run after the page's filter.
    for (const type of ['touchstart', 'touchmove', 'touchend']) {
      document.getElementById('canvas').addEventListener(type, e => window.gameTouches.push(
        [type, Array.from(e.changedTouches, t => t.identifier), Array.from(e.touches, t => t.identifier)]));
    }
    window.mouseDowns = 0;
    document.getElementById('canvas').addEventListener('mousedown', () => { window.mouseDowns++; });
  });
  const cdp = await context.newCDPSession(page);
  const a = { x: 100, y: 300, id: 1 }, b = { x: 400, y: 600, id: 2 };
  await touch(cdp, 'touchStart', [a]);
  await touch(cdp, 'touchStart', [a, b]);
  await touch(cdp, 'touchMove', [a, { ...b, x: 420 }]);
  await touch(cdp, 'touchMove', [{ ...a, x: 110 }, { ...b, x: 440 }]);
  await touch(cdp, 'touchEnd', [b]);                 // a stays down, b lifts
  await touch(cdp, 'touchEnd', []);                  // a lifts
  await touch(cdp, 'touchStart', [{ ...b, id: 3 }]); // a new first finger
  await touch(cdp, 'touchEnd', []);
  const seen = await page.evaluate(() => window.gameTouches);
  const ids = new Set(seen.flatMap(([, changed, all]) => changed.concat(all)));
  const primaryIds = [...ids].sort();
  assert.ok(seen.some(([type]) => type === 'touchstart'), JSON.stringify(seen));
  assert.equal(seen.filter(([type]) => type === 'touchstart').length, 2, JSON.stringify(seen));
  assert.equal(seen.filter(([type]) => type === 'touchend').length, 2, JSON.stringify(seen));
  for (const [type, changed, all] of seen) {
    assert.ok(changed.length === 1 && all.length <= 1, `${type} carried more than one finger: ${JSON.stringify(seen)}`);
  }
  assert.equal(primaryIds.length, 2, `fingers seen: ${primaryIds}`);
  assert.equal(await page.evaluate(() => window.mouseDowns), 0, 'a touch also clicked');
});

test('a second tab on the same save says so, never starts the game, and may play once the first closes', async () => {
  const { context } = await browser();
  const first = await openGame(context, server.url);
  const second = await context.newPage();
  await second.goto(server.url);
  await second.waitForSelector('#elsewhere', { state: 'visible' });
  assert.match(await second.textContent('#elsewhere .message'), /open in another tab/);
  assert.equal(await second.evaluate(() => typeof window.Module), 'undefined', 'the second tab loaded the game');
  assert.match(JSON.parse(await second.evaluate(() => window.pawlor.command('state'))).error, /another tab/);
  assert.equal(await second.evaluate(() => window.pawlor.ready.then(() => 'started', e => e.message)),
    'the game is open in another tab');
  assert.equal((await command(first, 'state')).ok, true, 'the first tab stopped playing');
  await first.close();
  await second.waitForSelector('#elsewhere .reload', { state: 'visible' });
  await second.click('#elsewhere .reload');
  await second.waitForLoadState('load');
  await second.evaluate(() => window.pawlor.ready);
  assert.equal((await command(second, 'state')).ok, true);
});

// The build id the page runs, once the game has started.
async function runningBuild(page) {
  await page.evaluate(() => window.pawlor.ready);
  return page.evaluate(() => window.pawlor.build);
}

test('after one visit the game starts offline, and a new build replaces the old on the next start', async () => {
  const dir = copySite();
  const local = await serve.start(dir);
  cleanups.push(() => local.close());
  const { context } = await browser();
  const page = await openGame(context, local.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.evaluate(async () => {
    while (!(await caches.keys()).length) await new Promise(r => setTimeout(r, 100));
  });
  // Installing the offline copy revalidated what the page had just downloaded.
  for (const f of ['pawlor.js', 'pawlor.wasm', 'pawlor.data']) {
    const full = local.state.requests.filter(r => r.url.split('?')[0] === '/' + f && r.status === 200);
    assert.equal(full.length, 1, `${f} was downloaded ${full.length} times`);
  }
  const oldBuild = await runningBuild(page);
  assert.ok(oldBuild.length >= 8, `build id "${oldBuild}"`);

  await context.setOffline(true);
  await page.reload();
  assert.equal(await runningBuild(page), oldBuild, 'offline start');
  await context.setOffline(false);

  // A new build: another id in the page and in the service worker, as the build stamps it.
  const newBuild = oldBuild.split('').reverse().join('');
  for (const f of ['index.html', 'sw.js']) {
    const file = path.join(dir, f);
    fs.writeFileSync(file, fs.readFileSync(file, 'utf8').split(oldBuild).join(newBuild));
  }
  await page.reload();
  assert.equal(await runningBuild(page), oldBuild, 'this start still runs the installed build');
  await page.evaluate(async b => {
    for (;;) {
      const keys = await caches.keys();
      if (keys.length === 1 && keys[0] === 'pawlor-' + b) return;
      await new Promise(r => setTimeout(r, 100));
    }
  }, newBuild);
  await page.reload();
  assert.equal(await runningBuild(page), newBuild, 'the next start runs the new build');
});

test('a file that does not download is reported with a way to retry, and the console says so', async () => {
  const dir = copySite();
  fs.rmSync(path.join(dir, 'pawlor.wasm'));
  const local = await serve.start(dir);
  cleanups.push(() => local.close());
  const { context } = await browser();
  const page = await context.newPage();
  await page.goto(local.url);
  await page.waitForSelector('#loading .message', { state: 'visible' });
  assert.match(await page.textContent('#loading .message'), /could not be loaded.*pawlor\.wasm.*404/);
  assert.equal(await page.isVisible('#loading .reload'), true);
  assert.match(JSON.parse(await page.evaluate(() => window.pawlor.command('state'))).error, /not running/);
});
