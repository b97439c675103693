// SPDX-License-Identifier: MIT
// The window's controls, keys, boxes and picture commands in the page, as the desktop has them.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {boardPixels, download, idle, launch, openBox, openPage, stroke} from './browser.mjs';
import {readPng} from './png.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser.close();
});

const focused = (page) => page.evaluate(() => document.activeElement.id.replace(/-input$/, ''));

async function chord(page, ...keys) {
  for (const key of keys.slice(0, -1)) await page.keyboard.down(key);
  await page.keyboard.press(keys[keys.length - 1]);
  for (const key of keys.slice(0, -1).reverse()) await page.keyboard.up(key);
}

test('every control of the table at its rectangle with its caption, and the desktop\'s Tab order', async () => {
  const page = await openPage(browser);
  const table = await page.evaluate(() => JSON.parse(window.fieldlab.page.core.read('fl_controls')));
  assert.equal(table.length, 21);
  const placed = await page.evaluate((names) => names.map((name) => {
    const node = document.getElementById(name);
    const box = node.getBoundingClientRect();
    const root = document.getElementById('window').getBoundingClientRect();
    const caption = node.querySelector('.fl-caption, .fl-group-caption') ||
                    (node.tagName === 'LABEL' ? node.querySelector('span') : node);
    return [name, box.left - root.left, box.top - root.top, box.width, box.height,
            caption.textContent.replace(/\s+$/, '')];
  }), table.map((entry) => entry.name));
  assert.deepEqual(placed, table.map((e) => [e.name, e.left, e.top, e.width, e.height,
                                             e.caption.replace('&', '').replace(/\s+$/, '')]));

  // Tab goes round as on the desktop: the chosen radio button only, q1 and Button4 never.
  const order = [await focused(page)];
  for (let i = 0; i < 13; ++i) {
    await page.keyboard.press('Tab');
    order.push(await focused(page));
  }
  assert.deepEqual(order, ['fa1', 'e1', 'ed', 'cc', 'cc1', 'ccm', 'Button3', 'cct', 'ccs', 'rb1',
                           'ccn', 'Button2', 'Button1', 'fa1']);
  await chord(page, 'Shift', 'Tab');
  assert.equal(await focused(page), 'Button1');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the edit boxes undo their own typing first; fa1 undoes a run of typing with its reset', async () => {
  const page = await openPage(browser);
  const value = (id) => page.$eval(id, (input) => input.value);
  await page.click('#e1');
  await page.keyboard.press('End');
  await page.keyboard.type('5');
  assert.equal(await value('#e1'), '0,015');
  await chord(page, 'Control', 'z');
  assert.equal(await value('#e1'), '0,01');
  await chord(page, 'Control', 'y');
  assert.equal(await value('#e1'), '0,015');

  // An electrode, then fa1 typed anew: the reset frees it; one Ctrl+Z brings back both the text
  // and the electrode.
  await stroke(page, 110, 250, 140, 250);
  await openBox(page);
  await page.keyboard.type('7');
  await page.keyboard.press('Enter');
  await idle(page);
  await page.click('#fa1', {clickCount: 3});
  await page.keyboard.type('25');
  await idle(page);
  await chord(page, 'Control', 'z');
  await idle(page);
  assert.equal(await value('#fa1'), '18');
  await page.click('#Button3');
  await openBox(page);
  await page.keyboard.press('Enter');
  assert.match((await download(page, 'potenc.txt')).toString(), / f\(3\)= 7\.00 /);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the access keys and Esc; the author window opens once and closes', async () => {
  const page = await openPage(browser);
  await stroke(page, 110, 250, 140, 250);
  await openBox(page);
  await page.keyboard.type('7');
  await page.keyboard.press('Enter');
  await idle(page);
  const undoable = () => page.$eval('#UndoButton', (b) => !b.disabled);
  assert.equal(await undoable(), true);
  await chord(page, 'Alt', 'KeyY');  // Alt+Н: "&Новый"
  await idle(page);
  await chord(page, 'Control', 'z');
  await idle(page);
  await chord(page, 'Control', 'z');
  await idle(page);
  assert.equal(await undoable(), false);
  await chord(page, 'Control', 'Shift', 'KeyZ');
  await idle(page);
  assert.equal(await undoable(), true);

  await chord(page, 'Alt', 'KeyB');  // Alt+И: "&и   АВТОР"
  assert.equal(await page.$eval('#author', (w) => getComputedStyle(w).display), 'block');
  assert.equal(await page.$eval('#author .fl-title', (t) => t.textContent), 'АвТоР');
  assert.match(await page.$eval('#author-Label2', (l) => l.textContent), /^v \d+\.\d+$/);
  await page.click('#author .fl-close[title="Закрыть"]');
  assert.equal(await page.$eval('#author', (w) => getComputedStyle(w).display), 'none');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the colour dialogue: its question, then five colours in turn, each shown on the board', async () => {
  const page = await openPage(browser);
  await page.click('#Button4');
  assert.deepEqual(await openBox(page), {title: 'Warning', text: 'Вы точно уверены сменить цвета ???',
                                         buttons: ['Да', 'Нет']});
  await page.keyboard.press('Enter');
  const colours = ['#102030', '#ff0000', '#00aa00', '#ffffc8', '#800080'];
  const messages = [];
  for (const colour of colours) {
    messages.push((await openBox(page)).text);
    await page.keyboard.press('Enter');
    assert.equal((await openBox(page)).title, 'Выбор цвета');
    await page.click('dialog[open] .fl-html', {clickCount: 3});
    await page.keyboard.type(colour);
    await page.keyboard.press('Enter');
  }
  await idle(page);
  assert.deepEqual(messages, ['Цвет эквипотенциальных линий', 'Цвет сетки и текста', 'Цвет рамки',
                              'Цвет ФОНА!', 'Цвет направляющих']);
  // The board repainted where the boxes were: the frame and the background in their new colours.
  const pixels = await boardPixels(page);
  const at = (x, y) => pixels.data.subarray((y * 643 + x) * 4, (y * 643 + x) * 4 + 3).toString('hex');
  assert.equal(at(200, 150), '00aa00');  // the frame: the left wall of the upper arm
  assert.equal(at(225, 355), 'ffffc8');  // a cell of the lower arm
  // The chooser opens on the colour confirmed last; a cancel keeps it.
  await page.click('#Button4');
  await openBox(page);
  await page.keyboard.press('Enter');
  await openBox(page);
  await page.keyboard.press('Enter');
  await openBox(page);
  assert.equal(await page.$eval('dialog[open] .fl-html', (i) => i.value), '#800080');
  for (let i = 0; i < 5; ++i) {
    await page.keyboard.press('Escape');
    if (i < 4) {
      await openBox(page);
      await page.keyboard.press('Enter');
      await openBox(page);
    }
  }
  await idle(page);
  assert.equal(at(200, 150), '00aa00');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the picture: SVG export, the clipboard, and the printed sheet with its heading', async () => {
  const page = await openPage(browser);
  await page.evaluate(() => {
    window.print = () => {};  // a headless print dialog never closes; the page is printed below
  });
  await chord(page, 'Control', 'e');
  assert.equal((await openBox(page)).title, 'Сохранить рисунок поля');
  await page.select('dialog[open] select.fl-kind', 'Рисунок SVG (*.svg)');
  assert.equal(await page.$eval('dialog[open] .fl-input', (i) => i.value), 'поле.svg');
  await page.keyboard.press('Enter');
  const svg = (await download(page, 'поле.svg')).toString();
  assert.match(svg, /<svg [^>]*width="643" height="300" viewBox="0 100 643 300">/);
  assert.equal((svg.match(/<text /g) || []).length, (await page.evaluate(() => window.fieldlab.textCells())).length);
  assert.match(svg, /<desc>потенциал fa = 18 В, {3}точность e = 0,01, {3}кол-во линий: 5<\/desc>/);

  // Copied from the board (no text of an edit box selected): the board's PNG. (The test reads
  // the clipboard back, which a page may do only when allowed.)
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.grantPermissions', {permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite']});
  page.on('console', (m) => m.type() === 'warn' && page.errors.push(m.text()));
  await page.evaluate(() => document.getElementById('fa1').setSelectionRange(0, 0));
  await chord(page, 'Control', 'c');
  const copied = await page.evaluate(async () => {
    for (let i = 0; i < 50; ++i) {
      try {
        const [item] = await navigator.clipboard.read();
        const blob = await item.getType('image/png');
        const bytes = new Uint8Array(await blob.arrayBuffer());
        return btoa(String.fromCharCode(...bytes));
      } catch {
        await new Promise((r) => setTimeout(r, 50));
      }
    }
    return null;
  });
  assert.ok(copied, 'nothing was copied');
  const image = readPng(Buffer.from(copied, 'base64'));
  assert.deepEqual([image.width, image.height], [643, 300]);
  const board = await boardPixels(page);
  assert.ok(image.data.equals(board.data.subarray(100 * 643 * 4, 400 * 643 * 4)), 'the copy is the board');

  // The printed sheet asks who hands it in; left blank, it is printed all the same.
  await chord(page, 'Control', 'p');
  assert.equal((await openBox(page)).title, 'Лист измерений');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#print-page svg');
  const heading = await page.$$eval('#print-page .fl-sheet-heading > div', (lines) => lines.map((l) => l.textContent));
  assert.match(heading[4], /^Дата: \d\d\.\d\d\.\d{4}$/);
  assert.deepEqual(heading.slice(5), ['потенциал fa = 18 В', 'точность e = 0,01', 'кол-во линий: 5']);
  const pdf = Buffer.from((await page.cdp.send('Page.printToPDF', {})).data, 'base64');
  assert.equal(pdf.subarray(0, 5).toString(), '%PDF-');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('touch: a tap is a click of the left button, a long press the right one', async () => {
  const page = await openPage(browser);
  await page.setViewport({width: 643, height: 439, hasTouch: true, isMobile: false});
  await idle(page);
  await page.touchscreen.tap(110, 250);
  assert.equal((await openBox(page)).title, 'НУЖЕН ПОТЕНЦИАЛ ЭТОЙ ТОЧКИ!!!');
  await page.keyboard.press('Escape');
  await openBox(page);
  await page.keyboard.press('Escape');
  await idle(page);
  await page.touchscreen.touchStart(140, 220);
  await new Promise((r) => setTimeout(r, 800));
  await page.touchscreen.touchEnd();
  assert.match((await openBox(page)).text, /^потенциал точки 6 {2}равен: /);
  await page.keyboard.press('Enter');
  await idle(page);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the readout line follows the node under the mouse, in the colour of the board\'s texts', async () => {
  const page = await openPage(browser);
  const readout = () => page.$eval('#readout', (line) => [line.textContent, getComputedStyle(line).color]);
  await page.mouse.move(111, 249);
  assert.match((await readout())[0], /^точка 3: φ = \d+,\d{4} В, E ≈ \d+,\d{3} В\/мм$/);
  assert.equal((await readout())[1], 'rgb(0, 0, 0)');
  // Onto a control: the line is empty again.
  await page.mouse.move(100, 10);
  assert.deepEqual(await readout(), ['', 'rgb(0, 0, 0)']);
  // After the report the line names the file until the mouse reads a node again.
  await page.click('#Button3');
  await openBox(page);
  await page.keyboard.press('Enter');
  await idle(page);
  await download(page, 'potenc.txt');
  assert.equal((await readout())[0], 'значения записаны в файл potenc.txt');
  await page.mouse.move(141, 249);
  assert.match((await readout())[0], /^точка 5: /);
  assert.deepEqual(page.errors, []);
  await page.close();
});
