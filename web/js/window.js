// SPDX-License-Identifier: MIT
// The desktop window's client area in the page: the board on a canvas, every control of the
// window's table at its rectangle with its caption, font, colour and place in the Tab order,
// the command panel right of the upper arm and the readout line, all scaled together to fit
// the browser's window. The board's canvas has the screen's density, in whole ratios.
'use strict';

const INPUTS = {fa1: 0, e1: 1, ed: 2};
const SWITCHES = {cct: 0, cc1: 1, ccn: 2, ccs: 3, ccm: 4, cc: 5};
const STRAIGHT_LINES = 6;
const MAX_RATIO = 4;
// Below the lower bus (its frame ends at y 371) and above Label3 (y 416), across the board.
const READOUT_LINE = {left: 8, top: 378, width: 622, height: 20};
// How long a finger stays down for the right button.
const LONG_PRESS_MS = 500;

class PageWindow {
  constructor(core, dialogs, table) {
    this.core = core;
    this.dialogs = dialogs;
    this.table = table;
    this.controls = {};
    this.histories = {};
    this.mnemonics = new Map();
    this.stale = true;
    this.scale = 1;
    this.ratio = 1;
    this.held = 0;  // the mouse buttons held on the board, as PointerEvent.buttons
    this.touch = null;
    this.commands = null;
    this.author = null;
    this.measurements = null;
    this.plainTitle = WINDOW_TITLE;
    this.started = false;  // the session begun and the first paint asked for
    document.title = this.plainTitle;
    this.build();
  }

  build() {
    const root = element('div', {id: 'window', class: 'fl-window'});
    this.root = root;
    this.board = element('canvas', {id: 'board', width: String(CLIENT_WIDTH),
                                    height: String(CLIENT_HEIGHT)});
    this.boardContext = this.board.getContext('2d', {willReadFrequently: true});
    root.append(this.board);
    // The check boxes let the controls under them show through; the window's colour lies
    // under all of them instead.
    for (const entry of this.table) {
      if (entry.kind === 'check') root.append(element('div', {class: 'fl-backdrop', style: place(entry)}));
    }
    for (const entry of this.table) root.append(this.makeControl(entry));
    this.readout = element('div', {id: 'readout', class: 'fl-readout', style: place(READOUT_LINE)});
    root.append(this.readout);
    document.body.append(root);
    this.listenToBoard();
    addEventListener('resize', () => this.fit());
    this.fit();
  }

  makeControl(entry) {
    const caption = mnemonicCaption(entry.caption);
    let node;
    let focusable = null;
    switch (entry.kind) {
      case 'label':
        node = element('div', {class: 'fl-label', text: caption.text});
        break;
      case 'edit': {
        node = element('input', {type: 'text', class: 'fl-edit', spellcheck: 'false',
                                 autocomplete: 'off'});
        focusable = node;
        const which = INPUTS[entry.name];
        const changed = () => this.core.act('fl_text_changed', null, ['number', 'string'],
                                            [which, node.value]);
        node.addEventListener('input', changed);
        this.histories[entry.name] = new EditHistory(node, changed);
        if (entry.name === 'fa1') {
          node.addEventListener('keydown', (event) => {
            if (event.key === 'Enter') this.core.act('fl_end_typing', null, [], []);
          });
          node.addEventListener('blur', () => this.core.act('fl_end_typing', null, [], []));
        }
        break;
      }
      case 'check':
      case 'radio': {
        const input = element('input', {type: entry.kind === 'check' ? 'checkbox' : 'radio'});
        if (entry.kind === 'radio') input.name = 'curve';
        node = element('label', {class: `fl-${entry.kind}`}, [input, element('span', {}, [caption.fragment])]);
        focusable = input;
        input.addEventListener('change', () => {
          if (entry.kind === 'check') {
            this.core.act('fl_switch_changed', null, ['number', 'number'],
                          [SWITCHES[entry.name], input.checked ? 1 : 0]);
          } else if (input.checked) {
            this.core.act('fl_switch_changed', null, ['number', 'number'],
                          [STRAIGHT_LINES, this.controls.rb1.checked ? 1 : 0]);
          }
        });
        this.controls[entry.name] = input;
        break;
      }
      case 'group':
        node = element('div', {class: 'fl-group'}, [
          element('div', {class: 'fl-group-frame'}),
          element('span', {class: 'fl-group-caption', text: caption.text}),
        ]);
        break;
      default: {
        // Push buttons and tool buttons.
        node = element('button', {type: 'button', class: `fl-${entry.kind}`});
        const icon = {q1: 'start', Button4: 'colours', Button2: 'clear', Button1: 'help'}[entry.name];
        if (icon) node.append(iconElement(icon, 'fl-button-icon'));
        node.append(element('span', {class: 'fl-caption'}, [caption.fragment]));
        focusable = node;
        node.addEventListener('click', () => this.buttonClicked(entry.name));
        if (caption.key) this.mnemonics.set(caption.key, node);
        break;
      }
    }
    node.id = node.id || entry.name;
    if (focusable && focusable !== node) focusable.id = entry.name + '-input';
    Object.assign(node.style, place(entry));
    node.style.fontSize = pointsToPixels(entry.points) + 'px';
    if (entry.bold) node.style.fontWeight = 'bold';
    if (entry.italic) node.style.fontStyle = 'italic';
    if (focusable) focusable.tabIndex = entry.tab > 0 ? entry.tab : -1;
    if (!this.controls[entry.name]) this.controls[entry.name] = node;
    return node;
  }

