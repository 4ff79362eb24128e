// The game in the page, as a player meets it and as the desktop plays it: the tutorial on a
// fresh page, played whole through the console and through touches and clicks; the save
// across a reload, a browser restart and the desktop's tools; coins for time away; and the
// same screen as the desktop's at three viewports and in both languages.
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { test, before, after } = require('node:test');
const { ROOT, siteDir, newProfile, launch, openGame, command, mustCommand, importSaveText, leaveAndReturn, waitReady } = require('./lib/browser');
const { DesktopGame, windowScreenshot, sameLayout, importSave, exportSave, decodeSave } = require('./lib/desktop');
const e2e = require('./lib/e2e');
const serve = require('./serve');

const TUTORIAL = path.join(ROOT, 'tests', 'e2e', 'tutorial_new_game_all_steps.e2e');
const GREETING = "Hey, boss! You're finally here! Let's get started!";
const REF_W = 1536, REF_H = 2726;
// Screenshots the tests take are kept for a person to look at.
const SHOTS = path.resolve(process.env.PAWLOR_WEB_SHOTS || path.join(ROOT, 'build-web', 'web-test-shots'));

let server;
const cleanups = [];

async function browser(options, profile = newProfile()) {
  const context = await launch(profile, options);
  cleanups.push(async () => {
    await context.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  });
  return { context, profile };
}

async function desktop(options) {
  const game = new DesktopGame(options);
  cleanups.push(() => game.close());
  return game;
}

before(async () => {
  fs.mkdirSync(SHOTS, { recursive: true });
  server = await serve.start(siteDir());
});

after(async () => {
  for (const clean of cleanups.reverse()) await clean();
  await server.close();
});

// A reference pixel of the game's portrait canvas, in the page's CSS pixels: the canvas
// box, and in it the reference canvas scaled to fit and centred, as the game letterboxes.
async function pagePoint(page, x, y) {
  // The game's part of the canvas: the sponsor strip keeps a band of its own below it.
  const box = await page.locator('#canvas').boundingBox();
  const { gameArea } = await mustCommand(page, 'banner');
  const backingWidth = await page.evaluate(() => Module.canvas.width);
  const [ax, ay, aw, ah] = gameArea.map(v => v * box.width / backingWidth);
  const scale = Math.min(aw / REF_W, ah / REF_H);
  return {
    x: box.x + ax + (aw - REF_W * scale) / 2 + x * scale,
    y: box.y + ay + (ah - REF_H * scale) / 2 + y * scale,
  };
}

// Where a control sits, found by tapping a grid on the desktop game while a tutorial step
// holds it: every tap but the one on the step's control falls on the step's mask and does
// nothing. The found tap is the desktop's own tap of that control.
async function locateOnDesktop(game, controlPath) {
  for (let y = REF_H - 40; y > 0; y -= 60) {
    for (let x = 40; x < REF_W; x += 60) {
      const answer = await game.must(`tapscreen ${x} ${y}`);
      if (answer.hit === controlPath) return { x, y };
      if (answer.hit !== 'UIGameGuidePanel/Mask' && answer.hit !== 'none') {
        throw new Error(`probing for ${controlPath} tapped ${answer.hit} at ${x},${y}`);
      }
    }
  }
  throw new Error(`${controlPath} was not found on the desktop screen`);
}

// A scripted game runs only the frames its lines ask for, as the desktop console does: the
// page's own frame loop stands still, and the same seed then gives the same shop.
async function holdFrames(page, held) {
  await page.evaluate(h => (h ? Module.pauseMainLoop() : Module.resumeMainLoop()), held);
}

// `restart S` of a script is the player's next visit: the clock goes S seconds back before
// the page saves and leaves, so the next start finds S seconds more away.
function pageHooks(page) {
  return {
    send: line => command(page, line),
    command: async line => {
      const words = line.split(/\s+/);
      if (words[0] === 'quit') return { ok: true };
      if (words[0] !== 'restart') return undefined;
      const seconds = Number(words[1] || 0);
      if (seconds > 0) await mustCommand(page, `clock -${seconds}`);
      await leaveAndReturn(page);
      await holdFrames(page, true);
      return { ok: true };
    },
  };
}

