// The game in a real browser, against the headless runner of the native
// build: the same keys give the same pictures and the same records; the
// game comes back after a reload; a key stops the computer at once; a file
// that is no record is refused as in the terminal.
import assert from 'node:assert/strict';
import {mkdirSync, mkdtempSync, readFileSync, readdirSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {address, close, launch, openGame, picture, play, press, serve, untilWaiting} from './browser.js';
import {headlessDumps, parseKeyScript} from './headless.js';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const PAGE = process.env.QUILLMERE_PAGE || join(ROOT, 'build/web');
const SCENARIOS = join(ROOT, 'tests/console_ui/scenarios');
const CORPUS = join(ROOT, 'tests/record/corpus');
// Where the picture for the README goes: the build tree, or with
// QUILLMERE_UPDATE_SCREENSHOT=1 the README's own.
const SCREENSHOT = process.env.QUILLMERE_UPDATE_SCREENSHOT
  ? join(ROOT, 'docs/web-page.png') : join(ROOT, 'build/web-test/page.png');

const PICTURE_ROWS = 13;  // the game's picture; the page's rows below it are the host's
const SCREEN_ROWS = 25;
const TURN_ROW = 11;
const TURN_TEXT_COLUMN = 28;
const BOARD_COLUMNS = 19;
const STATUS_ROW = 2, STATUS_END_COLUMN = 40;
const INFO_ROW = 14;
const LEGEND_FIRST_ROW = 15;

let server;
let browser;
let url;

before(async () => {
  server = await serve(PAGE);
  url = address(server);
  browser = await launch();
});

after(async () => {
  await close(browser);
  server.close();
});

function scratch() {
  return mkdtempSync(join(tmpdir(), 'quillmere-web-'));
}

// The rows of the game's picture, and the last row, are the screen's; the
// rows between are the information row and the legend while a game goes on,
// the screen's again when it has ended.
function assertSamePicture(shot, dump, what, allRows = false) {
  for (let row = 1; row <= SCREEN_ROWS; ++row) {
    if (!allRows && row > PICTURE_ROWS && row < SCREEN_ROWS) {
      assert.match(dump.text[row - 1], /^ *$/, `${what}: the game wrote on row ${row}, which the page covers`);
      continue;
    }
    assert.equal(shot.text[row - 1], dump.text[row - 1], `${what}: the characters of row ${row}`);
    assert.equal(shot.colours[row - 1], dump.colours[row - 1], `${what}: the colours of row ${row}`);
  }
  assert.deepEqual(shot.cursor, dump.cursor, `${what}: the cursor`);
}

// A game taken up again is drawn anew: the same characters in the same
// colours, while a blank may have kept another colour from a bracket cursor
// that once stood there.
function assertSameLook(shot, expected, what) {
  for (let row = 1; row <= PICTURE_ROWS; ++row) {
    assert.equal(shot.text[row - 1], expected.text[row - 1], `${what}: the characters of row ${row}`);
    const look = colours => Array.from(colours, (colour, i) => (shot.text[row - 1][i] === ' ' ? ' ' : colour)).join('');
    assert.equal(look(shot.colours[row - 1]), look(expected.colours[row - 1]), `${what}: the colours of row ${row}`);
  }
  assert.deepEqual(shot.cursor, expected.cursor, `${what}: the cursor`);
}

async function playBoth(page, script, directory = scratch()) {
  const shots = await play(page, parseKeyScript(script));
  const dumps = headlessDumps(script, directory);
  assert.equal(shots.length, dumps.length, 'as many pictures as dumps');
  return {shots, dumps};
}

// The keys of a few moves by persons: s clones B2, o A4, x E2, s C3.
const FOUR_MOVES = 'Home Home Home Enter  Up Right Right Enter  Down Down Down Down Left Left Enter  Up Up Right Enter';

// The browser context's downloads go to directory.
async function downloadsTo(page, directory) {
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', {
    behavior: 'allow', downloadPath: directory, browserContextId: page.browserContext().id,
  });
}

