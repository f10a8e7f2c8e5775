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
