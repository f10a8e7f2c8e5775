// Runs inside the game's module before its code: the game's environment and its log on the console
// (web/save.js keeps the saved progress; web/index.html shows the loading bar).
var MT_SAVE_ROOT = '/persist';

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The folder where saves of the older kind were kept (web/save.js mounts it when it needs them).
  ENV.XDG_DATA_HOME = MT_SAVE_ROOT;
  // SDL reads the keyboard from the canvas only, so the page keeps its own keys.
  ENV.SDL_EMSCRIPTEN_KEYBOARD_ELEMENT = '#canvas';
  FS.mkdir(MT_SAVE_ROOT);
});

// main() runs in a task of its own, not in the one that starts the runtime (its file system, the
// constructors of the game's globals): the page's tasks stay short.
if (typeof callMain === 'function') {
  Module.noInitialRun = true;
  Module.onRuntimeInitialized = function () { setTimeout(function () { callMain(); }, 0); };
}

// The game's log arrives line by line on stderr, coloured for a terminal: errors become console errors,
// warnings console warnings, the rest plain lines. They reach the console in a task of their own, in
// order, right after the one that wrote them (the console is slow when a debugger listens).
var mtLogQueue = [];
function mtFlushLog() {
  var lines = mtLogQueue;
  mtLogQueue = [];
  lines.forEach(function (line) {
    if (/\[(error|critical)\]/.test(line)) console.error(line);
    else if (/\[warning\]/.test(line)) console.warn(line);
    else console.log(line);
  });
}
function mtLogLine(text) {
  if (!mtLogQueue.length) setTimeout(mtFlushLog, 0);
  mtLogQueue.push(text.replace(/\x1b\[[0-9;]*m/g, ''));
}
Module.print = mtLogLine;
Module.printErr = mtLogLine;
