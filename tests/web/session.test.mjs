// SPDX-License-Identifier: MIT
// A student's session in the page by mouse and keyboard, and the files it leaves: potenc.txt
// has the bytes the desktop program writes for the same layout, and the layout saved from the
// page opens in the desktop program.
import assert from 'node:assert/strict';
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {test} from 'node:test';
import {download, idle, launch, openBox, openPage, stroke} from './browser.mjs';
import {desktopReport, temporaryFolder} from './desktop.mjs';

async function ctrl(page, key, shift = false) {
  await page.keyboard.down('Control');
  if (shift) await page.keyboard.down('Shift');
  await page.keyboard.press(key);
  if (shift) await page.keyboard.up('Shift');
  await page.keyboard.up('Control');
}

async function report(page) {
  await page.click('#Button3');
  const done = await openBox(page);
  assert.deepEqual(done, {title: 'ТОЭ', text: 'СДЕЛАНО!\nИщите потенциалы в файле "potenc.txt" !',
                          buttons: ['OK']});
  await page.keyboard.press('Enter');
  await idle(page);
  const bytes = await download(page, 'potenc.txt');
  await page.evaluate(() => 0);
  return bytes;
}

test('a student session: strokes, a typed potential, a bus question, switches, Esc and undo', {timeout: 120000}, async () => {
  const browser = await launch();
  try {
    const page = await openPage(browser);
    // fa1 holds the focus with its text selected: typing replaces it and resets the grid.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'fa1');
    await page.keyboard.type('20');
    await page.keyboard.press('Enter');
    await idle(page);

    // Points 3 and 5, the nodes (5, 3) and (5, 4), at 7 V.
    await stroke(page, 110, 250, 140, 250);
    assert.deepEqual(await openBox(page), {
      title: 'НУЖЕН ПОТЕНЦИАЛ ЭТОЙ ТОЧКИ!!!',
      text: 'Введите потенциал этой точки\n(если ничего не знаете -- Отмена(cancel))',
      buttons: ['OK', 'Отмена'],
    });
    await page.keyboard.type('7');
    await page.keyboard.press('Enter');
    await idle(page);
    // On from a fixed node: the electrode grows without a question.
    await stroke(page, 140, 250, 140, 220);
    await idle(page);
    // No potential typed: the bus question, answered "Да" (the upper bus) with Enter...
    await stroke(page, 500, 220, 530, 220);
    await openBox(page);
    await page.keyboard.press('Escape');
    assert.deepEqual(await openBox(page), {
      title: 'Confirm',
      text: 'если через переключатель подсоединено к:\n верхней шине - Yes(да)\n нижней шине - No(нет)',
      buttons: ['Да', 'Нет'],
    });
    await page.keyboard.press('Enter');
    await idle(page);
    // ...and "Нет" (the lower bus) with its letter.
    await stroke(page, 500, 250, 530, 250);
    await openBox(page);
    await page.click('dialog[open] .fl-buttons button:nth-child(2)');
    await openBox(page);
    await page.keyboard.press('KeyY');  // Н in the Russian layout
    await idle(page);
    // Ctrl frees the bus node (10, 10).
    await stroke(page, 320, 100, 320, 100, {ctrl: true});
    await idle(page);

    // The switches: equipotentials, smoothed, graph paper and the node values.
    for (const id of ['#cc-input', '#rb2-input', '#ccm-input', '#cc1-input']) {
      await page.click(id);
      await idle(page);
    }
    const before = await report(page);
    assert.match(before.toString(), /^ f\(1\)=/);
    assert.match(before.toString(), / f\(3\)= 7\.00 /);

    // Esc frees every node fixed by hand; Ctrl+Z brings them back.
    await page.keyboard.press('Escape');
    await idle(page);
    const wiped = await report(page);
    assert.notDeepEqual(wiped, before);
    await ctrl(page, 'z');
    await idle(page);
    const back = await report(page);
    assert.deepEqual(back, before);

    await ctrl(page, 's');
    assert.equal((await openBox(page)).title, 'Сохранить схему');
    await page.keyboard.press('Enter');
    await idle(page);
    const layout = await download(page, 'схема.fieldlab');
    assert.match(layout.toString(), /^fieldlab-layout 1\n/);
    assert.match(await page.title(), /^схема\.fieldlab — ЛАБА ПО ТОЭ/);

    const saved = join(temporaryFolder(), 'схема.fieldlab');
    writeFileSync(saved, layout);
    assert.deepEqual(desktopReport(saved), back);
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});
