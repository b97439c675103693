// SPDX-License-Identifier: MIT
// The program's boxes as modal HTML dialogs with the desktop's titles, texts and buttons: the
// message box, the error box, the Yes/No questions, the input box, the colour chooser and the
// page's own file questions. Enter clicks the default button (or the focused one), Esc the
// escape button; in a message box a button's underlined letter clicks it too, as on the desktop.
'use strict';

const BUTTONS = {
  ok: 'OK',
  cancel: 'Отмена',
  yes: '&Да',
  no: '&Нет',
};

class Dialogs {
  constructor() {
    this.opened = 0;  // how many have been opened, for the module's calls to see
    this.open = 0;    // how many are open now
  }

  get anyOpen() {
    return this.open > 0;
  }

  // Shows a dialog built by `fill(body, close)` and resolves with what `close` is given.
  // `buttons` are {caption, value, isDefault, isEscape}; `closeValue` is the title bar's ×.
  show({title, icon = null, text = null, buttons, closeValue, fill = null, mnemonics = false,
        className = ''}) {
    ++this.opened;
    ++this.open;
    return new Promise((resolve) => {
      const dialog = element('dialog', {class: `fl-dialog ${className}`.trim()});
      let done = false;
      const close = (value) => {
        if (done) return;
        done = true;
        --this.open;
        dialog.close();
        dialog.remove();
        resolve(value);
      };
      const bar = element('div', {class: 'fl-titlebar'}, [
        element('span', {class: 'fl-title', text: title}),
        element('button', {class: 'fl-close', type: 'button', tabindex: '-1', title: 'Закрыть',
                           text: '×', onclick: () => close(closeValue)}),
      ]);
      const body = element('div', {class: 'fl-body'});
      if (icon) body.append(iconElement(icon, 'fl-box-icon'));
      const content = element('div', {class: 'fl-content'});
      if (text !== null) content.append(element('div', {class: 'fl-text', text: boxText(text)}));
      body.append(content);
      const row = element('div', {class: 'fl-buttons'});
      const keys = new Map();
      let defaultButton = null;
      let escapeValue = closeValue;
      for (const b of buttons) {
        const caption = mnemonicCaption(b.caption);
        const button = element('button', {type: 'button', class: 'fl-button'}, [caption.fragment]);
        button.dataset.value = String(b.value);
        button.addEventListener('click', () => close(b.read ? b.read() : b.value));
        if (caption.key) keys.set(caption.key, button);
        if (b.isDefault) {
          defaultButton = button;
          button.classList.add('fl-default');
        }
        if (b.isEscape) escapeValue = b.value;
        row.append(button);
      }
      dialog.append(bar, body, row);
      let focusFirst = defaultButton;
      if (fill) focusFirst = fill(content, close, defaultButton) || focusFirst;
      dialog.addEventListener('cancel', (event) => {
        event.preventDefault();
        close(escapeValue);
      });
      dialog.addEventListener('keydown', (event) => {
        event.stopPropagation();  // the window's own keys wait until the box is answered
        if (event.key === 'Escape') {
          event.preventDefault();
          close(escapeValue);
          return;
        }
        if (event.key === 'Enter' && !event.repeat) {
          const target = event.target;
          if (target instanceof HTMLButtonElement) return;  // the focused button clicks itself
          event.preventDefault();
          if (defaultButton) defaultButton.click();
          return;
        }
        if (mnemonics && !event.ctrlKey && !event.metaKey) {
          for (const letter of keyLetters(event)) {
            if (keys.has(letter)) {
              event.preventDefault();
              keys.get(letter).click();
              return;
            }
          }
        }
      });
      // Keys typed into the box stay out of the window's shortcuts.
      dialog.addEventListener('keyup', (event) => event.stopPropagation());
      document.body.append(dialog);
      dialog.showModal();
      if (focusFirst) focusFirst.focus();
    });
  }

  // The plain message box (title "ТОЭ", OK) and the error box (the same with the error icon).
  message(text, error = false) {
    return this.show({
      title: APPLICATION_TITLE, icon: error ? 'error' : null, text,
      buttons: [{caption: BUTTONS.ok, value: 0, isDefault: true, isEscape: true}],
      closeValue: 0, mnemonics: true,
    });
  }

