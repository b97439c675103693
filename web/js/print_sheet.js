// SPDX-License-Identifier: MIT
// The printed lab sheet, on one A4 page across: the board at its true size (a step of the grid,
// 30 pixels, is 10 mm, so the walls of the vertical bar stand 90 mm apart on the paper, as on
// the tank), beside it the task and who hands the sheet in, under it the 84 points in four
// columns and the summary.
'use strict';

const PIXELS_PER_MM = 3;
const SHEET_COLUMNS = ['Точка', 'Расчёт, В', 'Измерено, В', 'Откл., В', 'Откл., % fa'];
const SHEET_GROUPS = 4;
const TASK_LINES = 6;

function labSheet(sheet, table, svg, date) {
  const two = (n) => String(n).padStart(2, '0');
  const picture = element('div', {class: 'fl-print-board'});
  // In the page's own face, which the document names by its installed name.
  picture.innerHTML = svg.replace(/^<\?xml[^>]*>\s*/, '')
    .replace(/font-family="/g, `font-family="${FONT_FAMILY}, `);
  const board = picture.querySelector('svg');
  board.style.width = `${Number(board.getAttribute('width')) / PIXELS_PER_MM}mm`;
  board.style.height = `${Number(board.getAttribute('height')) / PIXELS_PER_MM}mm`;

  const heading = element('div', {class: 'fl-sheet-heading'});
  if (sheet.task !== '') {
    const lines = sheet.task.split('\n').slice(0, TASK_LINES);
    heading.append(element('div', {class: 'fl-sheet-task', text: lines.join('\n')}));
  }
  const line = (caption, value) =>
    element('div', {}, [element('span', {class: 'fl-sheet-caption', text: caption}), value]);
  heading.append(
    line('Студент: ', sheet.student), line('Группа: ', sheet.group), line('Вариант: ', sheet.variant),
    line('Схема: ', sheet.layout === '' ? '—' : baseName(sheet.layout)),
    line('Дата: ', `${two(date.getDate())}.${two(date.getMonth() + 1)}.${date.getFullYear()}`),
    ...sheet.values.split(/,\s+/).map((value) => element('div', {text: value})));

  const groups = element('div', {class: 'fl-sheet-tables'});
  const perGroup = Math.ceil(table.rows.length / SHEET_GROUPS);
  for (let g = 0; g < SHEET_GROUPS; ++g) {
    const body = element('tbody');
    for (const [point, computed, text, problem, deviation, percent, grade] of
         table.rows.slice(g * perGroup, (g + 1) * perGroup)) {
      const graded = (value) => element('td', {class: grade >= 0 ? GRADE_CLASSES[grade] : '', text: value});
      body.append(element('tr', {}, [
        element('td', {text: String(point)}), element('td', {text: computed}),
        element('td', {class: problem ? 'fl-bad' : '', text}), graded(deviation), graded(percent),
      ]));
    }
    groups.append(element('table', {class: 'fl-sheet-table'}, [
      element('thead', {}, [element('tr', {}, SHEET_COLUMNS.map((c) => element('th', {text: c})))]),
      body,
    ]));
  }
  return element('div', {id: 'print-page', class: 'fl-sheet'}, [
    element('div', {class: 'fl-sheet-top'}, [picture, heading]),
    groups,
    element('div', {class: 'fl-sheet-summary', text: table.summary}),
  ]);
}
