// SPDX-License-Identifier: MIT
// The page starts: the fonts, the module, the window built from the control table, the first
// paint. Nothing is fetched: everything the page needs is inside it.
'use strict';

// The decimal separator of the browser's language, as the desktop takes the system's.
function decimalSeparator() {
  const part = new Intl.NumberFormat().formatToParts(1.5)
    .find((p) => p.type === 'decimal');
  return part && part.value === ',' ? ',' : '.';
}

async function start(data) {
  await Promise.all(['', 'bold ', 'italic '].map((style) =>
    document.fonts.load(`${style}11px ${FONT_FAMILY}`, 'АZ0')));
  const dialogs = new Dialogs();
  const bridge = new PageBridge(new TextFace(data.metrics), dialogs);
  const module = await createFieldlab({
    wasmBinary: await inflate(decodeBase64(data.wasm)),
    fieldlabPage: bridge,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  });
  bridge.module = module;
  const core = new Core(module, dialogs);
  const table = JSON.parse(core.read('fl_controls'));
  const win = new PageWindow(core, dialogs, table);
  bridge.window = win;
  win.author = new AuthorWindow(core.read('fl_version'));
  win.measurements = new MeasurementsWindow(win);
  win.commands = new Commands(win);
  core.afterCall = () => win.update();
  core.read('fl_init', null, ['number', 'number'], [decimalSeparator().charCodeAt(0), win.wantedRatio()]);
  win.ratio = core.read('fl_ratio', 'number');
  win.started = true;
  // The first edit box holds the focus at the start, its text selected.
  win.controls.fa1.focus();
  win.controls.fa1.select();
  await core.act('fl_paint', null, [], []);
  // For the benchmark: when the board was first on the screen, from the start of the page's load.
  window.fieldlab.drawnAt = performance.now();
  win.update();
  return {core, win};
}

window.fieldlab = {};
window.fieldlab.ready = start(FIELDLAB_DATA).then((page) => {
  window.fieldlab.page = page;
  // For the page's checks: the cells of the texts of a redraw of the board.
  window.fieldlab.textCells = () => JSON.parse(page.core.read('fl_text_cells'));
  window.fieldlab.idle = () => page.core.idle && !page.core.dialogs.anyOpen;
  document.documentElement.dataset.ready = 'true';
  return true;
}, (error) => {
  console.error('fieldlab: the page did not start:', error);
  throw error;
});