test('a fresh page opens on the tutorial greeting over a still shop', async () => {
  const { context } = await browser();
  const page = await openGame(context, server.url);
  await mustCommand(page, 'lang en');
  const panels = await mustCommand(page, 'panels');
  assert.ok(panels.panels.some(p => p.name === 'UIGameGuidePanel' && p.visible), JSON.stringify(panels));
  const ui = await mustCommand(page, 'ui UIGameGuidePanel/Frame/LocalTextInfo');
  assert.equal(ui.nodes[0].text, GREETING);
  const state = await mustCommand(page, 'state');
  assert.equal(state.derived.timeScale, 0);
  await page.screenshot({ path: path.join(SHOTS, 'tutorial-540x960-en.png') });
});

test('the whole tutorial plays through window.pawlor.command, a reload included', async () => {
  const { context } = await browser();
  const page = await openGame(context, server.url);
  await holdFrames(page, true);
  await e2e.play(TUTORIAL, pageHooks(page));
});

const CUSTOMERS = 'GameMap/Entrance/Customers';

// The model node of the first customer at the entrance (CUSTOMERS/<name>/<name>).
async function firstCustomer(page) {
  const nodes = (await mustCommand(page, `scene ${CUSTOMERS}`)).nodes;
  const model = nodes.find(n => n.active && n.path.split('/').length === CUSTOMERS.split('/').length + 2);
  if (!model) throw new Error(`no customer at the entrance: ${JSON.stringify(nodes).slice(0, 500)}`);
  return model.path;
}

test('the tutorial also plays by touch and by mouse, with the desktop beside it', async () => {
  const { context } = await browser({ width: 540, height: 960 });
  const page = await openGame(context, server.url);
  await holdFrames(page, true);
  const twin = await desktop();
  let taps = 0;
  const hooks = pageHooks(page);
  const pageCommand = hooks.command;
  hooks.command = async line => {
    if (line.startsWith('restart') || line.startsWith('quit')) {
      await twin.send(line);
      return pageCommand(line);
    }
    if (line.startsWith(`scene ${CUSTOMERS}/`)) {
      // Which pet comes first hangs on the frames the page ran for its input.
      await twin.send(line);
      return command(page, `scene ${await firstCustomer(page)}`);
    }
    if (line !== 'tap UIGameGuidePanel/BtnNext') {
      await twin.send(line);
      return undefined;
    }
    // Next, by a finger and by the mouse in turn, where the desktop finds it.
    const at = await locateOnDesktop(twin, 'UIGameGuidePanel/BtnNext');
    const p = await pagePoint(page, at.x, at.y);
    if (taps++ % 2 === 0) await page.touchscreen.tap(p.x, p.y);
    else await page.mouse.click(p.x, p.y);
    // The browser's input waits for the game's next frame: exactly one runs.
    await page.evaluate(() => new Promise(done => {
      Module.pawlorFrameHook = () => {
        Module.pauseMainLoop();
        Module.pawlorFrameHook = null;
        done();
      };
      Module.resumeMainLoop();
    }));
    return { ok: true, hit: 'UIGameGuidePanel/BtnNext' };
  };
  await e2e.play(TUTORIAL, hooks);
  assert.ok(taps >= 8, `only ${taps} steps were tapped`);
});

// Diamonds change only when granted or spent: a mark that time in the shop leaves alone.
async function gems(page) {
  return (await mustCommand(page, 'state')).record.gem;
}

