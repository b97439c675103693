// SPDX-License-Identifier: MIT
// The core in WebAssembly and the page's side of its calls. An action of the user is one call
// into the module; while a call waits, suspended, for the answer to one of its dialogs, the
// page makes no other call (the window's input is dropped, as a modal box keeps it from the
// desktop window) and reads what it shows from what the module told it last.
'use strict';

class Core {
  constructor(module, dialogs) {
    this.module = module;
    this.dialogs = dialogs;
    this.suspended = false;
    this.afterCall = () => {};
  }

  get idle() {
    return !this.suspended;
  }

  // An action; resolves with its result once it is done, or at once with undefined when the
  // module is busy with another.
  act(name, returns, types, args) {
    if (this.suspended) return Promise.resolve(undefined);
    const opened = this.dialogs.opened;
    let result;
    try {
      result = this.module.ccall(name, returns, types, args, {async: true});
    } catch (error) {
      console.error('fieldlab:', name, error);
      return Promise.resolve(undefined);
    }
    if (this.dialogs.opened === opened) {
      this.afterCall();
      return Promise.resolve(result);
    }
    this.suspended = true;
    return Promise.resolve(result).then((value) => {
      this.suspended = false;
      this.afterCall();
      // The boxes lay over the board: as a window shown afresh where a box was, the board is
      // repainted with the full redraw (whose failure the session reports only once).
      this.act('fl_paint', null, [], []);
      return value;
    }, (error) => {
      this.suspended = false;
      console.error('fieldlab:', name, error);
      return undefined;
    });
  }

  // A question that cannot suspend the module; only while it is idle.
  read(name, returns = 'string', types = [], args = []) {
    return this.module.ccall(name, returns, types, args);
  }

  // Bytes handed to the module in its own memory, freed after the call.
  actWithBytes(name, before, bytes) {
    const m = this.module;
    const pointer = m._malloc(Math.max(1, bytes.length));
    m.HEAPU8.set(bytes, pointer);
    return this.act(name, 'number', [...before.map(() => 'string'), 'number', 'number'],
                    [...before, pointer, bytes.length])
      .finally(() => m._free(pointer));
  }
}

// What the module calls on the page (Module.fieldlabPage).
class PageBridge {
  constructor(textFace, dialogs) {
    this.textFace = textFace;
    this.dialogs = dialogs;
    this.module = null;
    this.window = null;  // the page's window, once built
  }

  heap() {
    return this.module.HEAPU8;
  }

  showSurface(pointer, width, height) {
    const pixels = new Uint8ClampedArray(this.heap().buffer, pointer, width * height * 4);
    this.window.showBoard(new ImageData(pixels, width, height));
  }

  showText(what, text) {
    if (!this.window) return;
    if (what === 0) this.window.showBusText(text);
    else if (what === 1) this.window.showReadout(text);
    else this.window.showInputs(JSON.parse(text));
  }

  refresh() {
    if (this.window) this.window.stale = true;
  }

  layOutText(font, points, text, ratio) {
    const laid = this.textFace.layOut(points, text, ratio);
    const count = laid.pixels.length / 2;
    const m = this.module;
    const pointer = m._malloc((3 + laid.pixels.length) * 4);
    const block = new Int32Array(m.HEAPU8.buffer, pointer, 3 + laid.pixels.length);
    block[0] = laid.advance;
    block[1] = laid.height;
    block[2] = count;
    block.set(laid.pixels, 3);
    return pointer;
  }

  measureText(font, points, text) {
    return this.textFace.cell(points, text);
  }

  download(name, bytes, type) {
    downloadBlob(baseName(name), new Blob([bytes], {type}));
  }

  message(error, text) {
    return this.dialogs.message(text, error !== 0);
  }

  task(text) {
    return this.dialogs.task(text);
  }

  ask(kind, text) {
    return this.dialogs.ask(kind, text);
  }

  inputBox(caption, prompt, value) {
    return this.dialogs.inputBox(caption, prompt, value);
  }

  chooseColour(initial) {
    return this.dialogs.chooseColour(initial);
  }
}
