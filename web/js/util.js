// SPDX-License-Identifier: MIT
// Small helpers shared by the page's scripts.
'use strict';

// The client area of the desktop window: every control sits at its pixel in it.
const CLIENT_WIDTH = 643;
const CLIENT_HEIGHT = 439;
const WINDOW_TITLE = 'ЛАБА ПО ТОЭ: МОДЕЛИРОВАНИЕ И РАСЧЕТ ПЛОСКОПАРАЛЛЕЛЬНЫХ ПОЛЕЙ МЕТОДОМ СЕТОК';
const APPLICATION_TITLE = 'ТОЭ';
// The page's one face: Liberation Sans, which the window's fonts come out in on the desktop.
const FONT_FAMILY = 'FieldlabSans';

function element(tag, props = {}, children = []) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(props)) {
    if (key === 'style') Object.assign(node.style, value);
    else if (key === 'class') node.className = value;
    else if (key === 'text') node.textContent = value;
    else if (key.startsWith('on')) node.addEventListener(key.slice(2), value);
    else node.setAttribute(key, value);
  }
  for (const child of children) node.append(child);
  return node;
}

// Points as pixels at 96 dpi, rounded as Windows rounds them (half away from zero), at least 1.
function pointsToPixels(points) {
  const scaled = points * 96;
  const pixels = scaled >= 0 ? Math.trunc((scaled + 36) / 72) : -Math.trunc((-scaled + 36) / 72);
  return Math.max(1, pixels);
}

// A caption with an access key ("&Новый"): the text without the ampersand, the key's letter
// underlined, and the letter itself.
function mnemonicCaption(caption) {
  const fragment = document.createDocumentFragment();
  let key = null;
  let plain = '';
  for (let i = 0; i < caption.length; ++i) {
    const c = caption[i];
    if (c === '&' && i + 1 < caption.length) {
      const next = caption[++i];
      if (next === '&') {
        plain += '&';
        continue;
      }
      if (key === null) {
        key = next.toLowerCase();
        fragment.append(plain, element('u', {text: next}));
        plain = '';
        continue;
      }
      plain += next;
      continue;
    }
    plain += c;
  }
  fragment.append(plain);
  return {fragment, key, text: caption.replace(/&(.)/g, '$1')};
}

// The Cyrillic letters of the access keys by the key they lie on in the Russian layout, so
// that Alt+letter works whatever layout is on.
const RUSSIAN_KEYS = {
  KeyF: 'а', Comma: 'б', KeyD: 'в', KeyU: 'г', KeyL: 'д', KeyT: 'е', Semicolon: 'ж', KeyP: 'з',
  KeyB: 'и', KeyQ: 'й', KeyR: 'к', KeyK: 'л', KeyV: 'м', KeyY: 'н', KeyJ: 'о', KeyG: 'п',
  KeyH: 'р', KeyC: 'с', KeyN: 'т', KeyE: 'у', KeyA: 'ф', BracketLeft: 'х', KeyW: 'ц', KeyX: 'ч',
  KeyI: 'ш', KeyO: 'щ', BracketRight: 'ъ', KeyS: 'ы', KeyM: 'ь', Quote: 'э', Period: 'ю', KeyZ: 'я',
};
function keyLetters(event) {
  const letters = [event.key.toLowerCase()];
  if (RUSSIAN_KEYS[event.code]) letters.push(RUSSIAN_KEYS[event.code]);
  if (/^Key[A-Z]$/.test(event.code)) letters.push(event.code.slice(3).toLowerCase());
  return letters;
}

function decodeBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

async function inflate(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// A file handed to the user: the browser's download, from memory.
function downloadBlob(name, blob) {
  const url = URL.createObjectURL(blob);
  const link = element('a', {href: url, download: name, style: {display: 'none'}});
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// A window of the page's own moved by its title bar, kept within the page's left and top.
function dragByTitle(node, bar) {
  bar.addEventListener('pointerdown', (event) => {
    if (event.target !== bar && !event.target.classList.contains('fl-title')) return;
    const startX = event.clientX - node.offsetLeft;
    const startY = event.clientY - node.offsetTop;
    bar.setPointerCapture(event.pointerId);
    const move = (e) => {
      node.style.left = Math.max(0, e.clientX - startX) + 'px';
      node.style.top = Math.max(0, e.clientY - startY) + 'px';
    };
    const up = () => {
      bar.removeEventListener('pointermove', move);
      bar.removeEventListener('pointerup', up);
    };
    bar.addEventListener('pointermove', move);
    bar.addEventListener('pointerup', up);
  });
}

function baseName(name) {
  const slash = Math.max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
  return slash < 0 ? name : name.slice(slash + 1);
}
