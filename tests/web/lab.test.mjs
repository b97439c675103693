// SPDX-License-Identifier: MIT
// The lab sheet in the page: measurements typed and pasted into the table, the marks on the
// board, the table's CSV file as the native build writes it, a teacher's layout with its task
// opened and saved back byte for byte, and the printed sheet at the board's true size.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {test} from 'node:test';
import {boardPixels, download, idle, launch, openBox, openLayout, openPage} from './browser.mjs';
import {NATIVE, temporaryFolder} from './desktop.mjs';

async function chord(page, ...keys) {
  for (const key of keys.slice(0, -1)) await page.keyboard.down(key);
  await page.keyboard.press(keys[keys.length - 1]);
  for (const key of keys.slice(0, -1).reverse()) await page.keyboard.up(key);
}

// The table as the session has it: a row a point of [typed text, problem, deviation, percent].
const sessionTable = (page) => page.evaluate(() =>
  JSON.parse(window.fieldlab.page.core.read('fl_table')).rows.map((r) => [r[2], r[3], r[4], r[5]]));
// What the rows of the table's window show in their inputs.
const shownCells = (page) => page.$$eval('#measurements .fl-measured', (inputs) => inputs.map((i) => i.value));

// A block pasted into the row of a point with Ctrl+V from the clipboard, where the test puts it.
async function paste(page, point, text) {
  if (!page.clipboardAllowed) {
    const cdp = await page.browser().target().createCDPSession();
    await cdp.send('Browser.grantPermissions', {permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite']});
    page.clipboardAllowed = true;
  }
  await page.evaluate((block) => navigator.clipboard.writeText(block), text);
  await page.focus(`#measurements .fl-measured[data-point="${point}"]`);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyV', {commands: ['Paste']});
  await page.keyboard.up('Control');
}

async function openTable(page) {
  await chord(page, 'Control', 'm');
  await page.waitForSelector('#measurements', {visible: true});
}

test('measurements typed and pasted into the table, and their undo', async (t) => {
  const browser = await launch();
  try {
    const page = await openPage(browser);
    await openTable(page);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.point), '1');
    // Enter takes the value and goes on to the next row; a text that is no number stays, marked.
    for (const text of ['5,5', '7', 'abc']) {
      await page.keyboard.type(text);
      await page.keyboard.press('Enter');
    }
    await idle(page);
    const rows = await sessionTable(page);
    assert.deepEqual(rows.slice(0, 4), [['5,5', '', '-0,50', '-2,8'], ['7', '', '-5,00', '-27,8'],
                                        ['abc', 'не число', '', ''], ['', '', '', '']]);
    assert.deepEqual(await page.$eval('#measurements .fl-measured[data-point="3"]',
                                      (i) => [i.title, i.classList.contains('fl-bad')]), ['не число', true]);
    assert.equal(await page.$eval('#measurements-summary', (s) => s.textContent),
                 await page.evaluate(() => JSON.parse(window.fieldlab.page.core.read('fl_table')).summary));
    // Typed and not yet taken: Ctrl+Z puts the row's text back first, then undoes the session's step.
    await page.keyboard.type('9');
    await chord(page, 'Control', 'z');
    assert.equal((await shownCells(page))[3], '');
    await chord(page, 'Control', 'z');
    await idle(page);
    assert.deepEqual((await shownCells(page)).slice(0, 3), ['5,5', '7', '']);

    const cases = [
      ['a column', 10, '1,5\n2,5\n3,5\n', {10: '1,5', 11: '2,5', 12: '3,5'}],
      ['rows of tabs with CR LF', 20, '1\t2\t3\r\n4\t5\t6\r\n', {20: '1', 21: '2', 22: '3', 23: '4', 24: '5', 25: '6'}],
      ['a CR alone', 40, '8.25\r9.5', {40: '8.25', 41: '9.5'}],
    ];
    for (const [name, first, block, filled] of cases) {
      await t.test(name, async () => {
        const before = await shownCells(page);
        await paste(page, first, block);
        await idle(page);
        const expected = [...before];
        for (const [point, text] of Object.entries(filled)) expected[point - 1] = text;
        assert.deepEqual(await shownCells(page), expected);
        assert.deepEqual((await sessionTable(page)).map((r) => r[0]), expected);
      });
    }
    await t.test('a block longer than the points left: the error box, nothing changed', async () => {
      const before = await sessionTable(page);
      await paste(page, 82, '1\n2\n3\n4\n');
      const box = await openBox(page);
      assert.equal(box.title, 'ТОЭ');
      assert.match(box.text, /^Значения не вставлены: /);
      await page.keyboard.press('Enter');
      await idle(page);
      assert.deepEqual(await sessionTable(page), before);
      assert.deepEqual((await shownCells(page)).slice(81), ['', '', '']);
    });
    await t.test('a paste is one step of undo, and comes back with redo', async () => {
      await page.focus('#measurements .fl-measured[data-point="30"]');
      await chord(page, 'Control', 'z');  // the CR block at 40
      await chord(page, 'Control', 'z');  // the tabs at 20
      await idle(page);
      const cells = await shownCells(page);
      assert.deepEqual([cells[19], cells[24], cells[39], cells[9]], ['', '', '', '1,5']);
      await chord(page, 'Control', 'y');
      await idle(page);
      assert.deepEqual((await shownCells(page)).slice(19, 25), ['1', '2', '3', '4', '5', '6']);
    });
    // Esc closes the table and leaves the board as it is.
    await page.keyboard.press('Escape');
    assert.equal(await page.$eval('#measurements', (w) => getComputedStyle(w).display), 'none');
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

test('the marks on the board follow the switch; off gives back the board pixel for pixel', async () => {
  const browser = await launch();
  try {
    const page = await openPage(browser);
    const plain = await boardPixels(page);
    await openTable(page);
    await paste(page, 1, '5,5\n12\n9\n');
    await idle(page);
    // The table lies over the board: the pixels are read from the canvas, which it does not touch.
    assert.ok(plain.data.equals((await boardPixels(page)).data), 'measurements alone change no pixel');
    await page.click('#measurements-marks');
    await idle(page);
    const marked = await boardPixels(page);
    const changed = [];
    for (let i = 0; i < marked.data.length; i += 4) {
      if (marked.data.readUInt32BE(i) !== plain.data.readUInt32BE(i)) changed.push(i / 4);
    }
    assert.ok(changed.length > 50, `${changed.length} pixels changed`);
    // A mark of each grade: green at point 2 (within 2 %), orange at 1, red at 3.
    const has = (rgb) => changed.some((p) => marked.data.subarray(p * 4, p * 4 + 3).toString('hex') === rgb);
    assert.deepEqual(['00aa00', 'ff9600', 'e60000'].map(has), [true, true, true]);
    await page.click('#measurements-marks');
    await idle(page);
    assert.ok(plain.data.equals((await boardPixels(page)).data), 'the board is as before the marks');
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

// A PDF's pages and the size of its first in millimetres, as poppler reads them, and the walls of
// the vertical bar on that page rendered at 10 pixels a millimetre: where each run of the frame's
// blue starts along a row through the upper arm.
function printedSheet(pdf) {
  const folder = temporaryFolder();
  const file = join(folder, 'sheet.pdf');
  writeFileSync(file, pdf);
  const info = execFileSync('pdfinfo', [file]).toString();
  const [, pages] = /^Pages:\s+(\d+)$/m.exec(info);
  const [, widthPt, heightPt] = /^Page size:\s+([\d.]+) x ([\d.]+) pts/m.exec(info);
  const mm = (pt) => Math.round(Number(pt) / 72 * 25.4);
  execFileSync('pdftoppm', ['-r', '254', '-f', '1', '-l', '1', file, join(folder, 'page')]);
  const ppm = readFileSync(join(folder, 'page-1.ppm'));
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(ppm.subarray(0, 40).toString('latin1'));
  const width = Number(header[1]);
  const data = ppm.subarray(header[0].length);
  const blue = (i) => data[i] < 80 && data[i + 1] < 80 && data[i + 2] > 200;
  const y = 250;  // 25 mm down: 15 mm into the board, in its upper arm
  const walls = [];
  for (let x = 0; x < width; ++x) {
    const i = (y * width + x) * 3;
    if (blue(i) && !(x > 0 && blue(i - 3))) walls.push(x / 10);
  }
  return {pages: Number(pages), size: [mm(widthPt), mm(heightPt)], walls};
}

test('a teacher\'s layout: its task, the table, the CSV file, the printed sheet and the file saved back', {timeout: 120000}, async () => {
  const browser = await launch();
  const folder = temporaryFolder();
  try {
    // The file as the page writes it once measured and named, then with a teacher's heading.
    let page = await openPage(browser);
    await page.evaluate(() => {
      window.print = () => {};  // a headless print dialog never closes; the page is printed below
    });
    await openTable(page);
    // Two columns copied from a spreadsheet: point numbers counting up, and their values.
    await paste(page, 1, '1\t5,7\r\n2\t12,25\r\n');
    await idle(page);
    await paste(page, 17, '3,3');
    await idle(page);
    await chord(page, 'Control', 'p');
    assert.deepEqual(await openBox(page), {title: 'Лист измерений', text: 'Студент:', buttons: ['Печать', 'Отмена']});
    for (const text of ['Иванова Мария', 'ЭЛ-21', '7']) {
      await page.keyboard.type(text);
      await page.keyboard.press('Tab');
    }
    await page.keyboard.press('Enter');
    await page.waitForSelector('#print-page svg');
    await idle(page);
    assert.deepEqual(await page.$$eval('#print-page .fl-sheet-heading > div', (lines) => lines.map((l) => l.textContent))
      .then((lines) => lines.slice(0, 4)), ['Студент: Иванова Мария', 'Группа: ЭЛ-21', 'Вариант: 7', 'Схема: —']);
    const pdf = Buffer.from((await page.cdp.send('Page.printToPDF', {preferCSSPageSize: true})).data, 'base64');
    const sheet = printedSheet(pdf);
    assert.deepEqual([sheet.pages, sheet.size], [1, [297, 210]]);  // one A4 page across
    assert.equal(sheet.walls.length, 2, `blue runs at ${sheet.walls} mm`);
    assert.ok(Math.abs(sheet.walls[1] - sheet.walls[0] - 90) <= 0.3, `walls at ${sheet.walls} mm`);
    await chord(page, 'Control', 's');
    await openBox(page);
    await page.keyboard.press('Enter');
    const saved = (await download(page, 'схема.fieldlab')).toString();
    assert.match(saved, /\nmeasured 17 3\.3\n/);
    await page.close();

    const task = 'Задание: снять потенциалы точек 1–20\nпри fa = 18 В';
    const layout = saved.replace(/^(fieldlab-layout 1\n)/, '$1# Задание: снять потенциалы точек 1–20\n# при fa = 18 В\n\n');
    const path = join(folder, 'lab.fieldlab');
    writeFileSync(path, layout);

    page = await openPage(browser);
    assert.equal(await page.$eval('#TaskButton', (b) => b.disabled), true);
    await openLayout(page, path);
    assert.deepEqual(await openBox(page), {title: 'Задание', text: task, buttons: ['OK']});
    await page.keyboard.press('Enter');
    await idle(page);
    assert.equal(await page.$eval('#readout', (r) => r.textContent), 'задание: Задание: снять потенциалы точек 1–20');
    assert.equal(await page.$eval('#TaskButton', (b) => b.disabled), false);
    await chord(page, 'Control', 'i');
    assert.equal((await openBox(page)).text, task);
    await page.keyboard.press('Escape');
    await idle(page);

    await openTable(page);
    assert.deepEqual((await shownCells(page)).slice(0, 3), ['5,7', '12,25', '']);
    await page.click('#measurements-csv');
    assert.equal((await openBox(page)).title, 'Сохранить таблицу измерений');
    assert.equal(await page.$eval('dialog[open] .fl-input', (i) => i.value), 'lab.csv');
    await page.keyboard.press('Enter');
    const csv = await download(page, 'lab.csv');
    // The desktop's table of the same file, under a locale of the decimal comma.
    assert.deepEqual(csv, execFileSync(join(NATIVE, 'fieldlab'), ['--table', path],
                                       {env: {...process.env, LANG: 'ru_RU.UTF-8', LC_ALL: 'ru_RU.UTF-8'}}));

    // The names the file holds: printing asks nothing.
    await page.evaluate(() => {
      window.print = () => {};
    });
    await chord(page, 'Control', 'p');
    await page.waitForSelector('#print-page .fl-sheet-task');
    assert.equal(await page.$eval('#print-page .fl-sheet-task', (t) => t.textContent), task);
    assert.equal(await page.evaluate(() => window.fieldlab.idle()), true);

    await chord(page, 'Control', 's');
    await idle(page);
    assert.equal((await download(page, 'lab.fieldlab')).toString(), layout);
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});
