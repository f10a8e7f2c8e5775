// Measures on decoded screenshots ({ width, height, rgba }): what share of the screen has a colour.
'use strict';

// The slab colours (blue through violet to pink, the tutorial tower's pink, and the gold of the currency
// slabs), compared by chromaticity so that light and shade do not matter.
const kTowerColours = [
  [0.25, 0.45, 0.98], [0.44, 0.44, 0.97], [0.62, 0.42, 0.96], [0.81, 0.50, 0.88], [1.0, 0.58, 0.80],
  [0.93, 0.65, 0.92], [1.0, 0.85, 0.22], [0.88, 0.52, 0.10],
].map(chroma);

function chroma([r, g, b]) {
  const m = Math.max(r, g, b, 1e-6);
  return [r / m, g / m, b / m];
}

function isTowerColour(r, g, b) {
  if (Math.max(r, g, b) < 60) return false;  // too dark to tell
  const c = chroma([r, g, b]);
  return kTowerColours.some((t) => Math.abs(c[0] - t[0]) < 0.09 && Math.abs(c[1] - t[1]) < 0.09 && Math.abs(c[2] - t[2]) < 0.09);
}
const isTextWhite = (r, g, b) => r > 235 && g > 235 && b > 235;
// web/index.html's background (#1b1f2e), the colour of the loading screen.
const isPageBackground = (r, g, b) => Math.abs(r - 0x1b) < 6 && Math.abs(g - 0x1f) < 6 && Math.abs(b - 0x2e) < 6;

// Rows from `top` to `bottom`, as shares of the height.
function rows(image, { top = 0, bottom = 1 } = {}) {
  return [Math.floor(top * image.height), Math.floor(bottom * image.height)];
}

function fractionMatching(image, predicate, band) {
  const [y0, y1] = rows(image, band);
  let hits = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = 0; x < image.width; ++x) {
      const i = (y * image.width + x) * 4;
      if (predicate(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2])) ++hits;
    }
  return hits / Math.max(1, (y1 - y0) * image.width);
}

function distinctColours(image) {
  const seen = new Set();
  for (let i = 0; i < image.rgba.length; i += 4) seen.add((image.rgba[i] << 16) | (image.rgba[i + 1] << 8) | image.rgba[i + 2]);
  return seen.size;
}

// Share of pixels that differ by more than a few levels between two screenshots of one size.
function changedFraction(a, b, band) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  const [y0, y1] = rows(a, band);
  let changed = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = 0; x < a.width; ++x) {
      const i = (y * a.width + x) * 4;
      const d = Math.abs(a.rgba[i] - b.rgba[i]) + Math.abs(a.rgba[i + 1] - b.rgba[i + 1]) + Math.abs(a.rgba[i + 2] - b.rgba[i + 2]);
      if (d > 24) ++changed;
    }
  return changed / Math.max(1, (y1 - y0) * a.width);
}

// Share of a region (fractions of the picture: top, bottom, left, right) whose pixels pass `predicate` in one
// picture and not in the other: a label whose text changed shows up here, one that stayed does not.
function predicateChangedFraction(a, b, predicate, { top = 0, bottom = 1, left = 0, right = 1 } = {}) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  const [y0, y1] = rows(a, { top, bottom });
  const x0 = Math.floor(left * a.width), x1 = Math.floor(right * a.width);
  let changed = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const i = (y * a.width + x) * 4;
      const inA = predicate(a.rgba[i], a.rgba[i + 1], a.rgba[i + 2]);
      const inB = predicate(b.rgba[i], b.rgba[i + 1], b.rgba[i + 2]);
      if (inA !== inB) ++changed;
    }
  return changed / Math.max(1, (y1 - y0) * (x1 - x0));
}

module.exports = {
  isTowerColour, isTextWhite, isPageBackground, fractionMatching, distinctColours, changedFraction,
  predicateChangedFraction,
};
