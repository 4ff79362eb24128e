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
    // The store as it was last committed, kept in localStorage. A copy to IndexedDB runs
    // for a while after a commit, and a page closed or reloaded meanwhile loses it;
    // localStorage is written before the commit returns. "synced" is the newest
    // generation IndexedDB is known to hold: a journal newer than that is put back at the
    // next start.
    journal: {
      key: 'pawlor-store-journal',
      syncedKey: 'pawlor-store-journal-synced',
      generation: 0,
      synced: 0,
      warned: false,
      read: function (key) {
        try {
          return localStorage.getItem(key);
        } catch (e) {
          return null;   // storage turned off: IndexedDB alone keeps the save
        }
      },
      warn: function (what, e) {
        if (pawlorWeb.journal.warned) return;
        pawlorWeb.journal.warned = true;
        err('pawlor: the store journal ' + what + ': ' + (e && e.message || e));
      },
      pending: null,
      // Once the kept files are in place: the journal's text when IndexedDB missed its
      // last commit, else null. Later generations count on from what was kept.
      open: function () {
        var j = pawlorWeb.journal;
        j.synced = Number(j.read(j.syncedKey)) || 0;
        var entry = null;
        try {
          entry = JSON.parse(j.read(j.key) || 'null');
        } catch (e) {
          j.warn('cannot be read and is ignored', e);
        }
        var generation = entry && typeof entry.generation === 'number' ? entry.generation : 0;
        j.generation = Math.max(generation, j.synced);
        return entry && generation > j.synced && typeof entry.store === 'string' ? entry.store : null;
      },
      write: function (text) {
        var j = pawlorWeb.journal;
        j.generation += 1;
        try {
          localStorage.setItem(j.key, JSON.stringify({ generation: j.generation, store: text }));
        } catch (e) {
          // Full or turned off: an older journal must not come back over a newer save.
          try { localStorage.removeItem(j.key); } catch (e2) { /* nothing kept */ }
          j.warn('cannot be written (the save still goes to IndexedDB)', e);
        }
      },
      reached: function (generation) {
        var j = pawlorWeb.journal;
        if (generation <= j.synced) return;
        j.synced = generation;
        try { localStorage.setItem(j.syncedKey, String(generation)); } catch (e) { /* the journal then comes back once, the same values */ }
      },
    },
    // IDBFS (emscripten 3.1.6) hears a refused write only when a request fails at once:
    // a transaction the browser aborts at its commit (how a full quota is told) or a
    // request that fails later never ends its copy, and the sync would wait for good.
    // Every copy's transaction is watched here and ends the copy with its error.
    guardReconcile: function () {
      var reconcile = IDBFS.reconcile;
      IDBFS.reconcile = function (src, dst, callback) {
        var finished = false;
        var once = function (err) {
          if (finished) return;
          finished = true;
          callback(err);
        };
        var db = src.type === 'remote' ? src.db : dst.db;
        var open = db.transaction;
        db.transaction = function () {
          var tx = open.apply(db, arguments);
          tx.addEventListener('error', function (e) {
            once((e.target && e.target.error) || new Error('the browser refused a write'));
          });
          tx.addEventListener('abort', function () {
            once(tx.error || new Error('the browser aborted the write'));
          });
          return tx;
        };
        try {
          reconcile.call(IDBFS, src, dst, once);
        } finally {
          delete db.transaction;   // the prototype's again
        }
      };
    },
    sync: function (then) {
      if (then) pawlorWeb.afterSync.push(then);
      if (pawlorWeb.syncing) { pawlorWeb.again = true; return; }
      pawlorWeb.syncing = true;
      var waiting = pawlorWeb.afterSync;
      pawlorWeb.afterSync = [];
      // A copy reads the files after IndexedDB answers: a file that SQLite removed in
      // between (a journal) fails that copy only. One retry tells that from a refusal.
      var attempt = function (retried) {
        // The files copied are at least as new as the journal's generation now.
        var generation = pawlorWeb.journal.generation;
        FS.syncfs(false, function (err) {
          if (err && !retried) { attempt(true); return; }
          pawlorWeb.syncing = false;
          if (!err) pawlorWeb.journal.reached(generation);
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
      pawlorWeb.guardReconcile();
      FS.mkdirTree(dir);
      FS.mount(IDBFS, {}, dir);
    } catch (e) {
      pawlorWeb.journal.pending = pawlorWeb.journal.open();
      done(false, 'cannot mount ' + dir + ': ' + e);
      return;
    }
    // The store opens only once the kept files are in place.
    FS.syncfs(true, function (err) {
      pawlorWeb.journal.pending = pawlorWeb.journal.open();
      done(!err, err ? String(err.message || err) : '');
    });
  },

  pawlor_web_journal_write__deps: ['$pawlorWeb'],
  pawlor_web_journal_write: function (textPtr) { pawlorWeb.journal.write(UTF8ToString(textPtr)); },

  // The journal to put back, as a malloc'ed UTF-8 text the caller frees; 0 when none.
  pawlor_web_journal_take__deps: ['$pawlorWeb'],
  pawlor_web_journal_take: function () {
    var text = pawlorWeb.journal.pending;
    pawlorWeb.journal.pending = null;
    return text === null ? 0 : allocateUTF8(text);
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
