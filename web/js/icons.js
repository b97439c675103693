// SPDX-License-Identifier: MIT
// The pictures of the window's buttons and boxes, drawn as the desktop draws them, as SVG.
'use strict';

const ICONS = (() => {
  const svg = (size, body, extra = '') =>
    `<svg xmlns="http://www.w3.org/2000/svg" width="${size[0]}" height="${size[1]}" ` +
    `viewBox="0 0 ${size[0]} ${size[1]}" ${extra}>${body}</svg>`;
  const round = 'stroke-linecap="round" stroke-linejoin="round"';
  const floppy =
    `<rect x="1.5" y="1.5" width="13" height="13" rx="1.5" fill="rgb(50,90,190)" stroke="rgb(20,40,110)"/>` +
    `<rect x="4" y="2" width="8" height="5" fill="#fff"/>` +
    `<rect x="5" y="10" width="6" height="4.5" fill="rgb(200,205,215)"/>` +
    `<rect x="6" y="11" width="1.5" height="2.5" fill="rgb(50,90,190)"/>`;
  const arrow =
    `<path d="M13.5 13C13.5 4 6 3 4 8" fill="none" stroke="rgb(30,110,40)" stroke-width="2" ${round}/>` +
    `<polygon points="1,5.5 7,8.5 2,11.5" fill="rgb(30,110,40)" stroke="rgb(30,110,40)" ${round}/>`;
  const sheet = (x, y, w, h) => {
    let lines = '';
    for (let ly = y + 3; ly < y + h - 1; ly += 2.5) {
      lines += `<line x1="${x + 2}" y1="${ly}" x2="${x + w - 2}" y2="${ly}" stroke="rgb(150,170,220)" ${round}/>`;
    }
    return `<rect x="${x}" y="${y}" width="${w}" height="${h}" fill="#fff" stroke="rgb(90,90,90)" ${round}/>` + lines;
  };
  return {
    open: svg([16, 16],
      `<polygon points="1.5,3 6,3 7.5,4.5 13.5,4.5 13.5,13.5 1.5,13.5" fill="rgb(230,180,60)" stroke="rgb(120,80,10)" ${round}/>` +
      `<polygon points="1.5,13.5 4,7 15,7 13.5,13.5" fill="rgb(250,215,110)" stroke="rgb(120,80,10)" ${round}/>`),
    save: svg([16, 16], floppy),
    saveAs: svg([16, 16], floppy +
      `<line x1="9" y1="14.5" x2="14.5" y2="9" stroke="rgb(120,60,0)" stroke-width="3" ${round}/>` +
      `<line x1="9.3" y1="14.2" x2="14.2" y2="9.3" stroke="rgb(250,170,40)" stroke-width="1.6" ${round}/>`),
    undo: svg([16, 16], arrow),
    redo: svg([16, 16], `<g transform="translate(16,0) scale(-1,1)">${arrow}</g>`),
    exportPicture: svg([16, 16],
      `<rect x="1.5" y="2.5" width="13" height="11" fill="rgb(170,215,250)" stroke="rgb(70,70,70)" ${round}/>` +
      `<polygon points="2,13 6,7 9,10.5 11,8.5 14,13" fill="rgb(60,160,60)"/>` +
      `<circle cx="11.5" cy="5.5" r="1.6" fill="rgb(250,210,40)"/>`),
    copyPicture: svg([16, 16], sheet(1.5, 1.5, 8.5, 10) + sheet(6, 5, 8.5, 10)),
    printPicture: svg([16, 16], sheet(4.5, 1.5, 7, 5) +
      `<rect x="1.5" y="6" width="13" height="6" rx="1.5" fill="rgb(170,170,175)" stroke="rgb(60,60,60)" ${round}/>` +
      sheet(4.5, 10, 7, 4.5) + `<circle cx="12.5" cy="8" r="0.8" fill="rgb(60,200,60)"/>`),
    // The table of measurements: a grid with its heading row.
    measurements: svg([16, 16],
      `<rect x="1.5" y="2.5" width="13" height="11" fill="#fff" stroke="rgb(70,70,70)"/>` +
      `<rect x="2" y="3" width="12" height="2.5" fill="rgb(150,170,220)"/>` +
      `<path d="M2 5.5H14M2 8.5H14M2 11H14M5.5 3V13M10 3V13" stroke="rgb(70,70,70)" stroke-width="0.8"/>`),
    // The task: a sheet with lines of text.
    task: svg([16, 16], sheet(3, 1.5, 10, 13)),
    // "&Новый": an eraser, tilted, its rubber end down on the line it has wiped.
    clear: svg([16, 16],
      `<line x1="1" y1="14.5" x2="15" y2="14.5" stroke="rgb(128,128,128)"/>` +
      `<g transform="translate(8,8) rotate(-40)"><rect x="-7" y="-3" width="14" height="6" fill="rgb(70,110,220)"/>` +
      `<rect x="-7" y="-3" width="6" height="6" fill="rgb(235,90,110)"/>` +
      `<rect x="-7" y="-3" width="14" height="6" fill="none" stroke="rgb(40,40,60)"/></g>`),
    help: svg([16, 16],
      `<circle cx="8" cy="8" r="7.5" fill="rgb(30,110,220)" stroke="rgb(0,60,150)"/>` +
      `<text x="8" y="12.2" text-anchor="middle" font-family="${FONT_FAMILY}" font-weight="bold" font-size="12" fill="#fff">?</text>`),
    // START: a field line between two plates, with an arrow onwards; drawn without smoothing.
    start: svg([34, 26],
      `<rect x="1" y="2" width="2" height="22" fill="rgb(0,0,255)"/>` +
      `<rect x="13" y="2" width="2" height="22" fill="rgb(255,0,0)"/>` +
      `<rect x="3" y="6" width="10" height="1" fill="rgb(0,128,0)"/>` +
      `<rect x="3" y="12" width="10" height="1" fill="rgb(0,128,0)"/>` +
      `<rect x="3" y="18" width="10" height="1" fill="rgb(0,128,0)"/>` +
      `<polygon points="18,4 32,13 18,22" fill="rgb(0,160,0)"/>`, 'shape-rendering="crispEdges"'),
    // "цвета!": three stripes of colour in a black frame.
    colours: svg([13, 15],
      `<rect width="13" height="15" fill="#000"/><rect x="1" y="1" width="11" height="4" fill="rgb(255,0,0)"/>` +
      `<rect x="1" y="5" width="11" height="4" fill="rgb(0,255,0)"/><rect x="1" y="9" width="11" height="5" fill="rgb(0,0,255)"/>`,
      'shape-rendering="crispEdges"'),
    warning: svg([32, 32],
      `<polygon points="16,2 31,29 1,29" fill="rgb(250,200,30)" stroke="rgb(140,100,0)" ${round}/>` +
      `<rect x="14.5" y="10" width="3" height="11" rx="1" fill="#000"/><circle cx="16" cy="25" r="1.8" fill="#000"/>`),
    question: svg([32, 32],
      `<circle cx="16" cy="16" r="14.5" fill="rgb(30,110,220)" stroke="rgb(0,60,150)"/>` +
      `<text x="16" y="23" text-anchor="middle" font-family="${FONT_FAMILY}" font-weight="bold" font-size="20" fill="#fff">?</text>`),
    error: svg([32, 32],
      `<circle cx="16" cy="16" r="14.5" fill="rgb(210,40,40)" stroke="rgb(120,0,0)"/>` +
      `<path d="M10 10L22 22M22 10L10 22" stroke="#fff" stroke-width="3.5" stroke-linecap="round"/>`),
  };
})();

function iconElement(name, className = 'fl-icon') {
  const holder = element('span', {class: className, 'aria-hidden': 'true'});
  holder.innerHTML = ICONS[name];
  return holder;
}