  buttonClicked(name) {
    switch (name) {
      case 'q1':
        return this.core.act('fl_start', null, [], []);
      case 'Button1':
        return this.author && this.author.show();
      case 'Button2':
        return this.core.act('fl_new', null, [], []);
      case 'Button3':
        return this.core.act('fl_report', null, [], []);
      case 'Button4':
        return this.core.act('fl_choose_colours', null, [], []);
    }
    return undefined;
  }

  // The client area scaled to fit the browser's window: by whole steps where it fits more than
  // once, so that the board's pixels stay sharp, by a fraction where it does not fit.
  fit() {
    const fits = Math.min(innerWidth / CLIENT_WIDTH, innerHeight / CLIENT_HEIGHT);
    this.scale = fits >= 1 ? Math.floor(fits) : fits;
    const left = Math.max(0, (innerWidth - CLIENT_WIDTH * this.scale) / 2);
    const top = Math.max(0, (innerHeight - CLIENT_HEIGHT * this.scale) / 2);
    this.root.style.transform = `translate(${left}px, ${top}px) scale(${this.scale})`;
    this.updateRatio();
  }

  // The device pixels a picture pixel spans: the screen's density times the scale, the next
  // whole ratio (a hair above one is that one), up to the densest the canvas draws.
  wantedRatio() {
    const density = (window.devicePixelRatio || 1) * this.scale;
    if (!(density > 1.01)) return 1;
    return Math.min(MAX_RATIO, Math.ceil(density - 0.01));
  }

  updateRatio() {
    const wanted = this.wantedRatio();
    if (!this.started || wanted === this.ratio || !this.core.idle) return;
    this.ratio = wanted;
    this.core.read('fl_set_ratio', null, ['number'], [wanted]);
    this.core.act('fl_paint', null, [], []);
  }

  showBoard(image) {
    if (this.board.width !== image.width || this.board.height !== image.height) {
      this.board.width = image.width;
      this.board.height = image.height;
    }
    this.boardContext.putImageData(image, 0, 0);
  }

  setEdit(name, text) {
    this.controls[name].value = text;
    this.histories[name].clear();
  }

  showBusText(text) {
    this.setEdit('fa1', text);
  }

  showInputs(inputs) {
    for (const name of Object.keys(INPUTS)) this.setEdit(name, inputs[name]);
    for (const name of Object.keys(SWITCHES)) this.controls[name].checked = inputs[name];
    this.controls.rb1.checked = inputs.rb1;
    this.controls.rb2.checked = !inputs.rb1;
  }

  showReadout(text) {
    this.readout.textContent = text;
    this.readout.style.color = this.core.read('fl_readout_colour');
  }

  // After each call: the title, and what undo and redo can do.
  update() {
    const state = this.core.read('fl_state', 'number');
    const name = this.core.read('fl_layout_name');
    this.modified = (state & 4) !== 0;
    document.title = name === '' ? this.plainTitle
                                 : `${baseName(name)}${this.modified ? '*' : ''} — ${this.plainTitle}`;
    this.layoutName = name;
    if (this.commands) this.commands.updateEnabled(state);
    if (this.measurements) this.measurements.changed();
    if (this.readout.textContent !== '') this.readout.style.color = this.core.read('fl_readout_colour');
    this.stale = false;
    this.updateRatio();
  }

  focusedEdit() {
    const active = document.activeElement;
    for (const name of Object.keys(INPUTS)) {
      if (this.controls[name] === active) return name;
    }
    return null;
  }

