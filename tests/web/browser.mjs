// SPDX-License-Identifier: MIT
// Debian's Chromium, headless, driven by puppeteer-core: a fresh profile per browser, no
// network of its own, downloads into a folder the test names.
import {mkdtempSync, rmSync, readdirSync, readFileSync, existsSync, statSync} from 'node:fs';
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
    `--window-size=${width},${height}`, '--hide-scrollbars', '--font-render-hinting=none',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM, headless: true, args, defaultViewport: null,
    env: {...process.env, LANG: lang.replace('-', '_') + '.UTF-8', LANGUAGE: lang},
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// A page of the browser with what it logs kept, its downloads going to a folder of their own.
export async function openPage(browser, url = PAGE_URL, {width = 643, height = 439, scale = 1} = {}) {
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
  page.cdp = session;
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.dataset.ready === 'true', {timeout: 20000});
  return page;
}

// The file downloaded under this name, once it is complete.
export async function download(page, name, timeout = 10000) {
  const path = join(page.downloads, name);
  const deadline = Date.now() + timeout;
  while (Date.now() < deadline) {
    if (existsSync(path) && !readdirSync(page.downloads).some((f) => f.endsWith('.crdownload'))) {
      const size = statSync(path).size;
      await new Promise((r) => setTimeout(r, 50));
      if (statSync(path).size === size) return readFileSync(path);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`no download ${name} in ${page.downloads}: ${readdirSync(page.downloads)}`);
}
