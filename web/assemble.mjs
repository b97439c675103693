// SPDX-License-Identifier: MIT
// Puts the page together: the template with the styles, the fonts, the module's script, the
// module itself (deflated, in base64) and the page's scripts pasted in, into one HTML file.
//   node assemble.mjs MODULE_JS MODULE_WASM FONT_DIR OUT_HTML
import {readFileSync, writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {deflateRawSync, constants} from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const [moduleJs, moduleWasm, fontDir, out] = process.argv.slice(2);

// In the order they depend on each other; they share the one script's scope.
const SCRIPTS = ['util.js', 'icons.js', 'text_face.js', 'dialogs.js', 'core.js', 'edit_history.js',
                 'window.js', 'measurements.js', 'print_sheet.js', 'commands.js', 'author.js', 'main.js'];

const read = (path) => readFileSync(path, 'utf8');
// Nothing pasted in may end its script early.
const safe = (text) => text.replace(/<\/(script)/gi, '<\\/$1');

const fonts = [['regular', 'normal', 'normal'], ['bold', 'bold', 'normal'], ['italic', 'normal', 'italic']]
  .map(([file, weight, style]) =>
    `@font-face { font-family: FieldlabSans; font-weight: ${weight}; font-style: ${style}; ` +
    `src: url(data:font/woff2;base64,${readFileSync(join(fontDir, file + '.woff2')).toString('base64')}) format("woff2"); }`)
  .join('\n');

const wasm = deflateRawSync(readFileSync(moduleWasm), {level: 9, memLevel: 9,
                                                       strategy: constants.Z_DEFAULT_STRATEGY});
const data = JSON.stringify({
  wasm: wasm.toString('base64'),
  metrics: JSON.parse(read(join(fontDir, 'metrics.json'))),
});

const pieces = {
  '/*@FONTS@*/': fonts,
  '/*@STYLE@*/': read(join(here, 'style.css')),
  '/*@MODULE@*/': safe(read(moduleJs)),
  '/*@DATA@*/': data,
  '/*@SCRIPT@*/': safe(SCRIPTS.map((name) => `// ${name}\n` + read(join(here, 'js', name))).join('\n')),
};
let page = read(join(here, 'fieldlab.html'));
for (const [mark, text] of Object.entries(pieces)) {
  if (!page.includes(mark)) throw new Error(`the template has no ${mark}`);
  page = page.replace(mark, () => text);
}
writeFileSync(out, page);
const kb = (n) => (n / 1024).toFixed(1) + ' KiB';
console.log(`${out}: ${kb(Buffer.byteLength(page))} (module ${kb(wasm.length * 4 / 3)} in base64, ` +
            `fonts ${kb(Buffer.byteLength(fonts))})`);
