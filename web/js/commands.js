// SPDX-License-Identifier: MIT
// The command panel right of the upper arm of the cross and the window's keys: open and save
// the layout, undo and redo, export and copy the picture, the table of measurements, the task,
// and the printed sheet. The keys work in the edit
// boxes too; there undo, redo and copy act on the box's own text first.
'use strict';

const PANEL = {left: 484, top: 94, button: 26, step: 28, margin: 3};

class Commands {
  constructor(win) {
    this.win = win;
    this.core = win.core;
    this.dialogs = win.dialogs;
    this.buttons = {};
    this.build();
    this.listenToKeys();
    this.listenToDrops();
    addEventListener('beforeunload', (event) => {
      // A layout with unsaved changes: the browser asks before the page goes.
      if (this.win.modified) {
        event.preventDefault();
        event.returnValue = '';
      }
    });
  }

  build() {
    const side = 2 * PANEL.margin + 2 * PANEL.step + PANEL.button;
    const wide = side + PANEL.step;  // a fourth column
    const panel = element('div', {id: 'CommandColumn', class: 'fl-panel',
                                  style: place({left: PANEL.left, top: PANEL.top, width: wide, height: side})});
    const add = (name, icon, tip, row, column, run) => {
      const button = element('button', {type: 'button', class: 'fl-command', id: name + 'Button',
                                        title: tip, tabindex: '-1', 'aria-label': tip,
                                        style: place({left: PANEL.margin + column * PANEL.step,
                                                      top: PANEL.margin + row * PANEL.step,
                                                      width: PANEL.button, height: PANEL.button})});
      button.append(iconElement(icon, 'fl-command-icon'));
      // The focus stays where it is, so that undo and copy see the edit box the user is in.
      button.addEventListener('mousedown', (event) => event.preventDefault());
      button.addEventListener('click', () => run());
      this.buttons[name] = button;
      panel.append(button);
    };
    add('OpenLayout', 'open', 'Открыть схему из файла (Ctrl+O)', 0, 0, () => this.open());
    add('SaveLayout', 'save', 'Сохранить схему (Ctrl+S)', 0, 1, () => this.save());
    add('SaveLayoutAs', 'saveAs', 'Сохранить схему в другой файл (Ctrl+Shift+S)', 0, 2, () => this.saveAs());
    add('Undo', 'undo', 'Отменить (Ctrl+Z)', 1, 0, () => this.undo());
    add('Redo', 'redo', 'Вернуть отменённое (Ctrl+Shift+Z, Ctrl+Y)', 1, 1, () => this.redo());
    add('ExportPicture', 'exportPicture', 'Сохранить картинку в файл PNG или SVG (Ctrl+E)', 2, 0,
        () => this.exportPicture());
    add('CopyPicture', 'copyPicture', 'Копировать картинку в буфер обмена (Ctrl+C)', 2, 1, () => this.copy());
    add('PrintPicture', 'printPicture', 'Печатать лист: поле, таблицу измерений и итог (Ctrl+P)', 2, 2,
        () => this.print());
    add('Measurements', 'measurements', 'Таблица измерений: измеренные потенциалы рядом с расчётными (Ctrl+M)',
        1, 2, () => this.win.measurements.toggle());
    add('Task', 'task', 'Задание преподавателя (Ctrl+I)', 0, 3, () => this.task());
    this.win.root.append(panel);
    this.picker = element('input', {type: 'file', accept: '.fieldlab', id: 'open-file',
                                    style: {display: 'none'}});
    this.picker.addEventListener('change', () => {
      const file = this.picker.files[0];
      this.picker.value = '';
      if (file) this.openFile(file);
    });
    document.body.append(this.picker);
  }

  // Undo and redo look usable only when they would do something.
  updateEnabled(state) {
    const edit = this.win.focusedEdit();
    const history = edit && this.win.histories[edit];
    this.buttons.Undo.disabled = !((state & 1) || (history && history.canUndo));
    this.buttons.Redo.disabled = !((state & 2) || (history && history.canRedo));
    this.buttons.Task.disabled = (state & 8) === 0;
  }

  refresh() {
    if (this.core.idle) this.win.update();
  }

  undo() {
    const edit = this.win.focusedEdit();
    const history = edit && this.win.histories[edit];
    if (history && history.canUndo &&
        !(edit === 'fa1' && this.core.read('fl_undo_puts_back_bus_text', 'number', ['string'],
                                           [this.win.controls.fa1.value]))) {
      history.undo();
      this.refresh();
      return;
    }
    this.core.act('fl_undo', null, [], []);
  }

  redo() {
    const edit = this.win.focusedEdit();
    const history = edit && this.win.histories[edit];
    if (history && history.canRedo) {
      history.redo();
      this.refresh();
      return;
    }
    this.core.act('fl_redo', null, [], []);
  }