  // Yes/No: 0 Yes, 1 No, 2 closed by the title bar. A warning has the title "Warning" and the
  // warning icon, a confirmation "Confirm" and the question icon; Yes is the default button.
  ask(kind, text) {
    return this.show({
      title: kind === 0 ? 'Warning' : 'Confirm', icon: kind === 0 ? 'warning' : 'question', text,
      buttons: [{caption: BUTTONS.yes, value: 0, isDefault: true},
                {caption: BUTTONS.no, value: 1, isEscape: true}],
      closeValue: 2, mnemonics: true,
    });
  }

  // The teacher's task of a layout, as the file gives it.
  task(text) {
    return this.show({
      title: 'Задание', text, className: 'fl-task-box',
      buttons: [{caption: BUTTONS.ok, value: 0, isDefault: true, isEscape: true}],
      closeValue: 0,
    });
  }

  // Who hands the sheet in, before it is printed: {student, group, variant}, or null when
  // cancelled.
  names(sheet) {
    const fields = {};
    return this.show({
      title: 'Лист измерений', className: 'fl-names-box',
      buttons: [{caption: 'Печать', value: null, isDefault: true,
                 read: () => ({student: fields.student.value, group: fields.group.value,
                               variant: fields.variant.value})},
                {caption: BUTTONS.cancel, value: null, isEscape: true}],
      closeValue: null,
      fill: (content) => {
        for (const [name, caption] of [['student', 'Студент:'], ['group', 'Группа:'], ['variant', 'Вариант:']]) {
          const input = element('input', {type: 'text', class: 'fl-input', spellcheck: 'false',
                                          name, autocomplete: 'off'});
          input.value = sheet[name];
          fields[name] = input;
          content.append(element('label', {class: 'fl-prompt', text: caption}), input);
        }
        const first = ['student', 'group', 'variant'].find((name) => fields[name].value.trim() === '');
        return fields[first || 'student'];
      },
    });
  }

  // Save changes before leaving the layout? 'save', 'discard' or 'cancel'.
  askSaveChanges(name) {
    return this.show({
      title: APPLICATION_TITLE, icon: 'question',
      text: `Схема «${baseName(name)}» изменена. Сохранить изменения?`,
      buttons: [{caption: BUTTONS.yes, value: 'save', isDefault: true},
                {caption: BUTTONS.no, value: 'discard'},
                {caption: BUTTONS.cancel, value: 'cancel', isEscape: true}],
      closeValue: 'cancel', mnemonics: true,
    });
  }

  // The input box: the text typed, or the empty text when cancelled.
  inputBox(caption, prompt, value) {
    let input = null;
    return this.show({
      title: boxText(caption), className: 'fl-input-box',
      buttons: [{caption: BUTTONS.ok, value: null, isDefault: true, read: () => input.value},
                {caption: BUTTONS.cancel, value: '', isEscape: true}],
      closeValue: '',
      fill: (content) => {
        content.append(element('label', {class: 'fl-prompt', text: boxText(prompt)}));
        input = element('input', {type: 'text', class: 'fl-input', spellcheck: 'false'});
        input.value = value;
        content.append(input);
        setTimeout(() => input.select(), 0);
        return input;
      },
    });
  }

