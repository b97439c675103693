// SPDX-License-Identifier: MIT
// The board's texts in the page's font, laid out as the desktop lays them out: the cell as wide
// as the text's advance rounded to whole pixels and as high as the font's ascent and descent,
// each rounded; the glyphs rendered at the device size and taken as solid pixels where they
// cover at least half of one.
'use strict';

class TextFace {
  constructor(metrics) {
    this.metrics = metrics.regular;
    this.measure = document.createElement('canvas').getContext('2d');
    this.scratch = document.createElement('canvas');
    this.scratchContext = this.scratch.getContext('2d', {willReadFrequently: true});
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

  // [advance, height, count, x0, y0, x1, y1, ...]: the glyphs' device pixels from the cell's
  // top-left corner.
  layOut(points, text, ratio) {
    const cell = this.cell(points, text);
    const margin = 8 * ratio;
    const width = Math.min(16384, cell.advance * ratio + 2 * margin);
    const height = cell.height * ratio + 2 * margin;
    const canvas = this.scratch;
    if (canvas.width < width) canvas.width = width;
    if (canvas.height < height) canvas.height = height;
    const ctx = this.scratchContext;
    ctx.clearRect(0, 0, width, height);
    ctx.font = `${cell.px * ratio}px ${FONT_FAMILY}`;
    ctx.fillStyle = '#000';
    ctx.textBaseline = 'alphabetic';
    ctx.fillText(text, margin, margin + cell.ascent * ratio);
    const data = ctx.getImageData(0, 0, width, height).data;
    const pixels = [];
    for (let y = 0; y < height; ++y) {
      const row = y * width * 4;
      for (let x = 0; x < width; ++x) {
        if (data[row + x * 4 + 3] >= 128) pixels.push(x - margin, y - margin);
      }
    }
    return {advance: cell.advance, height: cell.height, pixels};
  }
}