  // The selected text of an edit box (the focused one first), else the picture.
  copy() {
    const names = Object.keys(INPUTS);
    const focused = this.win.focusedEdit();
    if (focused) names.unshift(focused);
    for (const name of names) {
      const input = this.win.controls[name];
      if (input.selectionStart !== input.selectionEnd) {
        navigator.clipboard.writeText(input.value.slice(input.selectionStart, input.selectionEnd))
          .catch((error) => console.warn('fieldlab: copy', error));
        return;
      }
    }
    this.copyPicture();
  }

  // Before the layout of a file is left: false to stay.
  async keepChanges() {
    if (!this.win.modified) return true;
    switch (await this.dialogs.askSaveChanges(this.win.layoutName)) {
      case 'save':
        return this.save();
      case 'discard':
        return true;
      default:
        return false;
    }
  }

  async open() {
    if (!this.core.idle || this.dialogs.anyOpen) return;
    if (!await this.keepChanges()) return;
    this.picker.click();
  }

  showError(message) {
    return this.core.act('fl_show_error', null, ['string'], [message]);
  }

  // A file given by the picker or dropped on the page. Its size is asked first, so that a huge
  // file is never read.
  async openFile(file, entry = null, asked = true) {
    if (!this.core.idle) return;
    if (!asked && !await this.keepChanges()) return;
    const refuse = (why) => this.showError(`Схема «${file.name}» не открыта: ${why}`);
    if (entry && !entry.isFile) return refuse('это не обычный файл');
    const limit = this.core.read('fl_max_layout_bytes', 'number');
    if (file.size > limit) return refuse(`файл больше 1 МиБ (${file.size} байт)`);
    let bytes;
    try {
      bytes = new Uint8Array(await file.slice(0, limit + 1).arrayBuffer());
    } catch (error) {
      return refuse(`файл не читается (${error.message})`);
    }
    if (bytes.length > limit) return refuse('файл больше 1 МиБ');
    return this.core.actWithBytes('fl_open_layout', [file.name], bytes);
  }

  listenToDrops() {
    addEventListener('dragover', (event) => {
      event.preventDefault();
      if (event.dataTransfer) event.dataTransfer.dropEffect = 'copy';
    });
    addEventListener('drop', (event) => {
      event.preventDefault();
      const transfer = event.dataTransfer;
      if (!transfer || !this.core.idle || this.dialogs.anyOpen) return;
      const item = [...transfer.items].find((i) => i.kind === 'file');
      const file = transfer.files[0];
      if (!file) return;
      const entry = item && item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
      this.openFile(file, entry, false);
    });
  }

  async save() {
    if (!this.core.idle) return false;
    if (!this.win.layoutName) return this.saveAs();
    return (await this.core.act('fl_save_layout', 'number', ['string'], [this.win.layoutName])) === 1;
  }

  async saveAs() {
    if (!this.core.idle || this.dialogs.anyOpen) return false;
    const name = await this.dialogs.fileName('Сохранить схему', this.win.layoutName || 'схема.fieldlab',
                                             [{caption: 'Схемы fieldlab (*.fieldlab)', suffix: 'fieldlab'}]);
    if (name === null) return false;
    return (await this.core.act('fl_save_layout', 'number', ['string'], [baseName(name)])) === 1;
  }

  // The board's band of pixels as the page shows them, at the canvas's density.
  boardCanvas() {
    const [x, y, width, height] = this.core.read('fl_board_rect').split(' ').map(Number);
    const r = this.win.board.width / CLIENT_WIDTH;
    const canvas = element('canvas', {width: String(width * r), height: String(height * r)});
    canvas.getContext('2d').putImageData(
      this.win.boardContext.getImageData(x * r, y * r, width * r, height * r), 0, 0);
    return canvas;
  }

  boardPng() {
    return new Promise((resolve) => this.boardCanvas().toBlob(resolve, 'image/png'));
  }

  // The SVG document of the board, or null after the error box said why it failed.
  async boardSvg() {
    const svg = await this.core.act('fl_board_svg', 'string', ['string'], [APPLICATION_TITLE]);
    return svg ? svg : null;
  }

  async exportPicture() {
    if (!this.core.idle || this.dialogs.anyOpen) return;
    const name = await this.dialogs.fileName('Сохранить рисунок поля', 'поле.png', [
      {caption: 'Рисунок PNG (*.png)', suffix: 'png'},
      {caption: 'Рисунок SVG (*.svg)', suffix: 'svg'},
    ]);
    if (name === null) return;
    const suffix = (/\.([^./\\]+)$/.exec(name) || ['', ''])[1].toLowerCase();
    if (suffix === 'png') {
      downloadBlob(name, await this.boardPng());
    } else if (suffix === 'svg') {
      const svg = await this.boardSvg();
      if (svg !== null) downloadBlob(name, new Blob([svg], {type: 'image/svg+xml'}));
    } else {
      this.showError(`Рисунок пишется в файл PNG или SVG: имя «${name}» должно кончаться на .png или .svg`);
    }
  }

