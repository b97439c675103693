// SPDX-License-Identifier: MIT
// The page after 2,000 random events of mouse, touch-free keyboard and boxes: no error in the
// console, every box it opened can be answered, and the page ends idle and drawing.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {idle, launch, openPage} from './browser.mjs';

// A small seeded generator, so that a failing run can be repeated.
function generator(seed) {
  let s = seed >>> 0;
  return (n) => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return Math.floor((s / 2 ** 32) * n);
  };
}

const CONTROLS = ['#cc-input', '#cc1-input', '#ccm-input', '#cct-input', '#ccs-input', '#ccn-input',
                  '#rb1-input', '#rb2-input', '#q1', '#Button2', '#Button3', '#Button4', '#fa1',
                  '#e1', '#ed', '#UndoButton', '#RedoButton', '#SaveLayoutButton', '#ExportPictureButton'];
const KEYS = ['Escape', 'Enter', 'Tab', 'Backspace', 'Delete', 'ArrowLeft', 'Home', 'End', '1', '0',
              '-', ',', '.', 'e', 'x', ' '];
const TEXTS = ['', '7', '-3,5', '12.5', '1e40', 'abc', '0', '99999999999', ',', '1e-3'];

async function boxOpen(page) {
  return page.evaluate(() => document.querySelector('dialog.fl-dialog[open]') !== null);
}

async function answerBox(page, random) {
  const choice = random(4);
  if (choice === 0) {
    await page.keyboard.press('Escape');
  } else if (choice === 1) {
    await page.keyboard.press('Enter');
  } else if (choice === 2) {
    const input = await page.$('dialog.fl-dialog[open] input.fl-input');
    if (input) await page.keyboard.type(TEXTS[random(TEXTS.length)]);
    await page.keyboard.press('Enter');
  } else {
    const buttons = await page.$$('dialog.fl-dialog[open] .fl-buttons button');
    if (buttons.length > 0) await buttons[random(buttons.length)].click();
  }
}

test('2,000 random events leave the page working, with no error and no box left open', {timeout: 300000}, async () => {
  const browser = await launch();
  try {
    const page = await openPage(browser);
    // Printing would wait for a print dialog that a headless browser never closes.
    await page.evaluate(() => {
      window.print = () => {};
    });
    const random = generator(20241225);
    const node = () => ({x: 20 + 30 * (1 + random(20)) + random(9) - 4,
                         y: 400 - 30 * (1 + random(10)) + random(9) - 4});
    let boxes = 0;
    for (let event = 0; event < 2000; ++event) {
      if (await boxOpen(page)) {
        ++boxes;
        await answerBox(page, random);
        continue;
      }
      const kind = random(10);
      if (kind < 4) {
        const from = node();
        const to = random(3) === 0 ? from : {x: from.x + 30 * (random(3) - 1), y: from.y + 30 * (random(3) - 1)};
        const ctrl = random(6) === 0;
        const button = random(8) === 0 ? 'right' : random(12) === 0 ? 'middle' : 'left';
        if (ctrl) await page.keyboard.down('Control');
        await page.mouse.move(from.x, from.y);
        await page.mouse.down({button});
        await page.mouse.move(to.x, to.y);
        await page.mouse.up({button});
        if (ctrl) await page.keyboard.up('Control');
      } else if (kind < 7) {
        const selector = CONTROLS[random(CONTROLS.length)];
        await page.click(selector).catch(() => {});
      } else if (kind < 9) {
        await page.keyboard.press(KEYS[random(KEYS.length)]);
      } else {
        const keys = ['z', 'y', 'c', 'e', 's'];
        await page.keyboard.down('Control');
        if (random(4) === 0) await page.keyboard.down('Shift');
        await page.keyboard.press(keys[random(keys.length)]);
        await page.keyboard.up('Shift');
        await page.keyboard.up('Control');
      }
    }
    // Every box still open can be answered, and the page settles.
    for (let i = 0; i < 50 && await boxOpen(page); ++i) {
      await page.keyboard.press('Escape');
      await new Promise((r) => setTimeout(r, 20));
    }
    assert.equal(await boxOpen(page), false);
    await idle(page);
    // The grid is whatever the events made of it: a redraw from START still runs (its error
    // box, if the texts typed make one, answered).
    await page.click('#q1');
    if (await boxOpen(page)) await page.keyboard.press('Enter');
    await idle(page);
    assert.ok(boxes > 50, `only ${boxes} boxes were answered`);
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});
