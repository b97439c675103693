// SPDX-License-Identifier: MIT
// The core in the page computes what the native build computes: core_digest's records over its
// 300 random layouts (edits, solve, every overlay, queries, readout, report and a scripted
// session each), digested per layout and step, equal line for line to `core_digest --write`.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {test} from 'node:test';
import {BUILD, launch} from './browser.mjs';

test('the page computes the native core digests of 300 random layouts', {timeout: 600000}, async () => {
  const expected = readFileSync(join(BUILD, 'core_digest.txt'), 'utf8').trimEnd().split('\n');
  const browser = await launch();
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.goto('about:blank');
    await page.addScriptTag({path: join(BUILD, 'wasm', 'tests', 'web', 'core_digest_page.js')});
    const lines = await page.evaluate(() => new Promise((resolve, reject) => {
      const out = [];
      createCoreDigest({
        arguments: [],
        print: (line) => out.push(line),
        printErr: (line) => out.push('stderr: ' + line),
        onExit: (status) => (status === 0 ? resolve(out) : reject(new Error(`status ${status}: ${out.slice(-3)}`))),
        quit: () => {},
      }).catch(reject);
    }));
    assert.equal(lines.length, expected.length);
    const differing = lines.filter((line, i) => line !== expected[i]);
    assert.deepEqual(differing.slice(0, 10), [], `${differing.length} of ${lines.length} digests differ`);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});
