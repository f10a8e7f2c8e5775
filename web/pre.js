// Runs inside the game's module before its code: the save folder on IndexedDB, the game's log on the
// console, and the page's part of the start-up (web/index.html shows the loading bar).
var MT_SAVE_ROOT = '/persist';

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The store's default folder is $XDG_DATA_HOME/merge-tower: inside the folder IndexedDB keeps.
  ENV.XDG_DATA_HOME = MT_SAVE_ROOT;
  // SDL reads the keyboard from the canvas only, so the page keeps its own keys.
  ENV.SDL_EMSCRIPTEN_KEYBOARD_ELEMENT = '#canvas';
  FS.mkdir(MT_SAVE_ROOT);
  FS.mount(IDBFS, {}, MT_SAVE_ROOT);
  // main() waits until what IndexedDB holds is back in the folder.
  addRunDependency('mt-save-load');
  FS.syncfs(true, function (error) {
    // A browser without IndexedDB (private mode on some phones) plays on: the store then says once that
    // progress is not being kept.
    if (error) console.warn('merge_tower: saved progress could not be read from the browser: ' + error);
    removeRunDependency('mt-save-load');
  });
});

// Writing the folder back to IndexedDB. One write-back at a time; an ask during one makes one more.
var mtSave = { timer: null, running: false, again: false };
function mtWriteBackSave() {
  if (mtSave.running) { mtSave.again = true; return; }
  mtSave.running = true;
  FS.syncfs(false, function (error) {
    mtSave.running = false;
    if (error) console.warn('merge_tower: progress could not be written to the browser: ' + error);
    if (mtSave.again) { mtSave.again = false; mtWriteBackSave(); }
  });
}
// The game asks after each committed write (BrowserSave.cpp): the asks of one moment make one write-back.
Module.mtRequestSaveSync = function () {
  if (mtSave.timer !== null) return;
  mtSave.timer = setTimeout(function () { mtSave.timer = null; mtWriteBackSave(); }, 250);
};
function mtWriteBackNow() {
  if (mtSave.timer !== null) { clearTimeout(mtSave.timer); mtSave.timer = null; }
  // Never before the saved folder is back from IndexedDB: writing the empty folder would erase it.
  if (runtimeInitialized) mtWriteBackSave();
}
// A phone may end a hidden page without another word: what is saved goes to IndexedDB on the way out.
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') mtWriteBackNow();
});
window.addEventListener('pagehide', mtWriteBackNow);

// The game's log arrives line by line on stderr, coloured for a terminal: errors become console errors,
// warnings console warnings, the rest plain lines.
function mtLogLine(text) {
  var line = text.replace(/\x1b\[[0-9;]*m/g, '');
  if (/\[(error|critical)\]/.test(line)) console.error(line);
  else if (/\[warning\]/.test(line)) console.warn(line);
  else console.log(line);
}
Module.print = mtLogLine;
Module.printErr = mtLogLine;
