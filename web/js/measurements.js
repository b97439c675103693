// SPDX-License-Identifier: MIT
// The table of measurements: a window of its own over the page, as the desktop's is a window
// beside the main one, which stays open while the student works on the board. A value typed
// into a row goes to the session when the row is left or Enter is pressed; a block pasted from
// a spreadsheet goes to the session whole, from the row it is pasted into.
'use strict';

const TABLE_COLUMNS = ['Точка', 'Расчёт, В', 'Измерено, В', 'Отклонение, В', 'Отклонение, % fa'];
const GRADE_CLASSES = ['fl-grade-close', 'fl-grade-fair', 'fl-grade-far'];

class MeasurementsWindow {
  constructor(win) {
    this.win = win;
    this.core = win.core;
    this.node = null;
    this.cells = [];      // a row a point: its texts' cells and its input
    this.committed = [];  // what each input held when the session last gave it
    this.dirty = true;    // the session's table changed while the window was hidden
  }

  get shown() {
    return this.node !== null && this.node.style.display === 'block';
  }

  hasFocus() {
    return this.node !== null && this.node.contains(document.activeElement);
  }

  build() {
    const close = element('button', {type: 'button', class: 'fl-close', title: 'Закрыть',
                                     tabindex: '-1', text: '×', onclick: () => this.hide()});
    const bar = element('div', {class: 'fl-titlebar'}, [
      element('span', {class: 'fl-title', text: 'Измерения'}), close,
    ]);
    const head = element('tr', {}, TABLE_COLUMNS.map((caption) => element('th', {text: caption})));
    const body = element('tbody');
    for (let point = 1; point <= 84; ++point) {
      const input = element('input', {type: 'text', class: 'fl-measured', spellcheck: 'false',
                                      autocomplete: 'off', 'aria-label': `Измерено в точке ${point}, В`});
      input.dataset.point = String(point);
      const row = {point: element('td', {text: String(point)}), computed: element('td'),
                   deviation: element('td'), percent: element('td'), input};
      body.append(element('tr', {}, [row.point, row.computed, element('td', {}, [input]),
                                     row.deviation, row.percent]));
      this.cells.push(row);
      this.committed.push('');
      this.listenToCell(input, point - 1);
    }
    this.scroller = element('div', {class: 'fl-table-scroll'}, [
      element('table', {class: 'fl-table'}, [element('thead', {}, [head]), body]),
    ]);
    this.summary = element('div', {class: 'fl-table-summary', id: 'measurements-summary'});
    this.marks = element('input', {type: 'checkbox', id: 'measurements-marks'});
    this.marks.addEventListener('change', () =>
      this.core.act('fl_show_marks', null, ['number'], [this.marks.checked ? 1 : 0]));
    const save = element('button', {type: 'button', class: 'fl-button', id: 'measurements-csv',
                                    text: 'Сохранить в CSV…',
                                    onclick: () => this.win.commands.saveTable()});
    const row = element('div', {class: 'fl-table-commands'}, [
      element('label', {class: 'fl-table-marks'}, [this.marks, element('span', {text: 'показывать на поле'})]),
      save,
    ]);
    this.node = element('div', {id: 'measurements', class: 'fl-measurements', tabindex: '-1'},
                        [bar, this.scroller, this.summary, row]);
    dragByTitle(this.node, bar);
    this.listenToKeys();
    document.body.append(this.node);
  }

  // The first click opens it at the window's upper left corner, the command panel left free;
  // another click closes it.
  toggle() {
    if (this.shown) {
      this.hide();
      return;
    }
    if (!this.node) this.build();
    const root = this.win.root.getBoundingClientRect();
    this.node.style.display = 'block';
    this.node.style.left = Math.max(0, root.left + 4) + 'px';
    this.node.style.top = Math.max(0, root.top + 4) + 'px';
    this.dirty = true;
    this.refresh();
    this.cells[0].input.focus();
  }

  hide() {
    if (!this.node) return;
    const inside = this.hasFocus();
    this.node.style.display = 'none';
    if (inside) this.win.controls.fa1.focus();
  }

  // After every call into the module: the rows again when the session says they changed.
  changed() {
    if (this.core.read('fl_measurements_changed', 'number') === 1) this.dirty = true;
    if (this.dirty && this.shown) this.refresh();
  }

