// SPDX-License-Identifier: MIT
// An edit box's own undo and redo, as the desktop's boxes have them: a run of typing is one
// step; moving the caret, a click in the box or leaving it ends the run; a text the program
// puts into the box clears both.
'use strict';

class EditHistory {
  constructor(input, changed) {
    this.input = input;
    this.changed = changed;  // the box's text changed by an undo or a redo
    this.undos = [];
    this.redos = [];
    this.inRun = false;
    input.addEventListener('beforeinput', (event) => {
      if (event.inputType === 'historyUndo' || event.inputType === 'historyRedo') return;
      if (!this.inRun) this.undos.push(this.snapshot());
      this.inRun = true;
      this.redos = [];
    });
    const endRun = () => {
      this.inRun = false;
    };
    input.addEventListener('focus', endRun);
    input.addEventListener('blur', endRun);
    input.addEventListener('pointerdown', endRun);
    input.addEventListener('keydown', (event) => {
      if (/^(Arrow|Home|End|Page)/.test(event.key)) endRun();
    });
  }

  snapshot() {
    return {value: this.input.value, start: this.input.selectionStart, end: this.input.selectionEnd};
  }

  get canUndo() {
    return this.undos.length > 0;
  }

  get canRedo() {
    return this.redos.length > 0;
  }

  undo() {
    this.step(this.undos, this.redos);
  }

  redo() {
    this.step(this.redos, this.undos);
  }

  step(from, to) {
    if (from.length === 0) return;
    to.push(this.snapshot());
    const back = from.pop();
    this.inRun = false;
    this.input.value = back.value;
    this.input.setSelectionRange(back.start, back.end);
    this.changed();
  }

  clear() {
    this.undos = [];
    this.redos = [];
    this.inRun = false;
  }
}
