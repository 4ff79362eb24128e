// The local server of the web edition answers as a host must for the page to work.
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const zlib = require('zlib');
const { test, before, after } = require('node:test');
const serve = require('./serve');

let dir, server;
before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pawlor-serve-'));
  fs.writeFileSync(path.join(dir, 'index.html'), '<!doctype html>');
  fs.writeFileSync(path.join(dir, 'pawlor.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
  fs.writeFileSync(path.join(dir, 'manifest.webmanifest'), '{}');
  fs.writeFileSync(path.join(dir, 'icon-192.png'), 'png');
  fs.writeFileSync(path.join(os.tmpdir(), 'pawlor-serve-outside.txt'), 'secret');
  server = await serve.start(dir);
});
after(async () => {
  await server.close();
  fs.rmSync(dir, { recursive: true, force: true });
  fs.rmSync(path.join(os.tmpdir(), 'pawlor-serve-outside.txt'), { force: true });
});

function get(urlPath, headers = {}) {
  return new Promise((resolve, reject) => {
    // A raw request line, so that ../ reaches the server as it was typed.
    const req = http.request(server.url, { path: urlPath, headers }, res => {
      const chunks = [];
      res.on('data', c => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('files come with the types and encodings the browser needs', async () => {
  const cases = [
    ['/', 'text/html; charset=utf-8', 'gzip'],
    ['/pawlor.wasm?v=abc', 'application/wasm', 'gzip'],
    ['/manifest.webmanifest', 'application/manifest+json', 'gzip'],
    ['/icon-192.png', 'image/png', undefined],
  ];
  for (const [url, type, encoding] of cases) {
    const r = await get(url, { 'Accept-Encoding': 'gzip, deflate' });
    assert.equal(r.status, 200, url);
    assert.equal(r.headers['content-type'], type, url);
    assert.equal(r.headers['content-encoding'], encoding, url);
  }
  const wasm = await get('/pawlor.wasm', { 'Accept-Encoding': 'gzip' });
  assert.deepEqual(zlib.gunzipSync(wasm.body), fs.readFileSync(path.join(dir, 'pawlor.wasm')));
  const plain = await get('/pawlor.wasm');
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.equal(plain.body.length, 8);
});

test('a known copy is revalidated, and nothing outside the folder is served', async () => {
  const first = await get('/index.html');
  const again = await get('/index.html', { 'If-None-Match': first.headers.etag });
  assert.equal(again.status, 304);
  const cases = [
    ['/../pawlor-serve-outside.txt', 404], ['/%2e%2e/pawlor-serve-outside.txt', 404],
    ['/..%2fpawlor-serve-outside.txt', 404], ['/%00', 404], ['/%E0%A4%A', 404], ['/missing.js', 404],
  ];
  for (const [url, status] of cases) {
    const r = await get(url);
    assert.equal(r.status, status, url);
    assert.ok(!r.body.toString().includes('secret'), url);
  }
});
