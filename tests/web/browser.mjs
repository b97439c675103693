// SPDX-License-Identifier: MIT
// Debian's Chromium, headless, driven by puppeteer-core: a fresh profile per browser, no
// network of its own, downloads into a folder the test names.
import {existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, unlinkSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {pathToFileURL} from 'node:url';
import puppeteer from 'puppeteer-core';

export const ROOT = resolve(import.meta.dirname, '../..');
export const BUILD = process.env.FIELDLAB_WEB_BUILD || join(ROOT, 'build-web');
export const PAGE = join(BUILD, 'page', 'fieldlab.html');
export const PAGE_URL = pathToFileURL(PAGE).href;
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

export async function launch({scale = 1, width = 643, height = 439, lang = 'ru-RU'} = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'fieldlab-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, `--lang=${lang}`, `--force-device-scale-factor=${scale}`,
    `--window-size=${width},${height}`, '--hide-scrollbars',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM, headless: true, args, defaultViewport: null,
    // A locale the system has, so that file names keep their letters; the page's language is --lang.
    env: {...process.env, LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8', LANGUAGE: lang},
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// A page of the browser with what it logs kept, its downloads going to a folder of their own.
export async function openPage(browser, url = PAGE_URL,
                               {width = 643, height = 439, scale = 1, locale = 'ru-RU', before = null} = {}) {
  const page = await browser.newPage();
  await page.setViewport({width, height, deviceScaleFactor: scale});
  page.errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') page.errors.push(message.text());
  });
  page.on('pageerror', (error) => page.errors.push(String(error)));
  page.downloads = mkdtempSync(join(tmpdir(), 'fieldlab-downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: page.downloads,
                                                     eventsEnabled: true});
  // The browser's language, whose decimal separator the page takes.
  await session.send('Emulation.setLocaleOverride', {locale});
  page.cdp = session;
  if (before) await before(page);
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.dataset.ready === 'true', {timeout: 20000});
  return page;
}

// The file downloaded under this name, once it is complete; taken away, so that the next one of
// the name lands there again.
export async function download(page, name, timeout = 10000) {
  const path = join(page.downloads, name);
  const deadline = Date.now() + timeout;
  while (Date.now() < deadline) {
    if (existsSync(path) && !readdirSync(page.downloads).some((f) => f.endsWith('.crdownload'))) {
      const size = statSync(path).size;
      await new Promise((r) => setTimeout(r, 50));
      if (statSync(path).size === size) {
        const bytes = readFileSync(path);
        unlinkSync(path);
        return bytes;
      }
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`no download ${name} in ${page.downloads}: ${readdirSync(page.downloads)}`);
}

// Waits until the module has finished what it was doing and no box is open.
export async function idle(page) {
  await page.waitForFunction(() => window.fieldlab.idle(), {timeout: 10000});
}

// The box open now: its title, text and button captions.
export async function openBox(page) {
  await page.waitForSelector('dialog.fl-dialog[open]', {timeout: 10000});
  return page.$eval('dialog.fl-dialog[open]', (d) => ({
    title: d.querySelector('.fl-title').textContent,
    text: d.querySelector('.fl-text')?.textContent ?? d.querySelector('.fl-prompt')?.textContent,
    buttons: [...d.querySelectorAll('.fl-buttons button')].map((b) => b.textContent),
  }));
}

// A stroke on the board from one window pixel to another, with Ctrl held if asked.
export async function stroke(page, x0, y0, x1, y1, {ctrl = false, button = 'left'} = {}) {
  if (ctrl) await page.keyboard.down('Control');
  await page.mouse.move(x0, y0);
  await page.mouse.down({button});
  await page.mouse.move(x1, y1);
  await page.mouse.up({button});
  if (ctrl) await page.keyboard.up('Control');
}

// The board's pixels as the canvas holds them: width, height and RGBA bytes.
export async function boardPixels(page) {
  const {width, height, data} = await page.evaluate(() => {
    const board = document.getElementById('board');
    const image = board.getContext('2d').getImageData(0, 0, board.width, board.height);
    let binary = '';
    for (let i = 0; i < image.data.length; i += 0x8000) {
      binary += String.fromCharCode(...image.data.subarray(i, i + 0x8000));
    }
    return {width: board.width, height: board.height, data: btoa(binary)};
  });
  return {width, height, data: Buffer.from(data, 'base64')};
}

// A file handed to the page's file picker (Ctrl+O). The picker is caught only once the browser
// has taken the request to catch it, which a round trip to the page makes sure of.
export async function openLayout(page, path) {
  const chooser = page.waitForFileChooser({timeout: 10000});
  await page.evaluate(() => 0);
  await page.keyboard.down('Control');
  await page.keyboard.press('o');
  await page.keyboard.up('Control');
  await (await chooser).accept([path]);
}
