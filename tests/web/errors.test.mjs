// SPDX-License-Identifier: MIT
// Bad texts in the edit boxes give the desktop's messages: START in the page shows the error box
// with the text `fieldlab --export` gives for a layout with the same texts and switches (its
// redraw fails where the window's does), once; the page then works on.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {test} from 'node:test';
import {idle, launch, openBox, openPage} from './browser.mjs';
import {FIELDLAB, temporaryFolder} from './desktop.mjs';

// The box, its text, and whether the equipotentials are on (only they read the number of lines).
const CASES = [
  ['e1', 'abc', false],
  ['e1', ',', false],
  ['e1', '1e5000', false],
  ['e1', '-1', false],
  ['fa1', 'abc', false],
  ['ed', '2,5', true],
  ['ed', '99999999999', true],
];

function desktopMessage(box, text, levels) {
  const quoted = JSON.stringify(text);
  const path = join(temporaryFolder(), 'bad.fieldlab');
  writeFileSync(path, `fieldlab-layout 1\ndecimal = ,\ncc = ${levels ? 'on' : 'off'}\n${box} = ${quoted}\nend\n`);
  const run = spawnSync(FIELDLAB, ['--export', path, '-o', join(temporaryFolder(), 'board.png')],
                        {env: {...process.env, QT_QPA_PLATFORM: 'offscreen', LC_ALL: 'ru_RU.UTF-8'}});
  const line = run.stderr.toString().split('\n').find((l) => l.startsWith('fieldlab: '));
  return line ? line.slice('fieldlab: '.length) : null;
}

test('a bad text and START: the desktop\'s message, once', {timeout: 120000}, async (t) => {
  const browser = await launch();
  try {
    for (const [box, text, levels] of CASES) {
      await t.test(`${box} = ${text}${levels ? ', equipotentials on' : ''}`, async () => {
        const expected = desktopMessage(box, text, levels);
        assert.ok(expected, 'the desktop gives a message');
        const page = await openPage(browser);
        await page.click(`#${box}`, {clickCount: 3});
        await page.keyboard.type(text);
        await idle(page);
        if (levels) {
          // The switch redraws at once: the same box.
          await page.click('#cc-input');
          assert.deepEqual(await openBox(page), {title: 'ТОЭ', text: expected, buttons: ['OK']});
          await page.keyboard.press('Enter');
          await idle(page);
        }
        await page.click('#q1');
        assert.deepEqual(await openBox(page), {title: 'ТОЭ', text: expected, buttons: ['OK']});
        await page.keyboard.press('Enter');
        await idle(page);
        assert.equal(await page.$('dialog[open]'), null);
        assert.deepEqual(page.errors, []);
        await page.close();
      });
    }
  } finally {
    await browser.close();
  }
});