test('the save survives a reload and a browser restart, and the desktop tools read it', async () => {
  const profile = newProfile();
  let { context } = await browser({}, profile);
  let page = await openGame(context, server.url);
  await mustCommand(page, 'tutorial skip');
  const granted = (await mustCommand(page, 'grant gems 777')).gems;
  await leaveAndReturn(page);
  assert.equal(await gems(page), granted, 'after a reload');
  // Closing the browser right after a hide: the pause's save is on disk.
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForTimeout(1000);
  await context.close();

  context = await launch(profile);
  cleanups.push(() => context.close().catch(() => {}));
  page = await openGame(context, server.url);
  assert.equal(await gems(page), granted, 'after a browser restart');
  const state = await mustCommand(page, 'state');
  assert.equal(state.record.isOkGuideAllOK, true);

  // The page's save text is the desktop's format: the tool decodes it, the desktop plays it.
  const exported = await mustCommand(page, 'save export');
  const text = exported.text;
  assert.equal(typeof text, 'string', JSON.stringify(exported));
  const record = JSON.parse(decodeSave(text));
  assert.equal(record.gem, granted);
  const dir = fs.mkdtempSync(path.join(require('os').tmpdir(), 'pawlor-web-desktop-'));
  cleanups.push(() => fs.rmSync(dir, { recursive: true, force: true }));
  const fresh = await desktop({ dataDir: dir });
  const desktopRecord = (await fresh.must('state')).record;
  assert.deepEqual(Object.keys(record).sort(), Object.keys(desktopRecord).sort());
  await fresh.close();
  importSave(dir, text);
  const played = await desktop({ dataDir: dir });
  assert.equal((await played.must('state')).record.gem, granted, 'the desktop plays the page\'s save');

  // And back: the desktop's save text goes into the page with the same checks as the tool.
  await played.must('grant gems 1');
  await played.close();
  const desktopText = exportSave(dir);
  const bad = await command(page, 'save import not-a-save');
  assert.equal(bad.ok, false);
  assert.equal(await gems(page), granted, 'a bad import changed the save');
  await importSaveText(page, desktopText);
  assert.equal(await gems(page), granted + 1, 'the page plays the desktop\'s save');
});

// The store's journal in the page's localStorage and how far IndexedDB has it.
async function journal(page) {
  return page.evaluate(() => ({
    generation: (JSON.parse(localStorage.getItem('pawlor-store-journal') || '{}').generation) || 0,
    synced: Number(localStorage.getItem('pawlor-store-journal-synced')) || 0,
  }));
}

async function syncSettled(page) {
  await page.waitForFunction(() => !pawlorWeb.syncing, null, { timeout: 10000 });
}

// IndexedDB is written some time after each commit: a page gone before that keeps the
// change through the journal written at the commit. The browser restart closes the browser
// as soon as the command has answered.
test('a change survives a reload and a browser restart at once after it', async () => {
  const profile = newProfile();
  let { context } = await browser({}, profile);
  let page = await openGame(context, server.url);
  await mustCommand(page, 'tutorial skip');
  const leaves = [
    { how: 'reload', go: async () => { await page.reload(); await waitReady(page); } },
    { how: 'browser restart', go: async () => {
      await context.close();
      context = await launch(profile);
      cleanups.push(() => context.close().catch(() => {}));
      page = await openGame(context, server.url);
    } },
  ];
  for (const leave of leaves) {
    const granted = (await mustCommand(page, 'grant gems 5')).gems;
    await leave.go();
    assert.equal(await gems(page), granted, `after a ${leave.how} at once`);
  }

  // A journal that cannot be read is reported and left out: the save IndexedDB holds stays.
  await syncSettled(page);
  const kept = await gems(page);
  // Written as the next page starts, after the leaving page's own journal.
  await page.addInitScript(() => localStorage.setItem('pawlor-store-journal', JSON.stringify({ generation: 1e9, store: '{"gem": 5' })));
  await page.reload();
  await waitReady(page);
  assert.equal(await gems(page), kept, 'a broken journal changed the save');
  const log = (await mustCommand(page, 'log 50')).lines.join('\n');
  assert.match(log, /could not be put back: the journal is not an object/);
});

// The ways the browser refuses IndexedDB's write: a request that fails at once, and a
// transaction aborted at its commit once every request succeeded (how a full quota is told).
const REFUSALS = [
  { name: 'a write refused at once', install: () => {
    window.refuse = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
  }, remove: () => { IDBObjectStore.prototype.put = window.refuse; } },
  { name: 'a commit aborted', install: () => {
    window.refuse = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (...args) {
      const tx = window.refuse.apply(this, args);
      if (args[1] !== 'readwrite') return tx;
      let pending = 0;
      const objectStore = tx.objectStore.bind(tx);
      tx.objectStore = name => {
        const store = objectStore(name);
        const put = store.put.bind(store);
        store.put = (...a) => {
          const request = put(...a);
          pending++;
          request.addEventListener('success', () => { if (--pending === 0) tx.abort(); });
          return request;
        };
        return store;
      };
      return tx;
    };
  }, remove: () => { IDBDatabase.prototype.transaction = window.refuse; } },
];
const CANNOT_SAVE = /^Your progress cannot be saved: the disk is full or read-only\./;
const SAVED_AGAIN = /^Your progress is saved again\.$/;

