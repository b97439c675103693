// SPDX-License-Identifier: MIT
// The author and help window that "и   АВТОР" shows: a window of its own over the page, 790 by
// 116 as it opens, which the user enlarges to read the help below the first lines.
'use strict';

const HELP_PIECES = [
  ['1) не беспокойтесь насчет лишних соединений- на результат(если правильно соединять) это не повлияет', 3],
  ['2)для проведения аппендикса', 2],
  ['надо проводить по одной клеточке(нажимая в начале,отпуская в конце)', 4],
  ['3)для соединения через переключатель (В30-В55) достаточно поставить точку мышкой и указать к чему она подключена (или ее потенциал)', 4],
  ['4)советую почаще нажимать СТАРТ', 3],
  ['5)НЕ СТИРАЙТЕ И НЕ ЗАМЫКАЙТЕ ШИНЫ,если что,нажмите "новый"', 208],
  ['ЗАМЕТЬТЕ кнопку "печать значений в файл" !!! позволяет копировать значения потенциалов в файл в текущую папку(из которой произходит запуск),', 27],
  ['в миллиметровке ЗАМЕТЬТЕ есть цифирки,это сколько надо отступать в мм от низу или слева', 0],
];

const COMMANDS_TEXT =
  'Кнопки справа от верхней части креста и клавиши: Ctrl+O открыть схему, Ctrl+S ' +
  'сохранить схему, Ctrl+Shift+S сохранить схему в другой файл; Ctrl+Z отменить, ' +
  'Ctrl+Shift+Z или Ctrl+Y вернуть отменённое; Ctrl+E сохранить картинку в файл PNG или SVG, ' +
  'Ctrl+C копировать картинку, Ctrl+P печатать лист; Ctrl+M измерения, Ctrl+I задание. Клавиши действуют и в полях ввода; ' +
  'там Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y и Ctrl+C сперва относятся к тексту самого поля. Схема ' +
  '(поля, переключатели, цвета и закреплённые узлы) хранится в файле *.fieldlab.';

class AuthorWindow {
  constructor(version) {
    this.version = version;
    this.node = null;
  }

  hasFocus() {
    return this.node !== null && this.node.contains(document.activeElement);
  }

  build() {
    const help = HELP_PIECES.map(([text, blanks]) => text + ' '.repeat(blanks)).join('');
    const [major, minor] = this.version.split('.');
    const licence =
      `fieldlab ${this.version} — свободная программа под лицензией MIT: её можно копировать, ` +
      'изменять и раздавать. Страница: ядро программы в WebAssembly, шрифт Liberation Sans ' +
      '(SIL Open Font License 1.1).';
    const label = (id, text, rect, extra = {}) =>
      element('div', {id: 'author-' + id, class: 'fl-author-label', text,
                      style: Object.assign(place(rect), extra)});
    const area = element('div', {class: 'fl-author-area'}, [
      label('Label1', 'fieldlab — программа лаборатории ТОЭ. Копируйте и раздавайте свободно.',
            {left: 0, top: 16, width: 785, height: 72},
            {fontSize: '19px', fontWeight: 'bold', color: 'rgb(128,0,128)', background: '#fff',
             textAlign: 'center', right: '5px', width: 'auto', bottom: '28px', height: 'auto'}),
      element('div', {class: 'fl-bevel', style: place({left: 16, top: 8, width: 713, height: 9})}),
      element('div', {class: 'fl-bevel', style: place({left: 16, top: 80, width: 721, height: 17})}),
      label('Label2', `v ${major}.${minor}`, {left: 656, top: 88, width: 81, height: 48},
            {fontSize: '20px', color: 'rgb(0,255,0)', background: 'rgb(255,0,255)',
             textAlign: 'center', cursor: 'wait'}),
      label('Label3', 'VVVV для  просмотра помощи разверните это окно VVVV',
            {left: 128, top: 96, width: 294, height: 13}),
      label('Label4', help, {left: 24, top: 144, width: 721, height: 220},
            {fontSize: '16px', whiteSpace: 'pre-wrap'}),
      label('Label5', COMMANDS_TEXT, {left: 24, top: 372, width: 721, height: 120},
            {fontSize: '16px', whiteSpace: 'pre-wrap'}),
      label('Label6', licence, {left: 24, top: 500, width: 721, height: 48},
            {fontSize: '16px', whiteSpace: 'pre-wrap'}),
    ]);
    const bigger = element('button', {type: 'button', class: 'fl-close', title: 'Развернуть',
                                      text: '□', onclick: () => this.toggleSize()});
    const close = element('button', {type: 'button', class: 'fl-close', title: 'Закрыть',
                                     text: '×', onclick: () => this.hide()});
    const bar = element('div', {class: 'fl-titlebar'}, [
      element('span', {class: 'fl-title', text: 'АвТоР'}), bigger, close,
    ]);
    this.node = element('div', {id: 'author', class: 'fl-author', tabindex: '-1'}, [bar, area]);
    this.area = area;
    dragByTitle(this.node, bar);
    document.body.append(this.node);
  }

  // The first click opens it where it was placed; while it is open, another click leaves it.
  show() {
    if (!this.node) this.build();
    if (this.node.style.display === 'block') return;
    this.node.style.display = 'block';
    this.node.style.left = '2px';
    this.node.style.top = '90px';
    this.area.style.height = '116px';
    this.node.focus();
  }

  hide() {
    this.node.style.display = 'none';
  }

  toggleSize() {
    this.area.style.height = this.area.style.height === '116px' ? '560px' : '116px';
  }
}
