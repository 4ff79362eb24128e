// The page around the game: takes the one-tab lock on the save, downloads the game's files
// with a percentage, defines `Module` for pawlor.js, sizes the canvas to the viewport at the
// device's pixel ratio, passes visibility changes on as the application's pause, lets one
// finger through, and offers the console as window.pawlor.command(line).
(function () {
  'use strict';

  var ASPECT = 1536 / 2726;            // the game's portrait reference canvas
  var LOCK_NAME = 'pawlor-save';       // one writer of the save per origin
  var GAME_FILES = ['pawlor.js', 'pawlor.wasm', 'pawlor.data'];
  var DOWNLOAD_SHARE = 0.9;            // the rest of the bar is the runtime's start-up

  var chinese = /^zh\b/i.test(navigator.language || '');
  var TEXTS = chinese ? {
    elsewhere: '游戏已在另一个标签页或窗口中打开。请关闭那个页面后在这里继续。',
    freed: '另一个页面已关闭。',
    playHere: '在这里继续',
    failed: '游戏加载失败：',
    stopped: '游戏已停止：',
    retry: '重新加载',
  } : {
    elsewhere: 'The game is open in another tab or window. Close it there to play here.',
    freed: 'The other tab was closed.',
    playHere: 'Play here',
    failed: 'The game could not be loaded: ',
    stopped: 'The game stopped: ',
    retry: 'Reload',
  };

  var canvas = document.getElementById('canvas');
  var stage = document.getElementById('stage');
  var loading = document.getElementById('loading');
  var build = readBuild();
  // The build stamps the sizes of the game files it made (a build may have no data file).
  var FILES = GAME_FILES.filter(function (f) { return f in build.sizes; });
  if (FILES.indexOf('pawlor.js') < 0 || FILES.indexOf('pawlor.wasm') < 0) FILES = GAME_FILES;

  var phase = 'waiting';   // waiting → loading → running | elsewhere | failed
  var firstFrame = false;
  var resolveReady, rejectReady;
  var ready = new Promise(function (resolve, reject) { resolveReady = resolve; rejectReady = reject; });
  ready.catch(function () {});   // a page that never asks must not log an unhandled rejection

  window.pawlor = {
    build: build.id,
    ready: ready,
    command: command,
    timing: { firstFrame: null },   // ms from navigation start, for the benchmark
  };

  // ---- the console ---------------------------------------------------------------------

  function errorAnswer(text) {
    return JSON.stringify({ ok: false, error: text });
  }

  // Answers exactly what `pawlor --headless` answers for the same line.
  function command(line) {
    if (typeof line !== 'string') return errorAnswer('a command is one line of text');
    if (/[\r\n]/.test(line)) return errorAnswer('one command per line');
    if (phase === 'elsewhere') return errorAnswer('the game is open in another tab');
    if (phase === 'failed') return errorAnswer('the game is not running');
    if (phase !== 'running') return errorAnswer('the game has not started yet');
    try {
      return Module.ccall('pawlor_command', 'string', ['string'], [line]);
    } catch (e) {
      return errorAnswer('the game stopped: ' + describe(e));
    }
  }

  // ---- build facts stamped into the page at build time ----------------------------------

  function readBuild() {
    var meta = document.querySelector('meta[name="pawlor-build"]');
    var sizes = {};
    try {
      sizes = JSON.parse(meta.getAttribute('data-sizes')) || {};
    } catch (e) {
      sizes = {};
    }
    return { id: meta ? meta.getAttribute('content') : '', sizes: sizes };
  }

  // ---- loading ----------------------------------------------------------------------------

  var progress = { loaded: {}, total: {}, runDeps: 0, runDepsMax: 0 };

  function showProgress() {
    var loaded = 0, total = 0;
    FILES.forEach(function (f) {
      var t = progress.total[f] || 0;
      total += t;
      loaded += Math.min(progress.loaded[f] || 0, t);
    });
    var share = total > 0 ? loaded / total : 0;
    var start = progress.runDepsMax > 0 ? 1 - progress.runDeps / progress.runDepsMax : 0;
    var done = allDownloaded() ? DOWNLOAD_SHARE + (1 - DOWNLOAD_SHARE) * start : DOWNLOAD_SHARE * share;
    var percent = Math.max(0, Math.min(100, Math.floor(done * 100)));
    loading.querySelector('.fill').style.width = percent + '%';
    loading.querySelector('.percent').textContent = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
  }

  function allDownloaded() {
    return FILES.every(function (f) { return progress.done && progress.done[f]; });
  }

  // Fetches a file as bytes, counting them as they arrive. The size stamped at build time is
  // the decoded size; Content-Length is the compressed one when the server gzips.
  function download(file) {
    progress.total[file] = build.sizes[file] || 0;
    progress.loaded[file] = 0;
    progress.done = progress.done || {};
    return fetch(file + '?v=' + encodeURIComponent(build.id)).then(function (response) {
      if (!response.ok) throw new Error(file + ': HTTP ' + response.status);
      if (!progress.total[file] && !response.headers.get('Content-Encoding')) {
        progress.total[file] = Number(response.headers.get('Content-Length')) || 0;
      }
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer();
      }
      var reader = response.body.getReader();
      var chunks = [], received = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) return;
          chunks.push(step.value);
          received += step.value.length;
          progress.loaded[file] = received;
          if (received > progress.total[file]) progress.total[file] = received;
          showProgress();
          return pump();
        });
      }
      return pump().then(function () {
        var bytes = new Uint8Array(received), at = 0;
        chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
        return bytes.buffer;
      });
    }).then(function (buffer) {
      progress.loaded[file] = progress.total[file] = buffer.byteLength;
      progress.done[file] = true;
      showProgress();
      return buffer;
    });
  }

  function fail(prefix, error) {
    if (phase === 'failed') return;
    var wasRunning = phase === 'running';
    phase = 'failed';
    rejectReady(new Error(prefix + describe(error)));
    loading.hidden = false;
    loading.querySelector('.bar').hidden = true;
    loading.querySelector('.percent').hidden = true;
    var message = loading.querySelector('.message');
    message.textContent = prefix + describe(error);
    message.hidden = false;
    var button = loading.querySelector('.reload');
    button.textContent = TEXTS.retry;
    button.hidden = false;
    button.onclick = function () { location.reload(); };
    if (wasRunning) console.error('pawlor: ' + prefix + describe(error));
  }

  function describe(e) {
    if (!e) return 'unknown error';
    if (typeof e === 'string') return e;
    return e.message || String(e);
  }

  function startGame() {
    phase = 'loading';
    showProgress();
    var wasm = download('pawlor.wasm');
    var data = FILES.indexOf('pawlor.data') >= 0 ? download('pawlor.data') : Promise.resolve(null);
    var script = download('pawlor.js');

    window.Module = {
      canvas: canvas,
      // Settings of the game, as the desktop's pawlor.ini and flags give them ("seed",
      // "language", "tracking.url", ...): a host page or a test sets window.pawlorSettings.
      pawlorSettings: window.pawlorSettings && typeof window.pawlorSettings === 'object' ? window.pawlorSettings : {},
      // The data package is already here when pawlor.js asks for it.
      // Handed over once: the runtime copies it into its file system.
      getPreloadedPackage: function (name) {
        var bytes = /pawlor\.data$/.test(name) ? preloaded.data : null;
        preloaded.data = null;
        return bytes;
      },
      instantiateWasm: function (imports, receive) {
        var bytes = wasm;
        wasm = null;   // the compiled module is all the page keeps
        bytes.then(function (buffer) {
          return WebAssembly.instantiate(buffer, imports);
        }).then(function (result) {
          receive(result.instance, result.module);
        }, function (e) {
          fail(TEXTS.failed, e);
        });
        return {};
      },
      monitorRunDependencies: function (left) {
        progress.runDeps = left;
        if (left > progress.runDepsMax) progress.runDepsMax = left;
        showProgress();
      },
      setStatus: function () {},
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
      onAbort: function (what) { fail(TEXTS.stopped, what); },
      // The game answers commands and follows the canvas from its first drawn frame on.
      onPawlorFirstFrame: function () {
        if (firstFrame || phase !== 'loading') return;
        firstFrame = true;
        window.pawlor.timing.firstFrame = performance.now();
        phase = 'running';
        layout();
        if (document.visibilityState === 'hidden') setVisible(false);
        loading.hidden = true;
        resolveReady(window.pawlor);
        registerServiceWorker();
      },
    };
    var preloaded = { data: null };

    Promise.all([data, script]).then(function (results) {
      preloaded.data = results[0];
      var tag = document.createElement('script');
      tag.src = 'pawlor.js?v=' + encodeURIComponent(build.id);
      tag.onerror = function () { fail(TEXTS.failed, new Error('pawlor.js did not load')); };
      document.body.appendChild(tag);
    }).catch(function (e) { fail(TEXTS.failed, e); });
    wasm.catch(function (e) { fail(TEXTS.failed, e); });   // a failed download, before the runtime asks
  }

  window.addEventListener('error', function (e) {
    if (phase === 'loading') fail(TEXTS.failed, e.error || e.message);
  });

  // ---- canvas size ----------------------------------------------------------------------

  var lastSize = '';

  // Portrait: the canvas fills the viewport. Landscape: a portrait canvas as tall as the
  // viewport, centred. The backing store has the device's pixels, so text stays sharp.
  function layout() {
    var vw = document.documentElement.clientWidth || window.innerWidth;
    var vh = document.documentElement.clientHeight || window.innerHeight;
    var w = vw, h = vh;
    if (vw > vh) w = Math.min(vw, Math.round(vh * ASPECT));
    var dpr = window.devicePixelRatio || 1;
    stage.style.width = w + 'px';
    stage.style.height = h + 'px';
    var bw = Math.max(1, Math.round(w * dpr)), bh = Math.max(1, Math.round(h * dpr));
    if (canvas.width !== bw) canvas.width = bw;
    if (canvas.height !== bh) canvas.height = bh;
    var key = w + 'x' + h + '@' + dpr;
    if (phase !== 'running' || key === lastSize) return;
    lastSize = key;
    try {
      Module.ccall('pawlor_resize', null, ['number', 'number', 'number'], [w, h, dpr]);
    } catch (e) {
      fail(TEXTS.stopped, e);
    }
  }

  var layoutQueued = false;
  function queueLayout() {
    if (layoutQueued) return;
    layoutQueued = true;
    requestAnimationFrame(function () { layoutQueued = false; layout(); });
  }
  window.addEventListener('resize', queueLayout);
  window.addEventListener('orientationchange', queueLayout);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', queueLayout);
  // A pixel-ratio change (zoom, another monitor) fires no resize on some browsers.
  function watchPixelRatio() {
    if (!window.matchMedia) return;
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    var onChange = function () {
      if (query.removeEventListener) query.removeEventListener('change', onChange);
      queueLayout();
      watchPixelRatio();
    };
    if (query.addEventListener) query.addEventListener('change', onChange);
  }
  watchPixelRatio();
  layout();

  // ---- visibility is the application's pause ----------------------------------------------

  var visible = true;
  function setVisible(now) {
    if (phase !== 'running' || now === visible) return;
    visible = now;
    try {
      Module.ccall('pawlor_visibility', null, ['number'], [now ? 1 : 0]);
    } catch (e) {
      fail(TEXTS.stopped, e);
    }
  }
  document.addEventListener('visibilitychange', function () {
    setVisible(document.visibilityState === 'visible');
  });
  window.addEventListener('pagehide', function () { setVisible(false); });
  window.addEventListener('pageshow', function (e) {
    if (e.persisted) setVisible(document.visibilityState === 'visible');
  });

  // ---- one finger -----------------------------------------------------------------------

  // The game is played with one finger: the first finger down owns the touch until it
  // lifts; events of other fingers never reach the game, and an event that carries both is
  // passed on with the first finger alone. Every touch over the canvas is taken from the
  // browser, so no emulated mouse click follows it and no scroll or zoom starts.
  var primary = null;
  function onTouch(e) {
    if (e.target !== canvas || e.pawlorFiltered) return;
    e.preventDefault();
    var changed = Array.prototype.slice.call(e.changedTouches);
    if (e.type === 'touchstart' && primary === null && changed.length) primary = changed[0].identifier;
    var own = function (t) { return t.identifier === primary; };
    var ownChanged = changed.filter(own);
    var ownTouches = Array.prototype.slice.call(e.touches).filter(own);
    var ownTargets = Array.prototype.slice.call(e.targetTouches).filter(own);
    var onlyOwn = ownChanged.length === changed.length && ownTouches.length === e.touches.length;
    if ((e.type === 'touchend' || e.type === 'touchcancel') && ownChanged.length) primary = null;
    if (onlyOwn) return;
    e.stopImmediatePropagation();
    if (!ownChanged.length) return;
    var copy;
    try {
      copy = new TouchEvent(e.type, {
        bubbles: true, cancelable: true, composed: true,
        touches: ownTouches, targetTouches: ownTargets, changedTouches: ownChanged,
        ctrlKey: e.ctrlKey, shiftKey: e.shiftKey, altKey: e.altKey, metaKey: e.metaKey,
      });
    } catch (err) {
      return;   // no TouchEvent constructor: the second finger's event is simply dropped
    }
    copy.pawlorFiltered = true;
    canvas.dispatchEvent(copy);
  }
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    window.addEventListener(type, onTouch, { capture: true, passive: false });
  });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // ---- installable, offline ---------------------------------------------------------------

  function registerServiceWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch(function (e) {
      console.warn('pawlor: the offline copy is not available: ' + describe(e));
    });
  }

  // ---- one tab on one save ----------------------------------------------------------------

  // The save lives in this origin's IndexedDB; two running games would overwrite each other.
  // The first tab holds a lock for its whole life; a second one says so and never starts.
  function showElsewhere() {
    phase = 'elsewhere';
    rejectReady(new Error('the game is open in another tab'));
    loading.hidden = true;
    stage.hidden = true;
    var box = document.getElementById('elsewhere');
    box.querySelector('.message').textContent = TEXTS.elsewhere;
    box.hidden = false;
    // When the other tab goes away, offer to play here (a fresh start takes the lock).
    navigator.locks.request(LOCK_NAME, function () {
      box.querySelector('.message').textContent = TEXTS.freed;
      var button = box.querySelector('.reload');
      button.textContent = TEXTS.playHere;
      button.hidden = false;
      button.onclick = function () { location.reload(); };
    });
  }

  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request(LOCK_NAME, { ifAvailable: true }, function (lock) {
      if (!lock) {
        showElsewhere();
        return undefined;
      }
      startGame();
      return new Promise(function () {});   // held until the page goes away
    }).catch(function (e) {
      fail(TEXTS.failed, e);
    });
  } else {
    startGame();   // a browser without Web Locks cannot tell; it plays as a single tab
  }
})();
