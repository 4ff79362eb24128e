// Starts Debian's chromium headless through playwright-core (never a browser that Playwright
// downloads) and opens the web edition in it.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const ROOT = path.resolve(__dirname, '..', '..', '..');

// PAWLOR_CHROMIUM, else the first of the usual names on PATH.
function findChromium() {
  const configured = process.env.PAWLOR_CHROMIUM;
  if (configured) {
    if (!fs.existsSync(configured)) throw new Error(`PAWLOR_CHROMIUM=${configured} does not exist`);
    return configured;
  }
  for (const name of ['chromium', 'chromium-browser', 'google-chrome-stable', 'google-chrome']) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH; install it (scripts/install-web-test-deps.sh) or set PAWLOR_CHROMIUM');
}

const ARGS = [
  '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--disable-default-apps', '--mute-audio',
  '--autoplay-policy=no-user-gesture-required', '--lang=en-US',
  // A page that is not the front tab keeps its frames (the tests look at two tabs at once).
  '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
  '--disable-backgrounding-occluded-windows',
];

function siteDir() {
  return path.resolve(process.env.PAWLOR_WEB_SITE || path.join(ROOT, 'build-web', 'site'));
}

function newProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'pawlor-web-profile-'));
}

// A browser with a profile on disk: closing it and launching again on the same folder is a
// browser restart with the same IndexedDB, caches and service worker.
// The game's settings default to the desktop tests' own: seed 1, English.
async function launch(profile, { width = 540, height = 960, scale = 1, touch = true,
                                 settings = { seed: '1', language: 'english' } } = {}) {
  const args = ARGS.slice();
  // chromium's sandbox refuses to start as root; a normal user keeps it.
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args,
    viewport: { width, height },
    deviceScaleFactor: scale,
    hasTouch: touch,
    isMobile: false,
    locale: 'en-US',
  });
  await context.addInitScript(s => { window.pawlorSettings = s; }, settings);
  return context;
}

// Loads the page and waits until the game drew its first frame. Console messages and page
// errors are kept on page.pawlorLog for failure reports.
async function openGame(context, url, { page = null, timeout = 60000 } = {}) {
  page = page || context.pages()[0] || await context.newPage();
  if (!page.pawlorLog) {
    page.pawlorLog = [];
    page.on('console', m => page.pawlorLog.push(`[${m.type()}] ${m.text()}`));
    page.on('pageerror', e => page.pawlorLog.push(`[pageerror] ${e.message}`));
  }
  await page.goto(url);
  await waitReady(page, timeout);
  return page;
}

async function waitReady(page, timeout = 60000) {
  let timer;
  const expired = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`no first frame within ${timeout} ms`)), timeout);
  });
  try {
    await Promise.race([page.evaluate(() => window.pawlor.ready.then(() => true)), expired]);
  } catch (e) {
    throw new Error(`the game did not start: ${e.message}\n${(page.pawlorLog || []).slice(-30).join('\n')}`);
  } finally {
    clearTimeout(timer);
  }
}

// One console line through window.pawlor.command, answered as parsed JSON.
async function command(page, line) {
  const text = await page.evaluate(l => window.pawlor.command(l), line);
  try {
    return JSON.parse(text);
  } catch {
    throw new Error(`"${line}" answered no JSON: ${text}`);
  }
}

async function mustCommand(page, line) {
  const answer = await command(page, line);
  if (answer.ok !== true) throw new Error(`"${line}" failed: ${JSON.stringify(answer)}`);
  return answer;
}

// The player leaves the page as a phone's player does: it is hidden (the game pauses and
// saves) and stays until the save has reached IndexedDB; then it is loaded again. (A page
// torn down at once keeps its last change through the store's journal in localStorage;
// game.test.js tries that on its own.)
async function leaveAndReturn(page) {
  await page.evaluate(async () => {
    const sleep = ms => new Promise(r => setTimeout(r, ms));
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    await sleep(100);
    // The engine's own sync state, where this build exposes it.
    const started = Date.now();
    while (typeof pawlorWeb !== 'undefined' && pawlorWeb.syncing && Date.now() - started < 10000) await sleep(20);
    await sleep(200);
  });
  await page.reload();
  await waitReady(page);
}

// `save import TEXT` replaces the stored save and the page starts again on it by itself.
async function importSaveText(page, text) {
  const reloaded = page.waitForEvent('load', { timeout: 60000 });
  const answer = await mustCommand(page, `save import ${text}`);
  await reloaded;
  await waitReady(page);
  return answer;
}

module.exports = { ROOT, importSaveText, leaveAndReturn, findChromium, siteDir, newProfile, launch, openGame, waitReady, command, mustCommand };
