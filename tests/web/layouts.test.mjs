// SPDX-License-Identifier: MIT
// Layout files between the page and the desktop: one saved by the desktop's window opens in the
// page with the same report, and files that are no layouts are refused with the desktop's
// words, dropped on the page or picked, after which the page goes on working.
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import {closeSync, openSync, readFileSync, writeFileSync, ftruncateSync} from 'node:fs';
import {join} from 'node:path';
import {test} from 'node:test';
import {ROOT, download, idle, launch, openBox, openLayout, openPage} from './browser.mjs';
import {FIELDLAB, temporaryFolder} from './desktop.mjs';

async function pageReport(page) {
  await page.click('#Button3');
  await openBox(page);
  await page.keyboard.press('Enter');
  await idle(page);
  return download(page, 'potenc.txt');
}

// What the desktop says of a file it will not open: its message, as the error box shows it.
function desktopRefusal(path) {
  const run = spawnSync(FIELDLAB, ['--report', path, '-o', join(temporaryFolder(), 'potenc.txt')],
                        {env: {...process.env, QT_QPA_PLATFORM: 'offscreen', LC_ALL: 'ru_RU.UTF-8'}});
  assert.equal(run.status, 1);
  const line = run.stderr.toString().split('\n').find((l) => l.startsWith('fieldlab: '));
  return line.slice('fieldlab: '.length);
}

// A real drop of a file on the board, as the browser delivers one from the desktop.
async function dropFile(page, path) {
  const data = {items: [], files: [path], dragOperationsMask: 1};
  for (const type of ['dragEnter', 'dragOver', 'drop']) {
    await page.cdp.send('Input.dispatchDragEvent', {type, x: 320, y: 250, data});
  }
}

test('a layout saved by the desktop window opens in the page with the same report', {timeout: 120000}, async () => {
  const folder = temporaryFolder();
  execFileSync(join(ROOT, 'tests', 'web', 'desktop_layout.sh'), [FIELDLAB, folder], {stdio: 'pipe'});
  const browser = await launch();
  try {
    const page = await openPage(browser);
    await openLayout(page, join(folder, 'lab.fieldlab'));
    await idle(page);
    assert.match(await page.title(), /^lab\.fieldlab — ЛАБА ПО ТОЭ/);
    assert.equal(await page.$eval('#cc-input', (box) => box.checked), true);
    assert.deepEqual(await pageReport(page), readFileSync(join(folder, 'potenc.txt')));
    // The same file dropped on the page: nothing changed, so nothing is asked.
    await dropFile(page, join(folder, 'lab.fieldlab'));
    await idle(page);
    assert.deepEqual(await pageReport(page), readFileSync(join(folder, 'potenc.txt')));
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

test('files that are no layouts are refused with the desktop\'s words', {timeout: 120000}, async (t) => {
  const folder = temporaryFolder();
  const image = join(folder, 'board.png');
  writeFileSync(image, readFileSync(join(ROOT, 'packaging', 'fieldlab.svg')).subarray(0, 2000));
  const cut = join(folder, 'cut.fieldlab');
  writeFileSync(cut, 'fieldlab-layout 1\nfa1 = 20\n');
  const huge = join(folder, 'junk.fieldlab');
  const fd = openSync(huge, 'w');
  ftruncateSync(fd, 100 * 1024 * 1024);
  closeSync(fd);
  const wrong = join(folder, 'wrong.fieldlab');
  writeFileSync(wrong, 'fieldlab-layout 1\nnode 5 3 seven\nend\n');

  const browser = await launch();
  try {
    const page = await openPage(browser);
    for (const [name, path, how] of [['an image, dropped', image, 'drop'],
                                     ['a cut-off layout, picked', cut, 'pick'],
                                     ['100 MB of nothing, dropped', huge, 'drop'],
                                     ['a bad node value, picked', wrong, 'pick']]) {
      await t.test(name, async () => {
        if (how === 'drop') await dropFile(page, path);
        else await openLayout(page, path);
        const box = await openBox(page);
        assert.deepEqual(box, {title: 'ТОЭ', text: desktopRefusal(path), buttons: ['OK']});
        await page.keyboard.press('Enter');
        await idle(page);
        assert.equal(await page.title(), 'ЛАБА ПО ТОЭ: МОДЕЛИРОВАНИЕ И РАСЧЕТ ПЛОСКОПАРАЛЛЕЛЬНЫХ ПОЛЕЙ МЕТОДОМ СЕТОК');
      });
    }
    // Still the page it was: a stroke asks for its potential.
    await page.mouse.move(110, 250);
    await page.mouse.down();
    await page.mouse.move(140, 250);
    await page.mouse.up();
    assert.equal((await openBox(page)).title, 'НУЖЕН ПОТЕНЦИАЛ ЭТОЙ ТОЧКИ!!!');
    await page.keyboard.press('Escape');
    await openBox(page);
    await page.keyboard.press('Escape');
    await idle(page);
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});
