// SPDX-License-Identifier: MIT
// The web page's figures, printed: its size, how soon the board is drawn after opening the file
// from disk, and how long a redraw takes in the page. Not a test: run it on a quiet machine.
//   node tests/web/bench.mjs        (after scripts/web; scripts/web --bench runs both)
import {statSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {PAGE, PAGE_URL, idle, launch, openLayout, openPage} from './browser.mjs';
import {temporaryFolder} from './desktop.mjs';

const EVERY_OVERLAY = [
  'fieldlab-layout 1', 'fa1 = 20', 'e1 = 0,001', 'ed = 5', 'decimal = ,', 'cct = on', 'cc1 = on',
  'ccn = on', 'ccs = on', 'ccm = on', 'cc = on', 'curve = smoothed', 'node 5 3 7', 'node 5 4 7',
  'node 6 4 7', 'node 5 16 20', 'node 5 17 20', 'node 10 10 free', 'node 3 9 12.5',
  'node 3 10 12.5', 'end', ''].join('\n');

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => value.toFixed(value < 10 ? 2 : 1) + ' ms';

const browser = await launch();
try {
  console.log(`fieldlab.html                              ${(statSync(PAGE).size / 1024).toFixed(1)} KiB`);

  const drawn = [];
  for (let run = 0; run < 10; ++run) {
    const page = await openPage(browser, PAGE_URL);
    drawn.push(await page.evaluate(() => window.fieldlab.drawnAt));
    await page.close();
  }
  console.log(`board drawn after opening from file://    ${ms(median(drawn))} (median of ${drawn.length}, from the start of the load)`);

  const path = join(temporaryFolder(), 'every-overlay.fieldlab');
  writeFileSync(path, EVERY_OVERLAY);
  const page = await openPage(browser, PAGE_URL);
  await openLayout(page, path);
  await idle(page);
  const times = await page.evaluate(() => {
    const core = window.fieldlab.page.core;
    const once = (name, types = [], args = []) => {
      const start = performance.now();
      core.read(name, null, types, args);
      return performance.now() - start;
    };
    const redraws = [];
    for (let i = 0; i < 50; ++i) redraws.push(once('fl_start'));
    // The clock ticks too coarsely for one move: the time of 1,000 onto other nodes.
    const started = performance.now();
    for (let i = 0; i < 1000; ++i) {
      core.read('fl_pointer_at', null, ['number', 'number', 'number'], [1, 200 + 30 * (i % 10), 130 + 30 * (i % 8)]);
    }
    const moves = (performance.now() - started) / 1000;
    // Another accuracy: the values on the board are texts the canvas has not laid out yet.
    core.read('fl_text_changed', null, ['number', 'string'], [1, '0,0001']);
    const fresh = once('fl_start');
    return {redraws, moves, fresh};
  });
  console.log(`redraw, every overlay, smoothed lines      ${ms(median(times.redraws))} (median of ${times.redraws.length}: solve, draw, putImageData)`);
  console.log(`the same with every value a new text       ${ms(times.fresh)} (once)`);
  console.log(`readout of the node under the mouse        ${ms(times.moves)} (mean of 1,000 moves)`);
} finally {
  await browser.close();
}