async function tipShows(page, text) {
  await page.waitForFunction(source => {
    const answer = JSON.parse(window.pawlor.command('ui UITipsPanel/Tips/Content'));
    return answer.ok && new RegExp(source).test(answer.nodes[0].text);
  }, text.source, { timeout: 10000, polling: 50 });
}

test('a refused write shows the desktop\'s tip, the game runs on and saves once it may again', async () => {
  for (const refusal of REFUSALS) {
    const { context } = await browser();
    const page = await openGame(context, server.url);
    await mustCommand(page, 'lang en');
    await mustCommand(page, 'tutorial skip');
    await syncSettled(page);
    await page.evaluate(refusal.install);
    await mustCommand(page, 'grant gems 5');
    await tipShows(page, CANNOT_SAVE).catch(e => { throw new Error(`${refusal.name}: no tip: ${e.message}`); });
    // The game runs on: the shop earns and the console answers.
    const before = Number((await mustCommand(page, 'state')).record.totalCoin);
    await page.waitForTimeout(1500);
    assert.ok(Number((await mustCommand(page, 'state')).record.totalCoin) > before, `${refusal.name}: the shop stopped`);
    await page.evaluate(refusal.remove);
    const granted = (await mustCommand(page, 'grant gems 1')).gems;
    await tipShows(page, SAVED_AGAIN);
    await leaveAndReturn(page);
    assert.equal(await gems(page), granted, `${refusal.name}: the save after the refusal`);
    await context.close();
  }
});

