// Runs inside the game's module before its code: the saved progress in the browser.
//
// - One tab plays per site: the play lock (Web Locks). A tab that finds it held waits and offers to
//   play here; taking over ends the saving in the other tab at once, which stops and says so.
// - The values live in IndexedDB ("merge-tower", store "values": a number for an integer, a string for
//   a text). They are read before main; each commit of the game (BrowserSave.cpp) is written at once as
//   one transaction of just its keys, committed at once. A tab that takes the save over marks the tab it
//   took it from, and every write fails in the browser itself on that mark (see revokedMark), so a tab
//   that was taken over cannot write a moment late.
// - When the storage goes away under a running tab (the site's data cleared), the tab says so once,
//   plays on with what it holds, and writes all of it again as soon as storage is back.
var mtSave = (function () {
  'use strict';
  var kDatabase = 'merge-tower', kValues = 'values', kMeta = 'meta', kLock = 'merge-tower-play';
  var kTakeOver = 'merge-tower-take-over';  // set in this tab's session before it reloads to play here
  var kRetryMs = 2000;
  var token = Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);
  var db = null;
  var values = {};      // every value this tab plays on: as loaded, plus each commit of the game
  var state = 'starting';  // 'playing', 'lost' (storage gone: writing again when it is back), 'replaced'
  var loaded = false;   // the saved values were read: only then may this tab write over them
  var retryTimer = null;
  var panel = null, notice = null;

  // ---- what the player is told
  function element(tag, style, text) {
    var e = document.createElement(tag);
    e.style.cssText = style;
    if (text) e.textContent = text;
    return e;
  }
  function showPanel(text, onPlayHere) {
    if (!panel) {
      panel = element('div', 'position:fixed;inset:0;z-index:20;display:flex;flex-direction:column;align-items:center;' +
        'justify-content:center;gap:18px;padding:24px;box-sizing:border-box;background:rgba(27,31,46,.94);' +
        'color:#e9ecf5;font:600 17px/1.35 system-ui,sans-serif;text-align:center');
      panel.id = 'mt-save-panel';
      panel.setAttribute('role', 'dialog');
      panel.setAttribute('aria-modal', 'true');
      document.body.appendChild(panel);
    }
    panel.textContent = '';
    panel.appendChild(element('p', 'margin:0;max-width:320px', text));
    var button = element('button', 'font:700 17px system-ui,sans-serif;padding:12px 28px;border:0;border-radius:22px;' +
      'background:#f5b83d;color:#1b1f2e;touch-action:manipulation', 'Play here');
    button.id = 'mt-play-here';
    button.addEventListener('click', function () { button.disabled = true; onPlayHere(); });
    panel.appendChild(button);
    panel.style.display = 'flex';
  }
  function hidePanel() { if (panel) panel.style.display = 'none'; }
  function showNotice(text, forMs) {
    if (!notice) {
      notice = element('div', 'position:fixed;left:50%;transform:translateX(-50%);z-index:15;' +
        'top:calc(env(safe-area-inset-top, 0px) + 100px);width:min(86vw,340px);box-sizing:border-box;padding:10px 14px;' +
        'border-radius:12px;background:rgba(20,23,35,.9);color:#e9ecf5;font:600 14px/1.3 system-ui,sans-serif;' +
        'text-align:center;pointer-events:none');
      notice.id = 'mt-save-notice';
      notice.setAttribute('role', 'status');
      document.body.appendChild(notice);
    }
    notice.textContent = text;
    notice.style.display = 'block';
    clearTimeout(notice.timer);
    notice.timer = setTimeout(function () { notice.style.display = 'none'; }, forMs);
  }

  // ---- IndexedDB
  function open(onOpen, onFail, version) {
    var request;
    try {
      request = version ? indexedDB.open(kDatabase, version) : indexedDB.open(kDatabase);
    } catch (error) {
      onFail(error);
      return;
    }
    request.onupgradeneeded = function () {
      var created = request.result;
      if (!created.objectStoreNames.contains(kValues)) created.createObjectStore(kValues);
      if (!created.objectStoreNames.contains(kMeta)) created.createObjectStore(kMeta);
    };
    request.onsuccess = function () {
      var opened = request.result;
      if (!opened.objectStoreNames.contains(kValues) || !opened.objectStoreNames.contains(kMeta)) {
        // A database of our name without our stores (made by hand, or half made): one version up adds them.
        var next = opened.version + 1;
        opened.close();
        if (version) onFail(new Error('the save\'s stores could not be made'));
        else open(onOpen, onFail, next);
        return;
      }
      // The site's data cleared, or the database deleted elsewhere: this connection is done.
      opened.onclose = function () { if (db === opened) storageLost('the browser closed the save'); };
      opened.onversionchange = function () { opened.close(); if (db === opened) storageLost('the save was removed'); };
      onOpen(opened);
    };
    request.onerror = function () { onFail(request.error); };
    request.onblocked = function () { onFail(new Error('opening the save is blocked')); };
  }
  function transaction(on) {
    // Strict: the browser reports the write done only once it is on the disk.
    return on.transaction([kValues, kMeta], 'readwrite', { durability: 'strict' });
  }

  // The mark a tab that takes the save over leaves for the tab it took it from. Each write of a tab
  // first adds its own mark and removes it again: if the mark is there, the add fails, and the browser
  // aborts the whole transaction by itself. So the check needs no answer from the browser before the
  // write is committed, and a tab taken over cannot write a value more, even a moment late.
  function revokedMark(owner) { return 'revoked:' + owner; }
  var kMarkKeptMs = 7 * 24 * 3600 * 1000;

  // Claims the save for this tab and reads every value, in one transaction.
  function claimAndRead(on, done, fail) {
    var tx;
    try { tx = transaction(on); } catch (error) { fail(error); return; }
    var read = {};
    var meta = tx.objectStore(kMeta);
    var owner = meta.get('owner');
    owner.onsuccess = function () {
      if (owner.result !== undefined && owner.result !== token) meta.put(Date.now(), revokedMark(owner.result));
      meta.put(token, 'owner');
      // Marks of take-overs long past are for tabs long gone.
      var marks = meta.openCursor();
      marks.onsuccess = function () {
        var at = marks.result;
        if (!at) return;
        if (/^revoked:/.test(at.key) && Date.now() - at.value > kMarkKeptMs) at.delete();
        at.continue();
      };
    };
    var cursor = tx.objectStore(kValues).openCursor();
    cursor.onsuccess = function () {
      var at = cursor.result;
      if (at) { read[at.key] = at.value; at.continue(); }
    };
    tx.oncomplete = function () { done(read); };
    tx.onabort = function () { fail(tx.error); };
  }

  // Writes `changes` (key -> value, null removes) as one transaction, or, with `whole`, replaces the
  // whole save with them. Every request is made at once and the transaction committed at once, so it
  // is in the browser's hands within the same moment.
  function write(changes, whole) {
    var tx;
    try { tx = transaction(db); } catch (error) { storageLost(error); return false; }
    var store = tx.objectStore(kValues), meta = tx.objectStore(kMeta);
    var fenced = false;
    var mark = meta.add(Date.now(), revokedMark(token));
    mark.onerror = function () { fenced = mark.error && mark.error.name === 'ConstraintError'; };
    meta.delete(revokedMark(token));
    if (whole) { store.clear(); meta.put(token, 'owner'); }
    Object.keys(changes).forEach(function (key) {
      if (changes[key] === null) store.delete(key);
      else store.put(changes[key], key);
    });
    if (tx.commit) tx.commit();
    tx.oncomplete = function () { if (whole) storageBack(); };
    tx.onabort = function () {
      if (fenced) replaced();
      else storageLost(tx.error);
    };
    return true;
  }

  // ---- storage taken away and given back
  function storageLost(why) {
    if (state === 'replaced') return;
    if (db) { var was = db; db = null; try { was.close(); } catch (_) { /* closed already */ } }
    if (state !== 'lost') {
      state = 'lost';
      console.warn('merge_tower: progress cannot be saved in the browser right now (' + why + '): it is kept in this tab');
      showNotice('Progress can\u2019t be saved right now. Play on: it will be saved when storage is back.', 6000);
    }
    if (retryTimer === null) retryTimer = setTimeout(retry, kRetryMs);
  }
  function retry() {
    retryTimer = null;
    if (state !== 'lost') return;
    open(function (opened) {
      if (loaded) {
        db = opened;
        write(values, true);
        return;
      }
      // The save could not be read when the game started: only an empty save may be written over.
      claimAndRead(opened, function (read) {
        if (Object.keys(read).length) {
          opened.close();
          showNotice('Your saved progress could not be read. Reload the page to play on with it.', 8000);
          return;  // stays lost: nothing of this run is written over the real save
        }
        loaded = true;
        db = opened;
        write(values, true);
      }, function (error) { opened.close(); storageLost(error); });
    }, function (error) { storageLost(error); });
  }
  function storageBack() {
    if (state !== 'lost') return;
    state = 'playing';
    console.log('merge_tower: progress is saved in the browser again');
    showNotice('Progress is saved again.', 2500);
  }

  // ---- one tab plays
  function replaced() {
    if (state === 'replaced') return;
    state = 'replaced';
    if (db) { try { db.close(); } catch (_) { /* closed already */ } db = null; }
    console.warn('merge_tower: the game is now played in another tab: nothing more is saved here');
    // The game stops here: a frame more would only show what is no longer saved.
    if (Module.pauseMainLoop) Module.pauseMainLoop();
    if (Module.SDL2 && Module.SDL2.audioContext) Module.SDL2.audioContext.suspend();
    showPanel('The game is now open in another tab. Nothing more is saved here.', playHereAfterReload);
  }
  function playHereAfterReload() {
    // What this tab holds is older than the other tab's save: it starts again from the save.
    try { sessionStorage.setItem(kTakeOver, '1'); } catch (_) { /* the reload then asks again */ }
    location.reload();
  }
  function takeLock(steal, onHeld) {
    if (!navigator.locks) { onHeld(); return; }  // the take-over mark alone: the newest tab wins
    navigator.locks.request(kLock, steal ? { steal: true } : { ifAvailable: true }, function (lock) {
      if (!lock) {
        console.log('merge_tower: the game is open in another tab');
        showPanel('The game is open in another tab.', function () { takeLock(true, onHeld); });
        return undefined;
      }
      onHeld();
      return new Promise(function () {});  // held as long as the page lives
    }).catch(function (error) {
      // Another tab took the lock over: this tab must not write one value more.
      if (state !== 'starting') replaced();
      else console.warn('merge_tower: the play lock was lost: ' + error);
    });
  }

  // ---- start: the lock, then the values, then (once) the older save file, then main
  function start(done) {
    var steal = false;
    try { steal = sessionStorage.getItem(kTakeOver) === '1'; sessionStorage.removeItem(kTakeOver); } catch (_) { /* none */ }
    takeLock(steal, function () {
      hidePanel();
      if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().then(function (kept) {
          if (!kept) console.log('merge_tower: the browser may clear the save under storage pressure (not persisted)');
        }, function () { /* asked; the answer changes nothing here */ });
      }
      open(function (opened) {
        claimAndRead(opened, function (read) {
          db = opened;
          values = read;
          loaded = true;
          state = 'playing';
          if (Object.keys(read).length) done();
          else mountOlderSave(done);
        }, function (error) { opened.close(); startWithoutStorage(error, done); });
      }, function (error) { startWithoutStorage(error, done); });
    });
  }
  function startWithoutStorage(error, done) {
    // A browser without IndexedDB (private mode on some phones) plays on.
    state = 'starting';
    storageLost(error);
    done();
  }
  // Saves made before this kind were a SQLite file in an IDBFS folder: BrowserSave.cpp copies it in.
  function mountOlderSave(done) {
    var has = indexedDB.databases ? indexedDB.databases() : Promise.resolve([{ name: MT_SAVE_ROOT }]);
    has.then(function (list) {
      if (!list.some(function (d) { return d.name === MT_SAVE_ROOT; })) { done(); return; }
      FS.mount(IDBFS, {}, MT_SAVE_ROOT);
      FS.syncfs(true, function (error) {
        if (error) console.warn('merge_tower: the older save could not be read: ' + error);
        done();
      });
    }, function () { done(); });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('mt-save');
    start(function () { removeRunDependency('mt-save'); });
  });

  return {
    // The saved values as this tab read them, for BrowserSave.cpp.
    snapshot: function () { return JSON.stringify(values); },
    // One commit of the game: true when it was handed to IndexedDB.
    commit: function (json) {
      if (state === 'replaced') return false;
      var changes = JSON.parse(json);
      Object.keys(changes).forEach(function (key) {
        if (changes[key] === null) delete values[key];
        else values[key] = changes[key];
      });
      if (state !== 'playing' || !db) return false;  // kept: all of it is written when storage is back
      return write(changes, false);
    },
    state: function () { return state; },
  };
})();
Module.mtSave = mtSave;