  // A file name for the page to offer as a download; null when cancelled. `kinds` are the
  // choices of type, each {caption, suffix}; the chosen one's suffix is added to a name without
  // one, and choosing another kind changes the ending of the name shown.
  fileName(title, name, kinds) {
    let input = null;
    let select = null;
    const read = () => {
      let chosen = input.value.trim();
      if (chosen === '') return null;
      const suffix = kinds[select ? select.selectedIndex : 0].suffix;
      if (!/\.[^./\\]+$/.test(chosen)) chosen += '.' + suffix;
      return chosen;
    };
    return this.show({
      title, className: 'fl-file-box',
      buttons: [{caption: 'Сохранить', value: null, isDefault: true, read},
                {caption: BUTTONS.cancel, value: null, isEscape: true}],
      closeValue: null,
      fill: (content) => {
        input = element('input', {type: 'text', class: 'fl-input', spellcheck: 'false'});
        input.value = name;
        content.append(element('label', {class: 'fl-prompt', text: 'Имя файла:'}), input);
        if (kinds.length > 1) {
          select = element('select', {class: 'fl-kind'});
          for (const kind of kinds) select.append(element('option', {text: kind.caption}));
          const current = kinds.findIndex((k) => name.toLowerCase().endsWith('.' + k.suffix));
          select.selectedIndex = Math.max(0, current);
          select.addEventListener('change', () => {
            const suffix = kinds[select.selectedIndex].suffix;
            input.value = input.value.replace(/\.[^./\\]*$/, '') + '.' + suffix;
          });
          content.append(element('label', {class: 'fl-prompt', text: 'Тип файла:'}), select);
        }
        setTimeout(() => {
          const dot = input.value.lastIndexOf('.');
          input.setSelectionRange(0, dot > 0 ? dot : input.value.length);
        }, 0);
        return input;
      },
    });
  }

  // The colour chooser, opening on `initial` (a colour with red in the lowest byte): the
  // colour chosen in that form, or -1 when cancelled.
  chooseColour(initial) {
    const hex = (c) => '#' + [c & 255, (c >> 8) & 255, (c >> 16) & 255]
      .map((v) => v.toString(16).padStart(2, '0')).join('');
    let current = initial & 0xffffff;
    const parts = {};
    let picker = null;
    let html = null;
    const show = (except) => {
      if (except !== picker) picker.value = hex(current);
      if (except !== html) html.value = hex(current);
      const channels = [current & 255, (current >> 8) & 255, (current >> 16) & 255];
      ['red', 'green', 'blue'].forEach((name, i) => {
        if (except !== parts[name]) parts[name].value = String(channels[i]);
      });
    };
    const fromHex = (text) => {
      const m = /^#?([0-9a-f]{6})$/i.exec(text.trim());
      if (!m) return null;
      const v = parseInt(m[1], 16);
      return ((v >> 16) & 255) | (v & 0xff00) | ((v & 255) << 16);
    };
    return this.show({
      title: 'Выбор цвета', className: 'fl-colour-box',
      buttons: [{caption: BUTTONS.ok, value: null, isDefault: true, read: () => current},
                {caption: BUTTONS.cancel, value: -1, isEscape: true}],
      closeValue: -1,
      fill: (content) => {
        picker = element('input', {type: 'color', class: 'fl-picker'});
        picker.addEventListener('input', () => {
          current = fromHex(picker.value);
          show(picker);
        });
        const grid = element('div', {class: 'fl-channels'});
        const labels = {red: '&Красный:', green: '&Зелёный:', blue: 'С&иний:'};
        for (const [name, caption] of Object.entries(labels)) {
          const field = element('input', {type: 'number', min: '0', max: '255', step: '1',
                                          class: 'fl-channel', name});
          field.addEventListener('input', () => {
            const v = Math.max(0, Math.min(255, Math.trunc(Number(field.value)) || 0));
            const shift = {red: 0, green: 8, blue: 16}[name];
            current = (current & ~(255 << shift)) | (v << shift);
            show(field);
          });
          parts[name] = field;
          const label = mnemonicCaption(caption);
          grid.append(element('label', {}, [label.fragment]), field);
        }
        html = element('input', {type: 'text', class: 'fl-html', spellcheck: 'false'});
        html.addEventListener('input', () => {
          const v = fromHex(html.value);
          if (v !== null) {
            current = v;
            show(html);
          }
        });
        grid.append(element('label', {}, [mnemonicCaption('&HTML:').fragment]), html);
        content.append(element('div', {class: 'fl-colour-row'}, [picker, grid]));
        show(null);
        return null;
      },
    });
  }
}

// The core's line breaks ("\r", "\r\n") as the page's; a NUL as the replacement character.
function boxText(text) {
  return text.replace(/\r\n?/g, '\n').replace(/\0/g, '\uFFFD');
}
