// The web page's benchmark (scripts/web-bench.sh): in one run, the search's
// speed in WebAssembly against the native build's on the tool's bench
// positions, in alternate runs; the size of the page's files, compressed as
// a web host would send them; and the time from loading the page to its
// first picture.
//   node bench.js NATIVE_TOOL PAGE_DIRECTORY BENCH_DIRECTORY [LEVEL [RUNS]]
import {execFileSync} from 'node:child_process';
import {readFileSync, readdirSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';

import {address, close, launch, serve} from './browser.js';

const [tool, pageDirectory, benchDirectory, level = '6', runs = '3'] = process.argv.slice(2);

function total(output) {
  const match = /total nodes (\d+) time_ms (\d+) nps (\d+)/.exec(output);
  if (!match) throw new Error(`no total in:\n${output}`);
  return {nodes: Number(match[1]), ms: Number(match[2]), nps: Number(match[3])};
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const million = nps => (nps / 1e6).toFixed(1);

const pageServer = await serve(pageDirectory);
const benchServer = await serve(benchDirectory);
const browser = await launch();

async function webBench() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(`${address(benchServer)}bench.html?level=${level}`);
  await page.waitForFunction(() => document.getElementById('output').textContent.includes('bench finished'),
                             {timeout: 0, polling: 100});
  const output = await page.evaluate(() => document.getElementById('output').textContent);
  await context.close();
  return total(output);
}

async function firstPicture() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(address(pageServer));
  await page.waitForFunction(() => Module.page.firstPictureAt !== null, {polling: 5});
  const ms = await page.evaluate(() => Module.page.firstPictureAt);
  await context.close();
  return ms;
}

const native = [];
const web = [];
for (let run = 0; run < Number(runs); ++run) {
  native.push(total(execFileSync(tool, ['bench', '--level', level], {encoding: 'utf8'})));
  web.push(await webBench());
}
if (web.some(result => result.nodes !== native[0].nodes))
  throw new Error('the WebAssembly search visited other nodes than the native one');

const pictures = [];
for (let run = 0; run < 5; ++run) pictures.push(await firstPicture());
await close(browser);
pageServer.close();
benchServer.close();

const nativeNps = median(native.map(result => result.nps));
const webNps = median(web.map(result => result.nps));
console.log(`search at level ${level}, ${native[0].nodes} nodes, median of ${runs} alternate runs:`);
console.log(`  native        ${million(nativeNps)} M nodes/s  (${native.map(r => million(r.nps)).join(' ')})`);
console.log(`  WebAssembly   ${million(webNps)} M nodes/s  (${web.map(r => million(r.nps)).join(' ')})`);
console.log(`  ratio         ${(webNps / nativeNps).toFixed(2)}`);

console.log('the page\'s files, gzip -9 as a web host sends them:');
let raw = 0;
let packed = 0;
for (const name of readdirSync(pageDirectory).sort()) {
  const bytes = readFileSync(join(pageDirectory, name));
  const size = gzipSync(bytes, {level: 9}).length;
  raw += bytes.length;
  packed += size;
  console.log(`  ${name.padEnd(16)} ${String(bytes.length).padStart(8)} bytes, ${String(size).padStart(7)} compressed`);
}
console.log(`  ${'all'.padEnd(16)} ${String(raw).padStart(8)} bytes, ${String(packed).padStart(7)} compressed`);
console.log(`load to first picture: median ${median(pictures).toFixed(0)} ms of 5 loads ` +
            `(${pictures.map(ms => ms.toFixed(0)).join(' ')})`);
