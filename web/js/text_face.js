// SPDX-License-Identifier: MIT
// The board's texts in the page's font, laid out as the desktop lays them out: the cell as wide
// as the text's advance rounded to whole pixels and as high as the font's ascent and descent,
// each rounded; the glyphs rendered at the device size and taken as solid pixels where they
// cover enough of one, as the desktop draws them without antialiasing.
'use strict';

// The coverage from which a device pixel counts as ink: a little under half, so that thin
// diagonals and the stems of the smallest sizes hold together.
const INK = 100;

class TextFace {
  constructor(metrics) {
    this.metrics = metrics.regular;
    this.measure = document.createElement('canvas').getContext('2d');
    this.scratch = document.createElement('canvas');
    this.scratchContext = this.scratch.getContext('2d', {willReadFrequently: true});
    this.glyphs = new Map();  // pixel size and glyph: its pixels
  }

  // Cell metrics of a text at 1:1.
  cell(points, text) {
    const px = pointsToPixels(points);
    const m = this.metrics;
    const ascent = Math.round((px * m.ascender) / m.unitsPerEm);
    const descent = Math.round((px * m.descender) / m.unitsPerEm);
    this.measure.font = `${px}px ${FONT_FAMILY}`;
    const advance = Math.round(this.measure.measureText(text).width);
    return {px, ascent, height: ascent + descent, advance};
  }

  // The cell's advance and height, and the glyphs' device pixels from its top-left corner as
  // x, y pairs. Each glyph stands at its place in the text (kerning included), a fraction
  // of a device pixel to the side where its stems then cover whole pixels, as hinting would put
  // them: a stem astride two pixels at half coverage each would otherwise fall away.
  layOut(points, text, ratio) {
    const cell = this.cell(points, text);
    const size = cell.px * ratio;
    const baseline = cell.ascent * ratio;
    const pixels = [];
    this.measure.font = `${cell.px}px ${FONT_FAMILY}`;
    let i = 0;
    for (const glyph of text) {
      const x = Math.round(this.measure.measureText(text.slice(0, i)).width * ratio);
      i += glyph.length;
      if (glyph.trim() === '') continue;
      const mask = this.glyph(glyph, size);
      for (let k = 0; k < mask.length; k += 2) pixels.push(x + mask[k], baseline + mask[k + 1]);
    }
    return {advance: cell.advance, height: cell.height, pixels};
  }

  // The solid pixels of one glyph at a pixel size, from its origin on the baseline.
  glyph(glyph, size) {
    const key = size + ' ' + glyph;
    const known = this.glyphs.get(key);
    if (known) return known;
    const pad = Math.ceil(size / 2) + 2;
    const width = 2 * size + 2 * pad;
    const height = 2 * size + 2 * pad;
    const canvas = this.scratch;
    if (canvas.width < width) canvas.width = width;
    if (canvas.height < height) canvas.height = height;
    const ctx = this.scratchContext;
    ctx.font = `${size}px ${FONT_FAMILY}`;
    ctx.fillStyle = '#000';
    ctx.textBaseline = 'alphabetic';
    let best = null;
    for (const shift of [0, 0.125, 0.25, 0.375, 0.5, -0.375, -0.25, -0.125]) {
      ctx.clearRect(0, 0, width, height);
      ctx.fillText(glyph, pad + shift, pad + size);
      const data = ctx.getImageData(0, 0, width, height).data;
      let blur = 0;
      const mask = [];
      for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
          const a = data[(y * width + x) * 4 + 3];
          blur += Math.min(a, 255 - a);
          if (a >= INK) mask.push(x - pad, y - pad - size);
        }
      }
      if (best === null || blur < best.blur) best = {blur, mask};
    }
    this.glyphs.set(key, best.mask);
    return best.mask;
  }
}