// The trackers of a page on a distribution channel, against a collector on the page's own
// origin: hiding and showing the page tells them what a desktop pause and resume tell.
test('hiding the page tells the trackers as the desktop\'s pause does, and saves', async () => {
  const channel = 'GOOGLE_PLAY';
  const { context } = await browser({ settings: { seed: '1', language: 'english', channel, 'tracking.url': `${server.url}collect` } });
  const events = [];
  await context.route(url => new URL(url).pathname.startsWith('/collect/'), route => {
    try {
      for (const e of JSON.parse(route.request().postData() || '{}').events || []) events.push(e.action);
    } catch {
      // not a tracking message
    }
    return route.fulfill({ status: 200, contentType: 'application/json', body: '{}' });
  });
  const page = await openGame(context, server.url);
  await mustCommand(page, 'tutorial skip');
  await syncSettled(page);
  const setVisibility = state => page.evaluate(s => {
    Object.defineProperty(document, 'visibilityState', { value: s, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
  const arrived = async action => {
    const started = Date.now();
    while (!events.includes(action) && Date.now() - started < 10000) await page.waitForTimeout(100);
    return events.includes(action);
  };

  const before = await journal(page);
  await setVisibility('hidden');
  await syncSettled(page);
  const hidden = await journal(page);
  assert.ok(hidden.generation > before.generation, 'hiding the page did not commit the store');
  assert.ok(hidden.synced >= hidden.generation, 'the save on hiding did not reach IndexedDB');
  assert.ok(await arrived('background'), `no session end on hiding: ${events}`);
  events.length = 0;
  await setVisibility('visible');
  assert.ok(await arrived('login'), `no session start on showing: ${events}`);
  const onPage = (await mustCommand(page, 'trackers')).facebook.map(c => c.call);

  const twin = await desktop({ env: { PAWLOR_CHANNEL: channel } });
  await twin.must('tutorial skip');
  await twin.must('pause on');
  await twin.must('pause off');
  const onDesktop = (await twin.must('trackers')).facebook.map(c => c.call);
  assert.deepEqual(onPage, onDesktop);
  assert.equal(onPage.filter(c => c === 'activateApp').length, 2, JSON.stringify(onPage));
});

// The offline reward panel's amount and what collecting it pays, without a frame between.
async function collectOffline(send) {
  const panel = await send('ui UIOfflineRewardPanel/Offset/TextGetCoin');
  const before = await send('state');
  const tap = await send('tap UIOfflineRewardPanel/Offset/BtnClose2');
  const afterward = await send('state');
  return { shown: panel.nodes && panel.nodes[0].text, tap,
           gained: Number(afterward.record.totalCoin) - Number(before.record.totalCoin) };
}

test('coins for ten hours away are paid as on the desktop', async () => {
  const { context } = await browser();
  const page = await openGame(context, server.url);
  await mustCommand(page, 'lang en');
  await mustCommand(page, 'tutorial skip');
  await mustCommand(page, 'clock -36000');
  await leaveAndReturn(page);
  // All three commands run in one turn of the page: no frame of the game runs between them.
  const answers = await page.evaluate(() => ['ui UIOfflineRewardPanel/Offset/TextGetCoin', 'state',
    'tap UIOfflineRewardPanel/Offset/BtnClose2', 'state'].map(l => JSON.parse(window.pawlor.command(l))));
  let i = 0;
  const onPage = await collectOffline(async () => answers[i++]);

  const twin = await desktop();
  await twin.must('lang en');
  await twin.must('tutorial skip');
  await twin.must('restart 36000');
  const onDesktop = await collectOffline(l => twin.must(l));
  assert.equal(onPage.shown, onDesktop.shown);
  assert.equal(onPage.tap.hit, onDesktop.tap.hit);
  // One frame of the shop's own earning rides along with the tap on both sides.
  assert.ok(Math.abs(onPage.gained - onDesktop.gained) <= Math.max(50, onDesktop.gained * 0.002),
    `page ${onPage.gained}, desktop ${onDesktop.gained}`);
});

// The page's screenshot of a state against the desktop's screenshot of the same state, on
// the coarse grid of the window test. The headless desktop's screen is 9:16, and the page's
// game at 540 x 960 and in a landscape viewport's letterbox has that shape: the portrait
// canvas of each picture is compared. A phone taller than that lays the game out for its
// shape (the strip's band below, the notch's band above the counters, the shop's camera),
// as the desktop window of that size does: the page is held whole against the window.
async function compareWithDesktop(page, name, lines, viewport) {
  const pageShot = path.join(SHOTS, `${name}.png`);
  const desktopShot = path.join(SHOTS, `${name}.desktop.png`);
  if (viewport.desktopWindow) {
    for (const line of lines) await mustCommand(page, line);
    windowScreenshot(lines, { width: viewport.width, height: viewport.height, out: desktopShot });
    await page.waitForTimeout(300);
    await page.screenshot({ path: pageShot });
    const result = sameLayout(pageShot, desktopShot, { canvas: false });
    assert.ok(result.same, `${name}: the page's layout differs from the desktop window's\n${result.report}`);
    return;
  }
  const twin = await desktop();
  for (const line of lines) {
    await twin.must(line);
    await mustCommand(page, line);
  }
  await page.waitForTimeout(300);   // a few drawn frames after the last command
  await twin.must('advance 0.3');   // and as many on the desktop, where the strip comes up
  await page.screenshot({ path: pageShot });
  await twin.must(`screenshot ${desktopShot}`);
  const result = sameLayout(pageShot, desktopShot);
  assert.ok(result.same, `${name}: the page's layout differs from the desktop's\n${result.report}`);
}

const SCREENS = [
  { name: 'tutorial-en', lines: ['lang en'] },
  { name: 'tutorial-ch', lines: ['lang ch'] },
  { name: 'shop-en', lines: ['lang en', 'tutorial skip'] },
  { name: 'shop-ch', lines: ['lang ch', 'tutorial skip'] },
  { name: 'upgrade-panel-en', lines: ['lang en', 'tutorial skip', 'tap UIMainPanel/BtnGrowUp'] },
  { name: 'upgrade-panel-ch', lines: ['lang ch', 'tutorial skip', 'tap UIMainPanel/BtnGrowUp'] },
];
const VIEWPORTS = [
  { label: '540x960', width: 540, height: 960, scale: 1 },
  { label: '390x844@3', width: 390, height: 844, scale: 3, desktopWindow: true },
  { label: '1280x720', width: 1280, height: 720, scale: 1 },
];

for (const v of VIEWPORTS) {
  test(`the page at ${v.label} shows what the desktop shows`, async () => {
    for (const screen of SCREENS) {
      const { context } = await browser({ width: v.width, height: v.height, scale: v.scale });
      const page = await openGame(context, server.url);
      // Laid out whole: the canvas within the viewport, the page unscrolled.
      const box = await page.locator('#canvas').boundingBox();
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= v.width + 0.5 && box.y + box.height <= v.height + 0.5,
        `${v.label}: canvas ${JSON.stringify(box)}`);
      assert.deepEqual(await page.evaluate(() => [scrollX, scrollY]), [0, 0]);
      await compareWithDesktop(page, `${screen.name}-${v.label}`, screen.lines, v);
      await context.close();
    }
  });
}
