// SPDX-License-Identifier: MIT
// The board in the page has the desktop's pixels: for each layout, at screen scales 1 and 2,
// the page's canvas over the board's band equals the desktop's PNG export pixel for pixel
// outside the texts' cells, and each text cell lies where the desktop's does, its size within a
// pixel. The page's own PNG export holds its canvas's pixels.
import assert from 'node:assert/strict';
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {test} from 'node:test';
import {boardPixels, download, idle, launch, openBox, openLayout, openPage} from './browser.mjs';
import {desktopBoard, desktopExport, temporaryFolder} from './desktop.mjs';
import {readPng} from './png.mjs';

// The board's band of the client area.
const BAND = {x: 0, y: 100, width: 643, height: 300};

const LAYOUTS = {
  defaults: 'fieldlab-layout 1\nend\n',
  'every overlay, smoothed': [
    'fieldlab-layout 1', 'fa1 = 20', 'e1 = 0,001', 'ed = 5', 'decimal = ,',
    'cct = on', 'cc1 = on', 'ccn = on', 'ccs = on', 'ccm = on', 'cc = on', 'curve = smoothed',
    'node 5 3 7', 'node 5 4 7', 'node 6 4 7', 'node 5 16 20', 'node 5 17 20', 'node 10 10 free',
    'node 3 9 12.5', 'node 3 10 12.5', 'end', ''].join('\n'),
  'straight lines in colours of its own': [
    'fieldlab-layout 1', 'fa1 = 9', 'ed = 4', 'decimal = ,', 'cct = off', 'cc = on', 'ccn = on',
    'curve = straight', 'BackgroundColor = 255 255 220', 'GridTextColor = clBlue',
    'FrameColor = 0 128 0', 'EquipotentialColor = clRed', 'GuideColor = clFuchsia',
    'LevelColor1 = clLime', 'LevelColor2 = 0 0 0', 'node 6 2 4', 'node 6 3 4', 'node 2 12 1.5',
    'end', ''].join('\n'),
};

function inside(cells, x, y) {
  for (const [cx, cy, cw, ch] of cells) {
    // A glyph may reach a pixel past its cell.
    if (x >= cx - 1 && x < cx + cw + 1 && y >= cy - 1 && y < cy + ch + 1) return true;
  }
  return false;
}

// Pixels of the band that differ outside the cells, as "x,y page desktop" lines.
function differences(page, desktop, ratio, cells) {
  const found = [];
  for (let dy = 0; dy < BAND.height * ratio; ++dy) {
    for (let dx = 0; dx < BAND.width * ratio; ++dx) {
      const x = BAND.x + Math.floor(dx / ratio);
      const y = BAND.y + Math.floor(dy / ratio);
      if (inside(cells, x, y)) continue;
      const p = ((BAND.y * ratio + dy) * page.width + dx) * 4;
      const d = (dy * desktop.width + dx) * 4;
      if (page.data.readUInt32BE(p) !== desktop.data.readUInt32BE(d)) {
        found.push(`${dx},${dy} ${page.data.readUInt32BE(p).toString(16)} ${desktop.data.readUInt32BE(d).toString(16)}`);
      }
    }
  }
  return found;
}

for (const scale of [1, 2]) {
  test(`the board's pixels equal the desktop's export at scale ${scale}`, {timeout: 180000}, async (t) => {
    const browser = await launch({scale});
    try {
      for (const [name, text] of Object.entries(LAYOUTS)) {
        await t.test(name, async () => {
          const path = join(temporaryFolder(), 'board.fieldlab');
          writeFileSync(path, text);
          const desktop = desktopBoard(path, scale);
          const picture = readPng(desktop.png);
          assert.deepEqual([picture.width, picture.height], [BAND.width * scale, BAND.height * scale]);
          if (scale === 1) {
            // The command line's export is the window's.
            assert.deepEqual(readPng(desktopExport(path)).data, picture.data);
          }

          const page = await openPage(browser, undefined, {scale});
          await openLayout(page, path);
          await idle(page);
          const cells = await page.evaluate(() => window.fieldlab.textCells());
          const pixels = await boardPixels(page);
          assert.deepEqual([pixels.width, pixels.height], [643 * scale, 439 * scale]);

          assert.equal(cells.length, desktop.cells.length);
          const misplaced = cells.filter(([x, y, w, h], i) => {
            const [dx, dy, dw, dh] = desktop.cells[i];
            return x !== dx || y !== dy || Math.abs(w - dw) > 1 || Math.abs(h - dh) > 1;
          });
          assert.deepEqual(misplaced, []);
          const differing = differences(pixels, picture, scale, [...cells, ...desktop.cells]);
          assert.deepEqual(differing.slice(0, 8), [], `${differing.length} pixels differ`);

          if (scale === 1) {
            await page.keyboard.down('Control');
            await page.keyboard.press('e');
            await page.keyboard.up('Control');
            assert.equal((await openBox(page)).title, 'Сохранить рисунок поля');
            await page.keyboard.press('Enter');
            const exported = readPng(await download(page, 'поле.png'));
            assert.deepEqual([exported.width, exported.height], [BAND.width, BAND.height]);
            const band = Buffer.alloc(BAND.width * BAND.height * 4);
            for (let y = 0; y < BAND.height; ++y) {
              pixels.data.copy(band, y * BAND.width * 4, ((BAND.y + y) * 643) * 4,
                               ((BAND.y + y) * 643 + BAND.width) * 4);
            }
            assert.ok(exported.data.equals(band), 'the PNG export holds the canvas');
          }
          assert.deepEqual(page.errors, []);
          await page.close();
        });
      }
    } finally {
      await browser.close();
    }
  });
}
