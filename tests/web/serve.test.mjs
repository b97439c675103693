// SPDX-License-Identifier: MIT
// The one file works opened from disk and from a static web server alike, and asks the network
// for nothing but itself.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {createServer} from 'node:net';
import {dirname} from 'node:path';
import {test} from 'node:test';
import {PAGE, PAGE_URL, boardPixels, download, idle, launch, openBox, openPage, stroke} from './browser.mjs';

function freePort() {
  return new Promise((resolve) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function serve() {
  const port = await freePort();
  const server = spawn('/usr/bin/python3', ['-m', 'http.server', '--bind', '127.0.0.1',
                                            '--directory', dirname(PAGE), String(port)],
                       {stdio: 'ignore'});
  const url = `http://127.0.0.1:${port}/fieldlab.html`;
  for (let i = 0; i < 100; ++i) {
    try {
      if ((await fetch(url)).ok) return {server, url};
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  server.kill();
  throw new Error('the server did not start');
}

test('the page from file:// and from a local server draws the same board and works', {timeout: 120000}, async () => {
  const {server, url} = await serve();
  const browser = await launch();
  try {
    const boards = [];
    for (const address of [PAGE_URL, url]) {
      const requests = [];
      const opened = await openPage(browser, address, {
        before: (page) => page.on('request', (request) => requests.push(request.url())),
      });
      boards.push((await boardPixels(opened)).data);
      await stroke(opened, 110, 250, 140, 250);
      await openBox(opened);
      await opened.keyboard.type('7');
      await opened.keyboard.press('Enter');
      await idle(opened);
      await opened.click('#Button3');
      await openBox(opened);
      await opened.keyboard.press('Enter');
      assert.match((await download(opened, 'potenc.txt')).toString(), / f\(3\)= 7\.00 /);
      // The page itself; its fonts are data: and its downloads blob: addresses, both in the page.
      assert.deepEqual(requests.filter((r) => !/^(data|blob):/.test(r)), [address]);
      assert.deepEqual(opened.errors, []);
      await opened.close();
    }
    assert.ok(boards[0].equals(boards[1]));
  } finally {
    await browser.close();
    server.kill();
  }
});
