#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserRenderer.h"

#include "platform/core/Log.h"
#include "platform/sdl/EdgeSmoothing.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace engine {
namespace {

// The renderer's real name, or "" when the browser hides it. The page asked for it when it made the
// context (web/index.html): asking again would wait for the GPU process.
EM_JS(char*, mt_unmasked_renderer, (), {
  var name = '';
  if (Module.mtGlTexts) {
    name = String(Module.mtGlTexts.renderer);
  } else {
    try {
      var info = GLctx.getExtension('WEBGL_debug_renderer_info');
      if (info) name = String(GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL) || '');
    } catch (e) {
    }
  }
  var size = lengthBytesUTF8(name) + 1;
  var text = _malloc(size);
  stringToUTF8(name, text, size);
  return text;
});

// Milliseconds a few full-screen passes of a small shader take on a 512x512 target (a read of one pixel
// waits for them), or -1 when the probe cannot run. GPUs take well under a millisecond a pass, CPU
// renderers several. Everything it makes is deleted and the bindings it touches are left at none.
EM_JS(double, mt_fill_probe_ms, (), {
  var gl = GLctx;
  var vs = '#version 300 es\nvoid main(){vec2 p=vec2((gl_VertexID<<1)&2,gl_VertexID&2);gl_Position=vec4(p*2.0-1.0,0,1);}';
  var fs = '#version 300 es\nprecision highp float;out vec4 c;void main(){vec2 q=gl_FragCoord.xy*0.01;' +
           'float v=0.0;for(int i=0;i<8;++i){v+=sin(q.x+float(i))*cos(q.y-float(i));}c=vec4(v,0,0,1);}';
  var made = [], program = gl.createProgram();
  [[gl.VERTEX_SHADER, vs], [gl.FRAGMENT_SHADER, fs]].forEach(function (s) {
    var shader = gl.createShader(s[0]);
    gl.shaderSource(shader, s[1]);
    gl.compileShader(shader);
    gl.attachShader(program, shader);
    made.push(shader);
  });
  gl.linkProgram(program);
  var texture = gl.createTexture(), fbo = gl.createFramebuffer(), vao = gl.createVertexArray();
  gl.bindTexture(gl.TEXTURE_2D, texture);
  gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 512, 512);
  gl.bindFramebuffer(gl.FRAMEBUFFER, fbo);
  gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
  gl.viewport(0, 0, 512, 512);
  gl.useProgram(program);
  gl.bindVertexArray(vao);
  var pixel = new Uint8Array(4), ms = -1;
  gl.drawArrays(gl.TRIANGLES, 0, 3);  // the first pass pays for compiling: not timed
  gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
  var start = performance.now();
  for (var i = 0; i < 4; ++i) gl.drawArrays(gl.TRIANGLES, 0, 3);
  gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
  if (gl.getError() === gl.NO_ERROR) ms = performance.now() - start;
  gl.bindVertexArray(null);
  gl.useProgram(null);
  gl.bindFramebuffer(gl.FRAMEBUFFER, null);
  gl.bindTexture(gl.TEXTURE_2D, null);
  gl.deleteVertexArray(vao);
  gl.deleteFramebuffer(fbo);
  gl.deleteTexture(texture);
  made.forEach(function (s) { gl.deleteShader(s); });
  gl.deleteProgram(program);
  return ms;
});

// The page's pixel ratio as the game sees it (SDL sizes the canvas by it), capped so the canvas draws at
// most `budget` pixels at its present CSS size; a resize makes SDL size the canvas again.
EM_JS(double, mt_cap_pixel_ratio, (double budget), {
  var own = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
            Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio');
  if (!own || !own.get || !own.configurable) return window.devicePixelRatio || 1;
  var real = function () { return own.get.call(window) || 1; };
  var capped = function () {
    var box = Module.canvas.getBoundingClientRect();
    var area = box.width * box.height;
    return area > 0 ? Math.min(real(), Math.max(1, Math.sqrt(budget / area))) : real();
  };
  Object.defineProperty(window, 'devicePixelRatio', { configurable: true, get: capped });
  window.dispatchEvent(new Event('resize'));
  return capped();
});

// Four passes over a quarter of a million pixels: a phone's GPU is done in about a millisecond.
constexpr double kSoftwareProbeMs = 12.0;

}  // namespace

std::string BrowserRendererText(const std::string& maskedRenderer) {
  char* unmasked = mt_unmasked_renderer();
  std::string name = unmasked ? unmasked : "";
  std::free(unmasked);
  if (!name.empty()) return name;
  const double ms = mt_fill_probe_ms();
  if (ms >= kSoftwareProbeMs)
    return "software rasterizer (timing probe " + std::to_string(int(ms)) + " ms; " + maskedRenderer + ")";
  return maskedRenderer;
}

double LimitCanvasPixels(double pixels) { return mt_cap_pixel_ratio(pixels); }

std::string ExamineBrowserRenderer(const std::string& maskedRenderer) {
  std::string renderer = BrowserRendererText(maskedRenderer);
  if (IsSoftwareRenderer(renderer)) {
    constexpr double kSoftwarePixels = 1.05e6;  // a 360x640 phone at 2 stays whole
    LOG_INFO("window: {} draws on the CPU; the canvas draws at most {:.1f} M pixels (pixel ratio {:.2f})",
             renderer, kSoftwarePixels / 1e6, LimitCanvasPixels(kSoftwarePixels));
  }
  return renderer;
}

}  // namespace engine
#endif