  // A window pixel of a pointer event.
  pixelOf(event) {
    const box = this.board.getBoundingClientRect();
    return {x: Math.round((event.clientX - box.left) / this.scale),
            y: Math.round((event.clientY - box.top) / this.scale)};
  }

  shiftBits(event, buttons) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
           (buttons & 1 ? 8 : 0) | (buttons & 2 ? 16 : 0) | (buttons & 4 ? 32 : 0);
  }

  // Presses and releases of each mouse button, told apart by what PointerEvent.buttons holds.
  mouseButtons(event) {
    const now = event.buttons;
    const {x, y} = this.pixelOf(event);
    for (const [bit, button] of [[1, 0], [4, 1], [2, 2]]) {
      const was = (this.held & bit) !== 0;
      const is = (now & bit) !== 0;
      if (was === is) continue;
      this.held ^= bit;
      if (is) {
        this.boardPressed();
        this.core.act('fl_press', null, ['number', 'number', 'number', 'number'],
                      [button, this.shiftBits(event, this.held), x, y]);
      } else {
        this.core.act('fl_release', null, ['number', 'number', 'number', 'number'],
                      [button, this.shiftBits(event, this.held), x, y]);
      }
    }
  }

  // A press on the board ends the selections in the edit boxes: what is copied next is the
  // picture.
  boardPressed() {
    for (const name of Object.keys(INPUTS)) {
      const input = this.controls[name];
      const end = input.selectionEnd;
      input.setSelectionRange(end, end);
    }
  }

  listenToBoard() {
    const board = this.board;
    board.addEventListener('mousedown', (event) => event.preventDefault());  // the focus stays
    board.addEventListener('contextmenu', (event) => event.preventDefault());
    board.addEventListener('pointerdown', (event) => {
      if (event.pointerType === 'touch') return this.touchDown(event);
      if (!this.core.idle) return;
      board.setPointerCapture(event.pointerId);
      this.mouseButtons(event);
    });
    board.addEventListener('pointermove', (event) => {
      if (event.pointerType === 'touch') return this.touchMove(event);
      if (!this.core.idle) return;
      if (event.buttons !== this.held) this.mouseButtons(event);
      const {x, y} = this.pixelOf(event);
      this.core.act('fl_pointer_at', null, ['number', 'number', 'number'], [1, x, y]);
    });
    board.addEventListener('pointerup', (event) => {
      if (event.pointerType === 'touch') return this.touchUp(event);
      if (!this.core.idle) {
        this.held = event.buttons;
        return;
      }
      this.mouseButtons(event);
    });
    board.addEventListener('pointercancel', () => {
      this.held = 0;
      this.touch = null;
    });
    board.addEventListener('pointerleave', (event) => {
      if (event.pointerType === 'touch') return;
      this.core.act('fl_pointer_at', null, ['number', 'number', 'number'], [0, 0, 0]);
    });
  }

  // A finger: a tap is a click of the left button, a stroke from one node to the next is a
  // stroke of it, and a long press is a click of the right button.
  touchDown(event) {
    event.preventDefault();
    if (!this.core.idle || this.touch) return;
    const at = this.pixelOf(event);
    this.touch = {id: event.pointerId, at, long: false};
    this.board.setPointerCapture(event.pointerId);
    this.touch.timer = setTimeout(() => {
      if (!this.touch) return;
      this.touch.long = true;
      this.click(2, at, at);
    }, LONG_PRESS_MS);
  }

  touchMove(event) {
    const touch = this.touch;
    if (!touch || touch.id !== event.pointerId) return;
    const at = this.pixelOf(event);
    if (Math.abs(at.x - touch.at.x) > 6 || Math.abs(at.y - touch.at.y) > 6) clearTimeout(touch.timer);
  }

  touchUp(event) {
    const touch = this.touch;
    if (!touch || touch.id !== event.pointerId) return;
    this.touch = null;
    clearTimeout(touch.timer);
    if (!touch.long) this.click(0, touch.at, this.pixelOf(event));
  }

  click(button, from, to) {
    if (!this.core.idle) return;
    const held = {0: 8, 1: 32, 2: 16}[button];
    this.boardPressed();
    this.core.act('fl_press', null, ['number', 'number', 'number', 'number'],
                  [button, held, from.x, from.y]);
    this.core.act('fl_release', null, ['number', 'number', 'number', 'number'],
                  [button, 0, to.x, to.y]);
  }
}

function place(rect) {
  return {left: rect.left + 'px', top: rect.top + 'px', width: rect.width + 'px',
          height: rect.height + 'px'};
}
