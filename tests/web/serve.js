#!/usr/bin/env node
// serve.js DIR [--port N] [--host H]
// Serves the web edition's site folder over HTTP: the wasm MIME type the browser's streaming
// compiler asks for, gzip when the browser accepts it (as a real host does, so transfer sizes
// measured against this server are the ones a player pays), revalidation by ETag, and nothing
// outside DIR. Used by `make serve-web`, the page's tests and its benchmark.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ttf': 'font/ttf',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};
// Already-compressed formats gain nothing from gzip.
const STORED = new Set(['.png']);

function contentType(file) {
  return TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream';
}

// Resolves a request path inside root, or null when it would leave it.
function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  if (decoded.endsWith('/')) decoded += 'index.html';
  const full = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
  return full === root || full.startsWith(root + path.sep) ? full : null;
}

// state.requests lists every request with its status and body bytes (the tests count them).
function createServer(options) {
  const state = { root: path.resolve(options.root), requests: [] };
  const gzipCache = new Map();  // file -> { etag, body }
  const server = http.createServer((req, res) => {
    const entry = { url: req.url, status: 0, bytes: 0 };
    state.requests.push(entry);
    const writeHead = res.writeHead.bind(res);
    res.writeHead = (status, headers) => {
      entry.status = status;
      entry.bytes = Number((headers && headers['Content-Length']) || 0);
      return writeHead(status, headers);
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' });
      res.end();
      return;
    }
    const file = resolveInside(state.root, req.url);
    let stat = null;
    try {
      stat = file && fs.statSync(file);
    } catch {
      stat = null;
    }
    if (!stat || !stat.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' });
      res.end('not found\n');
      return;
    }
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = {
      'Content-Type': contentType(file),
      'Cache-Control': 'no-cache',
      ETag: etag,
      Vary: 'Accept-Encoding',
    };
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers);
      res.end();
      return;
    }
    const ext = path.extname(file).toLowerCase();
    const gzip = !STORED.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    let body;
    try {
      if (gzip) {
        let cached = gzipCache.get(file);
        if (!cached || cached.etag !== etag) {
          cached = { etag, body: zlib.gzipSync(fs.readFileSync(file), { level: 9 }) };
          gzipCache.set(file, cached);
        }
        body = cached.body;
        headers['Content-Encoding'] = 'gzip';
      } else {
        body = fs.readFileSync(file);
      }
    } catch (e) {
      res.writeHead(500, { 'Content-Type': 'text/plain; charset=utf-8' });
      res.end(`cannot read the file: ${e.code || e.message}\n`);
      return;
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  return { server, state };
}

// Starts a server on host:port (port 0 picks a free one); resolves to { url, state, close }.
function start(root, { port = 0, host = '127.0.0.1' } = {}) {
  const { server, state } = createServer({ root });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const address = server.address();
      resolve({
        url: `http://${host.includes(':') ? `[${host}]` : host}:${address.port}/`,
        state,
        close: () => new Promise(done => { server.closeAllConnections?.(); server.close(() => done()); }),
      });
    });
  });
}

module.exports = { start, resolveInside, contentType };

if (require.main === module) {
  const args = process.argv.slice(2);
  let root = null, port = 8080, host = '127.0.0.1';
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--port' && i + 1 < args.length) port = Number(args[++i]);
    else if (args[i] === '--host' && i + 1 < args.length) host = args[++i];
    else if (!root && !args[i].startsWith('--')) root = args[i];
    else {
      console.error(`serve.js: unknown argument ${args[i]}`);
      process.exit(2);
    }
  }
  if (!root || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: serve.js DIR [--port N] [--host H]');
    process.exit(2);
  }
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve.js: ${root}/index.html is missing; build the site first (make web)`);
    process.exit(2);
  }
  start(root, { port, host }).then(({ url }) => {
    console.log(`Pawlor is served at ${url} (Ctrl-C stops)`);
  }, e => {
    console.error(`serve.js: cannot listen on ${host}:${port}: ${e.message}`);
    process.exit(1);
  });
}
