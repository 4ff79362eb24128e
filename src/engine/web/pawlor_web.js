// The page side of the engine's web platform (WebPlatform.h), linked with --js-library.
mergeInto(LibraryManager.library, {
  $pawlorWeb: {
    syncing: false,
    again: false,
    firstFrameTold: false,
    report: function (ok, err) {
      var text = err ? String(err && err.message || err) : '';
      var ptr = allocateUTF8(text);
      _pawlor_web_synced(ok ? 1 : 0, ptr);
      _free(ptr);
    },
    afterSync: [],
    sync: function (then) {
      if (then) pawlorWeb.afterSync.push(then);
      if (pawlorWeb.syncing) { pawlorWeb.again = true; return; }
      pawlorWeb.syncing = true;
      var waiting = pawlorWeb.afterSync;
      pawlorWeb.afterSync = [];
      // A copy reads the files after IndexedDB answers: a file that SQLite removed in
      // between (a journal) fails that copy only. One retry tells that from a refusal.
      var attempt = function (retried) {
        FS.syncfs(false, function (err) {
          if (err && !retried) { attempt(true); return; }
          pawlorWeb.syncing = false;
          pawlorWeb.report(!err, err);
          waiting.forEach(function (f) { f(); });
          if (pawlorWeb.again) { pawlorWeb.again = false; pawlorWeb.sync(); }
        });
      };
      attempt(false);
    },
  },

  // SDL's audio waits for the page's first touch or key to resume its AudioContext (the
  // browsers' autoplay rule); its emscripten port needs these two helpers linked in.
  pawlor_web_mount__deps: ['$pawlorWeb', '$FS', '$IDBFS', '$autoResumeAudioContext', '$dynCall'],
  pawlor_web_mount: function (dirPtr) {
    var dir = UTF8ToString(dirPtr);
    var done = function (ok, message) {
      var ptr = allocateUTF8(message || '');
      _pawlor_web_mounted(ok ? 1 : 0, ptr);
      _free(ptr);
    };
    try {
      FS.mkdirTree(dir);
      FS.mount(IDBFS, {}, dir);
    } catch (e) {
      done(false, 'cannot mount ' + dir + ': ' + e);
      return;
    }
    // The store opens only once the kept files are in place.
    FS.syncfs(true, function (err) { done(!err, err ? String(err.message || err) : ''); });
  },

  pawlor_web_sync__deps: ['$pawlorWeb'],
  pawlor_web_sync: function () { pawlorWeb.sync(); },

  pawlor_web_sync_then_reload__deps: ['$pawlorWeb'],
  pawlor_web_sync_then_reload: function () {
    pawlorWeb.sync(function () { if (typeof location !== 'undefined') location.reload(); });
  },

  pawlor_web_frame_done__deps: ['$pawlorWeb'],
  pawlor_web_frame_done: function (ms) {
    if (typeof Module['pawlorFrameHook'] === 'function') Module['pawlorFrameHook'](ms);
    if (!pawlorWeb.firstFrameTold) {
      pawlorWeb.firstFrameTold = true;
      if (typeof Module['onPawlorFirstFrame'] === 'function') Module['onPawlorFirstFrame']();
    }
  },
});