  refresh() {
    this.dirty = false;
    const table = JSON.parse(this.core.read('fl_table'));
    const active = document.activeElement;
    table.rows.forEach(([point, computed, text, problem, deviation, percent, grade], i) => {
      const row = this.cells[i];
      setText(row.computed, computed);
      setText(row.deviation, deviation);
      setText(row.percent, percent);
      for (const cell of [row.deviation, row.percent]) {
        GRADE_CLASSES.forEach((name, g) => cell.classList.toggle(name, g === grade));
      }
      // What the student is typing in the focused row stays until the row is left.
      const typing = row.input === active && row.input.value !== this.committed[i];
      this.committed[i] = text;
      if (!typing && row.input.value !== text) row.input.value = text;
      row.input.classList.toggle('fl-bad', problem !== '');
      if (row.input.title !== problem) row.input.title = problem;
    });
    setText(this.summary, table.summary);
    this.marks.checked = table.marks;
  }

  commit(index) {
    const input = this.cells[index].input;
    if (input.value === this.committed[index] || !this.core.idle) return Promise.resolve();
    // Taken: the refresh that follows shows the session's text of it.
    this.committed[index] = input.value;
    return this.core.act('fl_measured_typed', null, ['number', 'string'], [index + 1, input.value]);
  }

  // An undo in a row: first what was typed into it and not yet taken, then the session's step.
  undo(index) {
    const input = this.cells[index].input;
    if (input.value !== this.committed[index]) {
      input.value = this.committed[index];
      input.select();
      return;
    }
    this.core.act('fl_undo', null, [], []);
  }

  redo(index) {
    this.commit(index).then(() => this.core.act('fl_redo', null, [], []));
  }

  moveTo(index) {
    if (index < 0 || index >= this.cells.length) return;
    const input = this.cells[index].input;
    input.focus();
    input.select();
  }

  listenToCell(input, index) {
    input.addEventListener('blur', () => this.commit(index));
    input.addEventListener('beforeinput', (event) => {
      if (event.inputType === 'historyUndo' || event.inputType === 'historyRedo') {
        event.preventDefault();
        if (event.inputType === 'historyUndo') this.undo(index);
        else this.redo(index);
      }
    });
    input.addEventListener('paste', (event) => {
      const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
      // One value is typed into the row as it is; a block goes to the session whole.
      if (!/[\t\r\n]/.test(text.replace(/(\r\n|\r|\n)$/, ''))) return;
      event.preventDefault();
      input.value = this.committed[index];
      this.core.act('fl_paste_measured', 'number', ['number', 'string'], [index + 1, text]);
    });
  }

  listenToKeys() {
    this.node.addEventListener('keydown', (event) => {
      const input = event.target;
      const index = input instanceof HTMLInputElement && input.dataset.point
        ? Number(input.dataset.point) - 1 : -1;
      const ctrl = event.ctrlKey || event.metaKey;
      if (event.key === 'Escape') {
        // Esc leaves the window: the board's "Новый" is not meant.
        event.stopPropagation();
        event.preventDefault();
        if (index >= 0 && input.value !== this.committed[index]) this.undo(index);
        else this.hide();
        return;
      }
      if (event.key === 'Tab') {
        event.stopPropagation();  // from row to row, not round the main window
        return;
      }
      if (index < 0) return;
      if (ctrl && !event.altKey) {
        if (event.code === 'KeyZ' || event.code === 'KeyY') {
          event.stopPropagation();
          event.preventDefault();
          if (event.code === 'KeyZ' && !event.shiftKey) this.undo(index);
          else if (event.code === 'KeyY' || event.shiftKey) this.redo(index);
        } else if (['KeyA', 'KeyC', 'KeyV', 'KeyX'].includes(event.code)) {
          event.stopPropagation();  // the row's own text, as in any box
        }
        return;
      }
      if (event.altKey) {
        event.stopPropagation();  // the main window's access keys are not this window's
        return;
      }
      if (event.key === 'Enter' || event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        event.stopPropagation();
        const up = event.key === 'ArrowUp' || (event.key === 'Enter' && event.shiftKey);
        this.commit(index);
        this.moveTo(index + (up ? -1 : 1));
      }
    });
    // Keys typed into the rows stay out of the window's access keys.
    this.node.addEventListener('keyup', (event) => event.stopPropagation());
  }
}

function setText(node, text) {
  if (node.textContent !== text) node.textContent = text;
}
