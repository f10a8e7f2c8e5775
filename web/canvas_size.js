// Linked into the game (--js-library): the canvas's drawing buffer is sized once, at the end of the task
// that asked, and only when the size is new. Setting a canvas's width or height, even to the value it
// has, makes the browser allocate its WebGL drawing buffer again; SDL sets it twice when its window opens
// (1x1 to find whether the page's style sizes the canvas, then the size) and again at each resize event.
// The page gives the canvas its size before it makes the context, so the game's start allocates nothing.
// The page's style must size the canvas (SDL's 1x1 test reads the style's size, not the buffer's).
mergeInto(LibraryManager.library, {
  emscripten_set_canvas_element_size__deps: ['$findCanvasEventTarget'],
  emscripten_set_canvas_element_size__sig: 'iiii',
  emscripten_set_canvas_element_size: function (target, width, height) {
    var canvas = findCanvasEventTarget(target);
    if (!canvas) return {{{ cDefine('EMSCRIPTEN_RESULT_UNKNOWN_TARGET') }}};
    var asked = !canvas.mtSizeWanted;
    canvas.mtSizeWanted = [width, height];
    if (asked) {
      queueMicrotask(function () {
        var size = canvas.mtSizeWanted;
        canvas.mtSizeWanted = null;
        if (canvas.width !== size[0]) canvas.width = size[0];
        if (canvas.height !== size[1]) canvas.height = size[1];
      });
    }
    return {{{ cDefine('EMSCRIPTEN_RESULT_SUCCESS') }}};
  },
  // The size asked for, before the end of the task too.
  emscripten_get_canvas_element_size__deps: ['$findCanvasEventTarget'],
  emscripten_get_canvas_element_size__sig: 'iiii',
  emscripten_get_canvas_element_size: function (target, width, height) {
    var canvas = findCanvasEventTarget(target);
    if (!canvas) return {{{ cDefine('EMSCRIPTEN_RESULT_UNKNOWN_TARGET') }}};
    var size = canvas.mtSizeWanted || [canvas.width, canvas.height];
    {{{ makeSetValue('width', '0', 'size[0]', 'i32') }}};
    {{{ makeSetValue('height', '0', 'size[1]', 'i32') }}};
    return {{{ cDefine('EMSCRIPTEN_RESULT_SUCCESS') }}};
  }
});
