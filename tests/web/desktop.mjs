// SPDX-License-Identifier: MIT
// The desktop program and tools of a native build (scripts/test-web builds them), run for the
// page's tests to compare with.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {BUILD} from './browser.mjs';

export const NATIVE = process.env.FIELDLAB_NATIVE_BUILD || join(BUILD, 'native');
export const FIELDLAB = join(NATIVE, 'fieldlab');

export function temporaryFolder() {
  return mkdtempSync(join(tmpdir(), 'fieldlab-web-test-'));
}

// The desktop's environment: its locale's decimal separator, as the page takes the browser's.
function environment(decimal, extra = {}) {
  return {...process.env, QT_QPA_PLATFORM: 'offscreen',
          LC_ALL: decimal === ',' ? 'ru_RU.UTF-8' : 'C.UTF-8', ...extra};
}

// `fieldlab --report LAYOUT -o FILE`: the bytes of potenc.txt for that layout.
export function desktopReport(layout, decimal = ',') {
  const out = join(temporaryFolder(), 'potenc.txt');
  execFileSync(FIELDLAB, ['--report', layout, '-o', out], {env: environment(decimal), stdio: 'pipe'});
  return readFileSync(out);
}

// `fieldlab --export LAYOUT -o board.png`.
export function desktopExport(layout, decimal = ',') {
  const out = join(temporaryFolder(), 'board.png');
  execFileSync(FIELDLAB, ['--export', layout, '-o', out], {env: environment(decimal), stdio: 'pipe'});
  return readFileSync(out);
}

// The window's own export at a screen scale, and the cells of the board's texts.
export function desktopBoard(layout, scale, decimal = ',') {
  const out = join(temporaryFolder(), 'board.png');
  const cells = execFileSync(join(NATIVE, 'tests', 'web', 'desktop_board'), [layout, out],
                             {env: environment(decimal, {QT_SCALE_FACTOR: String(scale)}),
                              stdio: ['ignore', 'pipe', 'pipe']});
  return {png: readFileSync(out), cells: JSON.parse(cells.toString())};
}
