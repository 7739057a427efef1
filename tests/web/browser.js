// The web page in a real browser: Debian's Chromium, headless, driven by
// puppeteer-core, with the page's files served from this process on the
// loopback address. Each test plays in a browser context of its own, whose
// storage begins empty.
import {createServer} from 'node:http';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {extname, join, normalize} from 'node:path';
import puppeteer from 'puppeteer-core';

export const CHROMIUM = process.env.QUILLMERE_CHROMIUM || '/usr/bin/chromium';

// As root on a machine without a network, Chromium needs all of these, or
// it hangs on its own updates and services.
const CHROMIUM_FLAGS = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--autoplay-policy=no-user-gesture-required',
];

const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png',
};

// A plain static server of one directory, as any web host would be.
export function serve(directory) {
  const server = createServer((request, response) => {
    let path = normalize(decodeURIComponent(new URL(request.url, 'http://host').pathname));
    if (path.endsWith('/')) path += 'index.html';
    try {
      const body = readFileSync(join(directory, path));
      response.writeHead(200, {'Content-Type': CONTENT_TYPES[extname(path)] || 'application/octet-stream'});
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

export function address(server) {
  return `http://127.0.0.1:${server.address().port}/`;
}

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'quillmere-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM, headless: true, userDataDir: profile, args: CHROMIUM_FLAGS,
  });
  browser.profile = profile;
  return browser;
}

export async function close(browser) {
  await browser.close();
  rmSync(browser.profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
}

// A page of its own context at url, once the game has drawn its first
// picture; errors of the page fail the test that reads them.
export async function openGame(browser, url, context) {
  context = context || await browser.createBrowserContext();
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', error => page.errors.push(error.message));
  await page.setViewport({width: 1000, height: 720});
  await page.goto(url);
  await untilWaiting(page);
  return page;
}

// Until the game waits for a key with none left to read, or has ended.
export async function untilWaiting(page, timeout = 30000) {
  await page.waitForFunction(() => Module.page && (Module.page.waiting || Module.page.over),
                             {timeout, polling: 5});
}

// The 25 rows of the page's grid: their text, their colours and their
// backgrounds as hex digits (as a screen dump writes them) and where the
// cursor stands (1-based); with them the sounds since the last picture.
export function picture(page) {
  return page.evaluate(() => {
    const rows = Array.from(document.querySelectorAll('#screen > div'));
    let cursor = null;
    const colours = rows.map((row, y) => Array.from(row.children, (cell, x) => {
      if (cell.classList.contains('cursor')) cursor = [x + 1, y + 1];
      return Number(/\bf(\d+)\b/.exec(cell.className)[1]).toString(16);
    }).join(''));
    const backgrounds = rows.map(row => Array.from(row.children, cell => {
      const background = /\bb(\d)\b/.exec(cell.className);
      return background ? background[1] : '0';
    }).join(''));
    return {text: rows.map(row => row.textContent), colours, backgrounds, cursor, sounds: Module.page.takeSounds()};
  });
}

// Key names of key scripts as puppeteer types them: [modifier, key]. The
// keys that browsers keep for themselves are the page's buttons instead.
const KEYS = {
  'Enter': 'Enter', 'Esc': 'Escape', 'Space': 'Space', 'Backspace': 'Backspace', 'Tab': 'Tab',
  'F2': 'F2', 'F3': 'F3', 'Ins': 'Insert', 'Del': 'Delete', 'Home': 'Home', 'Up': 'ArrowUp',
  'PgUp': 'PageUp', 'Left': 'ArrowLeft', 'Right': 'ArrowRight', 'End': 'End',
  'Down': 'ArrowDown', 'PgDn': 'PageDown',
  'Ctrl-A': ['Control', 'KeyA'], 'Ctrl-B': ['Control', 'KeyB'], 'Ctrl-S': ['Control', 'KeyS'],
  'Ctrl-L': ['Control', 'KeyL'],
  'Ctrl-Left': ['Control', 'ArrowLeft'], 'Ctrl-Right': ['Control', 'ArrowRight'],
};
const BUTTONS = new Set(['Ctrl-PgUp', 'Ctrl-PgDn', 'Ctrl-T', 'Ctrl-N']);

export async function press(page, name) {
  if (BUTTONS.has(name)) return page.click(`#controls button[data-key="${name}"]`);
  const key = KEYS[name] || (name.length === 1 ? name : undefined);
  if (key === undefined) throw new Error(`no key for ${name}`);
  if (!Array.isArray(key)) return page.keyboard.press(key);
  await page.keyboard.down(key[0]);
  await page.keyboard.press(key[1]);
  await page.keyboard.up(key[0]);
}

// Types each key once the game asks for it, as the headless runner does,
// and takes a picture at each @screen and at the end.
export async function play(page, steps) {
  const pictures = [];
  for (const step of steps) {
    await untilWaiting(page);
    if (step.screen) pictures.push(await picture(page));
    else await press(page, step.key);
  }
  await untilWaiting(page);
  pictures.push(await picture(page));
  return pictures;
}

export function rowText(shot, row) {
  return shot.text[row - 1];
}