async function downloaded(directory, name) {
  for (let tries = 0; tries < 100; ++tries) {
    if (readdirSync(directory).includes(name)) return readFileSync(join(directory, name));
    await new Promise(done => setTimeout(done, 50));
  }
  throw new Error(`${name} was not downloaded`);
}

function turnRow(page) {
  return page.evaluate(row => document.querySelectorAll('#screen > div')[row - 1].textContent, TURN_ROW);
}

function untilThinking(page) {
  return page.waitForFunction(row => document.querySelectorAll('#screen > div')[row - 1].textContent
    .includes('thinking at level'), {}, TURN_ROW);
}

// Each test plays in a browser context of its own: they run a few at a
// time, but for the one that measures time, which runs alone.
const PAGES_AT_ONCE = Number(process.env.QUILLMERE_PAGES_AT_ONCE || 4);
describe('the page', {concurrency: PAGES_AT_ONCE}, () => {
  // The longest first.
  const scenarios = ['game_over', 'history_replay', 'log_scrolling', 'cursor_edges', 'moves_and_captures',
                     'board_editing', 'illegal_enter', 'start'];
  for (const name of scenarios) {
    test(`the headless scenario ${name}`, async () => {
      const page = await openGame(browser, url);
      const script = readFileSync(join(SCENARIOS, `${name}.keys`), 'latin1');
      const {shots, dumps} = await playBoth(page, script);
      const ended = await page.evaluate(() => Module.page.over);
      shots.forEach((shot, i) => {
        assertSamePicture(shot, dumps[i], `${name}, picture ${i + 1}`, ended && i === shots.length - 1);
        assert.deepEqual(shot.sounds, dumps[i].sounds, `${name}, the sounds before picture ${i + 1}`);
      });
      assert.deepEqual(page.errors, []);
      await page.browserContext().close();
    });
  }

  test('the rows below the picture: the information row, then the legend', async () => {
    const page = await openGame(browser, url);
    const shot = await picture(page);
    assert.match(shot.text[INFO_ROW - 1], /^s you, o you, x you; Space gives 1 +pieces s 2 o 2 x 2 *$/);
    assert.match(shot.text[LEGEND_FIRST_ROW - 1], /^Move the cursor +Home PgUp: up-left, up-right/);
    assert.match(shot.colours[LEGEND_FIRST_ROW - 1], /^8+7+$/);
    await page.browserContext().close();
  });

  test('Esc leaves the final picture and a button for a new game', async () => {
    const page = await openGame(browser, url);
    const start = (await play(page, parseKeyScript(FOUR_MOVES)))[0];
    await press(page, 'Esc');
    await untilWaiting(page);
    assert.ok(await page.evaluate(() => Module.page.over));
    const [final] = headlessDumps(`${FOUR_MOVES} Esc`, scratch());
    assertSamePicture(await picture(page), final, 'after Esc', true);
    assert.notEqual(start.text.join(''), final.text.join(''));

    await page.click('#new-game');
    await untilWaiting(page);
    const [fresh] = headlessDumps('', scratch());
    assertSamePicture(await picture(page), fresh, 'the new game');
    await page.browserContext().close();
  });

  // Ctrl-T by its button marks o's chosen piece's targets and x's last
  // move, ? gives the hint, u takes back to o's turn before, and Ctrl-T
  // again takes the marks off: each picture the headless run's, backgrounds
  // included.
  test('the marks, a hint and undoing a move, as in the headless run', async () => {
    const page = await openGame(browser, url);
    const script = `${FOUR_MOVES} Ctrl-T Up Up Right Enter @screen ? @screen u @screen Ctrl-T`;
    const {shots, dumps} = await playBoth(page, script);
    shots.forEach((shot, i) => {
      assertSamePicture(shot, dumps[i], `picture ${i + 1}`);
      assert.deepEqual(shot.backgrounds, dumps[i].backgrounds, `the backgrounds of picture ${i + 1}`);
    });
    assert.ok(dumps[0].backgrounds.some(row => /[1-7]/.test(row)), 'the marks are shown');
    assert.ok(dumps[3].backgrounds.every(row => /^0+$/.test(row)), 'and taken off');
    assert.match(shots[1].text[INFO_ROW - 1], /hint: \S+, takes \d/);
    assert.match(shots[2].text[TURN_ROW - 1], /^ {21}o {3}2 /);
    assert.deepEqual(page.errors, []);
    await page.browserContext().close();
  });

  test("a record saved in the page is the headless runner's, byte for byte", async () => {
    // The computer plays all three seats at level 2 to the end of the game
    // (without blinking), then the game is saved.
    const script = 'Ctrl-B 2 Space Space Space F2 "game.rec" Enter "a game in the browser" Enter';
    const page = await openGame(browser, url);
    const downloads = scratch();
    await downloadsTo(page, downloads);
    const directory = scratch();
    const {shots, dumps} = await playBoth(page, script, directory);
    assertSamePicture(shots[0], dumps[0], 'after the save');
    const expected = readFileSync(join(directory, 'game.rec'));
    assert.ok(expected.length > 400, 'a whole game');
    assert.deepEqual(await downloaded(downloads, 'game.rec'), expected);

    mkdirSync(dirname(SCREENSHOT), {recursive: true});
    await page.screenshot({path: SCREENSHOT});
    await page.browserContext().close();
  });

  // The cursor goes to the disk with the game's next change, so the moves
  // and the settings are what a reload must find.
  test('a reload goes on with the game as it stood', async () => {
    const page = await openGame(browser, url);
    const [before] = await play(page, parseKeyScript(`${FOUR_MOVES} 7 Ctrl-A`));
    await page.reload();
    await untilWaiting(page);
    const after = await picture(page);
    assertSameLook(after, before, 'after the reload');
    assert.match(after.text[INFO_ROW - 1], /Space (gives )?7/);
    await page.browserContext().close();
  });

  // The game was kept with o's seat the computer's before it began to think,
  // as the terminal keeps it: taken up again, the computer thinks for o at
  // once, on the board as it stood. (Its log now marks o's earlier moves
  // with the level too: the seats are kept, not who played each move.)
  test('a tab closed while the computer thinks leaves the game kept', async () => {
    const page = await openGame(browser, url);
    await play(page, parseKeyScript(`${FOUR_MOVES} 8`));
    await press(page, 'Space');
    await untilThinking(page);
    const context = page.browserContext();
    await page.close();
    const again = await context.newPage();
    await again.goto(url);
    await untilThinking(again);
    const [dump] = headlessDumps(FOUR_MOVES, scratch());
    const shot = await picture(again);
    const board = (picture, row) =>
      picture.text[row - 1].slice(0, row === STATUS_ROW ? STATUS_END_COLUMN : BOARD_COLUMNS).replace(/[()]/g, ' ');
    for (let row = 1; row <= TURN_ROW - 1; ++row)
      assert.equal(board(shot, row), board(dump, row), `the board and the counts taken up again, row ${row}`);
    assert.match(shot.text[INFO_ROW - 1], /o comp(uter)? 8/);
    await context.close();
  });

  // A file among the kept games that cannot be read (here a record saved
  // there) is passed over, and the game in play is taken up.
  test('a kept game that cannot be read is passed over', async () => {
    const page = await openGame(browser, url);
    await play(page, parseKeyScript(`${FOUR_MOVES} F2 "/state/quillmere/game-damaged" Enter "no game" Enter`));
    await page.reload();
    await untilWaiting(page);
    const [played] = headlessDumps(FOUR_MOVES, scratch());
    assertSameLook(await picture(page), played, 'the game taken up');
    await page.browserContext().close();
  });

  const cases = [
    {name: 'selfplay-2-3-4.rec', bytes: readFileSync(join(CORPUS, 'selfplay-2-3-4.rec')),
     outcome: /GAME OVER - x wins with 28/},
    {name: 'notes.txt', bytes: Buffer.from('a shopping list\r\n'),
     outcome: /FILE ERROR: notes\.txt: not a game record/},
    {name: 'huge.rec', bytes: Buffer.alloc(3 << 20, '; '), outcome: /FILE ERROR: huge\.rec: larger than 1 MiB/},
  ];
  for (const {name, bytes, outcome} of cases) {
    test(`F3 loads the picked ${name} with the game's reader`, async () => {
      const file = join(scratch(), name);
      writeFileSync(file, bytes);
      const page = await openGame(browser, url);
      // Asked for before the moves, so that the browser is told in time to
      // hand the picker over.
      const chooser = page.waitForFileChooser();
      await play(page, parseKeyScript(FOUR_MOVES));
      await press(page, 'F3');
      await (await chooser).accept([file]);
      await page.waitForFunction((row, pattern) => new RegExp(pattern).test(
        document.querySelectorAll('#screen > div')[row - 1].textContent), {}, INFO_ROW, outcome.source);
      await untilWaiting(page);
      const directory = dirname(file);
      const [dump] = headlessDumps(`${FOUR_MOVES} F3 "${name}" Enter`, directory).slice(-1);
      assertSamePicture(await picture(page), dump, name);
      await page.browserContext().close();
    });
  }

  test('a flood of keys waits within its bound', async () => {
    const page = await openGame(browser, url);
    const most = await page.evaluate(() => {
      let most = 0;
      for (let i = 0; i < 100000; ++i) {
        document.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight', cancelable: true}));
        most = Math.max(most, Module.page.pendingKeys);
      }
      return most;
    });
    assert.ok(most <= 64, `${most} keys held`);
    await untilWaiting(page);
    const [dump] = headlessDumps('Right Right Right Right', scratch());
    assertSamePicture(await picture(page), dump, 'after the flood');
    assert.deepEqual(page.errors, []);
    await page.browserContext().close();
  });
});

