// The build stamps the page with an id of everything a start loads, so a changed game
// replaces the installed copy, and with the game files' sizes for the loading bar.
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { test } = require('node:test');
const { ROOT } = require('./lib/browser');

const WEB = path.join(ROOT, 'web');

function site(files) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pawlor-stamp-'));
  for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), text);
  return dir;
}

const ICONS = { 'icon-180.png': 'a', 'icon-192.png': 'b', 'icon-512.png': 'c', 'icon-maskable-512.png': 'd' };

function stamp(dir) {
  execFileSync('cmake', [`-DSOURCE=${WEB}`, `-DSITE=${dir}`, '-P', path.join(WEB, 'stamp_site.cmake')], { stdio: 'pipe' });
  const html = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
  const sw = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  const meta = html.match(/<meta name="pawlor-build" content="([0-9a-f]+)" data-sizes='([^']*)'>/);
  assert.ok(meta, 'the page carries its build id and sizes');
  const files = JSON.parse(sw.match(/const FILES = (\[.*\]);/)[1]);
  assert.ok(sw.includes(`const BUILD = '${meta[1]}'`));
  assert.ok(!/@PAWLOR_\w+@/.test(html + sw), 'a placeholder was left');
  return { id: meta[1], sizes: JSON.parse(meta[2]), files };
}

test('the id follows the game files, the sizes are theirs, the offline copy lists them all', () => {
  const dir = site({ ...ICONS, 'pawlor.js': 'js', 'pawlor.wasm': 'wasm!', 'pawlor.data': 'data' });
  try {
    const first = stamp(dir);
    assert.deepEqual(first.sizes, { 'pawlor.js': 2, 'pawlor.wasm': 5, 'pawlor.data': 4 });
    for (const f of ['index.html', 'pawlor-page.js', 'manifest.webmanifest', 'icon-512.png', 'pawlor.wasm', 'pawlor.data']) {
      assert.ok(first.files.some(x => x.split('?')[0] === f), `${f} is not kept offline`);
    }
    assert.ok(first.files.includes(`pawlor.wasm?v=${first.id}`));
    assert.equal(stamp(dir).id, first.id, 'the same files give the same id');
    fs.writeFileSync(path.join(dir, 'pawlor.wasm'), 'wasm?');
    assert.notEqual(stamp(dir).id, first.id, 'a new game gives a new id');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('a site without data files stamps, one without the game or its icons does not', () => {
  const cases = [
    [{ ...ICONS, 'pawlor.js': 'js', 'pawlor.wasm': 'w' }, true],
    [{ ...ICONS, 'pawlor.js': 'js' }, false],
    [{ 'pawlor.js': 'js', 'pawlor.wasm': 'w' }, false],
  ];
  for (const [files, ok] of cases) {
    const dir = site(files);
    try {
      if (ok) assert.equal(stamp(dir).sizes['pawlor.data'], undefined);
      else assert.throws(() => stamp(dir), /is missing/, Object.keys(files).join(' '));
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }
});