  copyPicture() {
    try {
      const item = new ClipboardItem({'image/png': this.boardPng()});
      navigator.clipboard.write([item]).catch((error) => console.warn('fieldlab: copy', error));
    } catch (error) {
      console.warn('fieldlab: copy', error);
    }
  }

  // The teacher's task of the layout, again.
  task() {
    if (!this.core.idle || this.dialogs.anyOpen) return;
    const text = JSON.parse(this.core.read('fl_sheet')).task;
    if (text !== '') this.dialogs.task(text);
  }

  // The table of measurements as a CSV file, its name asked as the layout's is.
  async saveTable() {
    if (!this.core.idle || this.dialogs.anyOpen) return;
    const layout = this.win.layoutName ? baseName(this.win.layoutName).replace(/\.[^.]*$/, '') : '';
    const name = await this.dialogs.fileName('Сохранить таблицу измерений',
                                             (layout || 'измерения') + '.csv',
                                             [{caption: 'Таблица CSV (*.csv)', suffix: 'csv'}]);
    if (name === null) return;
    await this.core.act('fl_save_table', null, ['string'], [baseName(name)]);
  }

  // The lab sheet, through the browser's print dialog: who hands it in first, asked when the
  // layout does not name them all.
  async print() {
    if (!this.core.idle || this.dialogs.anyOpen) return;
    let sheet = JSON.parse(this.core.read('fl_sheet'));
    if (!sheet.student.trim() || !sheet.group.trim() || !sheet.variant.trim()) {
      const names = await this.dialogs.names(sheet);
      if (names === null) return;
      await this.core.act('fl_set_names', null, ['string', 'string', 'string'],
                          [names.student, names.group, names.variant]);
      sheet = JSON.parse(this.core.read('fl_sheet'));
    }
    const svg = await this.boardSvg();
    if (svg === null) return;
    const old = document.getElementById('print-page');
    if (old) old.remove();
    document.body.append(labSheet(sheet, JSON.parse(this.core.read('fl_table')), svg, new Date()));
    window.print();
  }

  listenToKeys() {
    addEventListener('keydown', (event) => {
      if (this.dialogs.anyOpen || (this.win.author && this.win.author.hasFocus())) return;
      const ctrl = event.ctrlKey || event.metaKey;
      const key = event.code;
      let run = null;
      if (ctrl && !event.altKey) {
        const shift = event.shiftKey;
        if (key === 'KeyO' && !shift) run = () => this.open();
        else if (key === 'KeyS') run = () => (shift ? this.saveAs() : this.save());
        else if (key === 'KeyZ') run = () => (shift ? this.redo() : this.undo());
        else if (key === 'KeyY' && !shift) run = () => this.redo();
        else if (key === 'KeyE' && !shift) run = () => this.exportPicture();
        else if (key === 'KeyP' && !shift) run = () => this.print();
        else if (key === 'KeyM' && !shift) run = () => this.win.measurements.toggle();
        else if (key === 'KeyI' && !shift) run = () => this.task();
        else if (key === 'KeyC' && !shift) {
          const edit = this.win.focusedEdit();
          const input = edit && this.win.controls[edit];
          // The box copies its own selection, as a box does.
          if (input && input.selectionStart !== input.selectionEnd) return;
          run = () => this.copy();
        }
      } else if (event.key === 'Tab' && !ctrl && !event.altKey) {
        // The Tab order goes round within the window, as in a window of the desktop.
        const chain = [...this.win.root.querySelectorAll('[tabindex]')]
          .filter((node) => node.tabIndex > 0)
          .sort((a, b) => a.tabIndex - b.tabIndex);
        const first = chain[0];
        const last = chain[chain.length - 1];
        const active = document.activeElement;
        if (!event.shiftKey && (active === last || !this.win.root.contains(active))) run = () => first.focus();
        else if (event.shiftKey && (active === first || !this.win.root.contains(active))) run = () => last.focus();
      } else if (event.key === 'Escape' && !ctrl && !event.altKey) {
        // "&Новый" is the window's cancel button: Esc anywhere in the window clicks it.
        run = () => this.win.controls.Button2.click();
      } else if (event.altKey && !ctrl) {
        for (const letter of keyLetters(event)) {
          const button = this.win.mnemonics.get(letter);
          if (button) {
            run = () => {
              button.focus();
              button.click();
            };
            break;
          }
        }
      }
      if (!run) return;
      event.preventDefault();
      if (event.repeat && key !== 'KeyZ' && key !== 'KeyY') return;
      run();
    });
    // The boxes' own undo from the browser's menus goes the same way as the keys.
    for (const name of Object.keys(INPUTS)) {
      this.win.controls[name].addEventListener('beforeinput', (event) => {
        if (event.inputType === 'historyUndo' || event.inputType === 'historyRedo') {
          event.preventDefault();
          if (event.inputType === 'historyUndo') this.undo();
          else this.redo();
        }
      });
      this.win.controls[name].addEventListener('focus', () => this.refresh());
      this.win.controls[name].addEventListener('input', () => this.refresh());
    }
  }
}