test('a key stops a level-8 search within 100 ms', async t => {
  const page = await openGame(browser, url);
  await play(page, parseKeyScript(`${FOUR_MOVES} 8`));
  const latencies = [];
  for (let stop = 0; stop < 3; ++stop) {
    await untilWaiting(page);
    const turn = (await turnRow(page)).slice(0, TURN_TEXT_COLUMN - 1);
    await press(page, 'Space');
    await untilThinking(page);
    await new Promise(done => setTimeout(done, 300));
    assert.match(await turnRow(page), /thinking at level 8/, 'still thinking');
    // The moment the turn row stops saying so, seen by the page itself.
    const stopped = page.evaluate(row => new Promise(resolve => {
      const turn = document.querySelectorAll('#screen > div')[row - 1];
      new MutationObserver(() => {
        if (!turn.textContent.includes('thinking')) resolve(performance.now());
      }).observe(turn, {subtree: true, childList: true, characterData: true});
    }), TURN_ROW);
    await press(page, 'Left');
    latencies.push((await stopped) - await page.evaluate(() => Module.page.lastKeyAt));
    assert.equal((await turnRow(page)).slice(0, TURN_TEXT_COLUMN - 1), turn, 'the same player to move');
  }
  await untilWaiting(page);
  assert.match((await picture(page)).text[INFO_ROW - 1], /^s you, o you, x you/);
  latencies.sort((a, b) => a - b);
  t.diagnostic(`stopped after ${latencies.map(ms => ms.toFixed(1)).join(', ')} ms`);
  assert.ok(latencies[1] < 100, `stopped after ${latencies.map(ms => ms.toFixed(1)).join(', ')} ms`);
  await page.browserContext().close();
});
