// The web page of the game, the page's half of the web host
// (src/platform/web_host.cpp calls it as Module.page): it draws the game's
// 80 x 25 screen and the rows that the host puts below the picture, turns
// the browser's keys and the page's buttons into the game's key codes,
// sounds the tones, and hands records between the game and the player.
// The module's files are page_files.js's.
'use strict';

var Module = (function () {
  const COLUMNS = 80;
  const ROWS = 25;
  const CELL_BYTES = 2; // the character as it is shown, then the attribute

  // Key codes as the game reads them: an ordinary key its character code,
  // an extended one 256 x its scan code (platform/key_codes.h), by the names
  // that key scripts give them.
  const extended = scan => scan * 256;
  const KEY_CODES = {
    'Backspace': 8, 'Tab': 9, 'Enter': 13, 'Esc': 27, 'Space': 32,
    'Ctrl-A': 1, 'Ctrl-B': 2, 'Ctrl-L': 12, 'Ctrl-N': 14, 'Ctrl-S': 19, 'Ctrl-T': 20,
    'F2': extended(0x3C), 'F3': extended(0x3D),
    'Home': extended(0x47), 'Up': extended(0x48), 'PgUp': extended(0x49),
    'Left': extended(0x4B), 'Right': extended(0x4D),
    'End': extended(0x4F), 'Down': extended(0x50), 'PgDn': extended(0x51),
    'Ins': extended(0x52), 'Del': extended(0x53),
    'Ctrl-Left': extended(0x73), 'Ctrl-Right': extended(0x74),
    'Ctrl-PgDn': extended(0x76), 'Ctrl-PgUp': extended(0x84),
  };
  // The browser's names of the keys that are not characters.
  const BROWSER_KEYS = {
    Backspace: 'Backspace', Tab: 'Tab', Enter: 'Enter', Escape: 'Esc',
    F2: 'F2', F3: 'F3', Home: 'Home', ArrowUp: 'Up', PageUp: 'PgUp',
    ArrowLeft: 'Left', ArrowRight: 'Right', End: 'End', ArrowDown: 'Down',
    PageDown: 'PgDn', Insert: 'Ins', Delete: 'Del',
  };
  const FIRST_PRINTABLE = 32;
  const LAST_PRINTABLE = 126;

  // Keys typed faster than the game reads them wait here, as in a
  // terminal's input buffer; beyond this many, more are dropped.
  const KEY_LIMIT = 64;

  // F3: the reader's question on row 12 (record/record_reader.cpp), and the
  // most of a picked file that the page hands it: a byte beyond the largest
  // record, so that a larger file is refused as in the terminal.
  const LOAD_QUESTION = '  Enter the pathname from where to load the game';
  const PROMPT_ROW = 12;
  const LARGEST_LOAD = (1 << 20) + 1;
  const LONGEST_NAME = 48;
  const GAME_WAIT_LIMIT_MS = 2000;

  const TONE_GAIN = 0.15;
  const TONE_RAMP_S = 0.002;
  const BELL_MS = 150;

  const element = id => document.getElementById(id);

  // The grid of cells, and what each one shows.
  const cells = [];
  const shownCharacter = new Uint8Array(COLUMNS * ROWS);
  const shownAttribute = new Uint8Array(COLUMNS * ROWS).fill(0xFF);
  const screenBytes = new Uint8Array(COLUMNS * ROWS * CELL_BYTES);
  const hostRows = new Array(ROWS).fill(false); // rows the host draws over
  let cursor = null;
  let cursorAt = [1, 1];

  function buildGrid() {
    const grid = element('screen');
    for (let row = 0; row < ROWS; ++row) {
      const line = document.createElement('div');
      for (let column = 0; column < COLUMNS; ++column) {
        const cell = document.createElement('span');
        cell.textContent = ' ';
        line.appendChild(cell);
        cells.push(cell);
      }
      grid.appendChild(line);
    }
    fitToWindow();
  }

  function classOf(attribute) {
    const background = (attribute >> 4) & 7;
    return 'f' + (attribute & 15) + (background ? ' b' + background : '') + (attribute & 0x80 ? ' blink' : '');
  }

  function drawRow(row, bytes, offset) {
    for (let column = 0; column < COLUMNS; ++column) {
      const index = row * COLUMNS + column;
      const character = bytes[offset + column * CELL_BYTES];
      const attribute = bytes[offset + column * CELL_BYTES + 1];
      if (shownCharacter[index] === character && shownAttribute[index] === attribute) continue;
      shownCharacter[index] = character;
      shownAttribute[index] = attribute;
      cells[index].textContent = String.fromCharCode(character);
      cells[index].className = classOf(attribute);
    }
  }

  function drawScreen() {
    for (let row = 0; row < ROWS; ++row)
      if (!hostRows[row]) drawRow(row, screenBytes, row * COLUMNS * CELL_BYTES);
  }

  // Drawing a cell anew takes its mark away.
  function placeCursor(column, row) {
    if (cursor) cursor.classList.remove('cursor');
    cursor = cells[(row - 1) * COLUMNS + column - 1];
    cursor.classList.add('cursor');
    cursorAt = [column, row];
  }

  // A whole number of pixels a character, as large as the window allows.
  function fitToWindow() {
    const grid = element('screen');
    const probe = document.createElement('span');
    probe.textContent = 'M'.repeat(COLUMNS);
    probe.style.cssText = 'position:absolute;visibility:hidden;font-size:100px';
    grid.appendChild(probe);
    const widthPerPixel = probe.getBoundingClientRect().width / COLUMNS / 100;
    grid.removeChild(probe);
    const lineHeight = 1.2;
    const spare = element('controls').offsetHeight + element('notice').offsetHeight +
                  element('downloads').offsetHeight + 48;
    const size = Math.floor(Math.min((innerWidth - 24) / (COLUMNS * widthPerPixel),
                                     (innerHeight - spare) / (ROWS * lineHeight)));
    grid.style.fontSize = Math.max(size, 6) + 'px';
    grid.style.lineHeight = Math.round(Math.max(size, 6) * lineHeight) + 'px';
  }

  // Keys.
  const typed = [];
  let wakeGame = null;     // ends the game's wait for a key
  let gameWaiting = false; // the game waits for a key and has none
  let waitStarted = [];    // called when the game next waits for a key
  let lastKeyAt = 0;

  // Resolves once the game waits for a key, or after a while regardless.
  function gameWaits() {
    if (gameWaiting) return Promise.resolve();
    return new Promise(resolve => {
      waitStarted.push(resolve);
      setTimeout(resolve, GAME_WAIT_LIMIT_MS);
    });
  }

  function type(code) {
    if (typed.length >= KEY_LIMIT) return;
    typed.push(code);
    if (wakeGame) wakeGame();
  }

  function typeText(text) {
    for (const character of text) type(character.charCodeAt(0));
  }

  // The game's code for a browser key, or undefined for a key that the
  // browser keeps (it then does what it always does).
  function codeOf(event) {
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if ((event.altKey && !altGraph) || event.metaKey) return undefined;
    const named = BROWSER_KEYS[event.key] || (event.key === ' ' ? 'Space' : undefined);
    if (event.ctrlKey && !altGraph) {
      const base = named || (event.key.length === 1 ? event.key.toUpperCase() : '');
      return KEY_CODES['Ctrl-' + base];
    }
    if (named) return KEY_CODES[named];
    if (event.key.length !== 1) return undefined;
    const code = event.key.charCodeAt(0);
    return code >= FIRST_PRINTABLE && code <= LAST_PRINTABLE ? code : undefined;
  }

  function pressKey(code) {
    startAudio();
    if (code === KEY_CODES['F3']) load();
    else type(code);
  }

  function onKeyDown(event) {
    if (event.target.closest && event.target.closest('button')) return;
    const code = codeOf(event);
    if (code === undefined) return;
    event.preventDefault();
    lastKeyAt = event.timeStamp;
    pressKey(code);
  }

  // F3: the game asks for the path and the page offers a file picker; the
  // picked file goes into the game's working directory and its name into
  // the game's prompt, when the prompt still waits for it untouched.
  function load() {
    const picking = gameWaiting;
    type(KEY_CODES['F3']);
    if (picking) element('picker').click();
  }

  function safeName(name) {
    const plain = Array.from(name, c => (c > ' ' && c <= '~' && c !== '/' ? c : '_')).join('');
    const cut = plain.slice(-LONGEST_NAME);
    return cut.replace(/^\.+/, '') || 'record';
  }

  function rowText(row) {
    return String.fromCharCode(...shownCharacter.subarray((row - 1) * COLUMNS, row * COLUMNS));
  }

  function loadPromptOpen() {
    return gameWaiting && !hostRows[PROMPT_ROW - 1] && rowText(PROMPT_ROW).startsWith(LOAD_QUESTION);
  }

  async function picked() {
    const picker = element('picker');
    const file = picker.files[0];
    picker.value = '';
    if (!file) return;
    const bytes = new Uint8Array(await file.slice(0, LARGEST_LOAD).arrayBuffer());
    const path = Module.files.put(safeName(file.name), bytes);
    await gameWaits();
    if (loadPromptOpen()) typeText(path + '\r');
    else notice(path + ' is ready to load: press F3 and type its name.');
  }

  // The sounds that the game asked for, the latest few, for the tests.
  const SOUNDS_KEPT = 64;
  const sounds = [];
  function noteSound(sound) {
    if (sounds.length === SOUNDS_KEPT) sounds.shift();
    sounds.push(sound);
  }

  // Sound: an oscillator for each tone, started where the browser allows
  // sound, at the first key or click.
  let audio = null;
  let tone = null;

  function startAudio() {
    if (audio || !window.AudioContext) return;
    audio = new AudioContext();
  }

  function toneOn(hz) {
    toneOff();
    noteSound(hz);
    if (!audio) return;
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.frequency.value = hz;
    gain.gain.setValueAtTime(0, audio.currentTime);
    gain.gain.linearRampToValueAtTime(TONE_GAIN, audio.currentTime + TONE_RAMP_S);
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start();
    tone = {oscillator, gain};
  }

  function toneOff() {
    if (!tone) return;
    const end = audio.currentTime + TONE_RAMP_S;
    tone.gain.gain.linearRampToValueAtTime(0, end);
    tone.oscillator.stop(end);
    tone = null;
  }

  function ringBell() {
    noteSound('bell');
    const grid = element('screen');
    grid.classList.add('bell');
    setTimeout(() => grid.classList.remove('bell'), BELL_MS);
  }

  function notice(text) {
    const line = element('notice');
    line.textContent = text;
    line.hidden = !text;
    fitToWindow();
  }

  // A record that the game has saved: downloaded at once, and kept as a
  // link on the page.
  const links = new Map();
  function offerDownload(name, bytes) {
    const old = links.get(name);
    if (old) {
      URL.revokeObjectURL(old.href);
      old.remove();
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    link.download = name;
    link.textContent = name;
    links.set(name, link);
    element('downloads').hidden = false;
    element('downloads').appendChild(link);
    fitToWindow();
    link.click();
  }

  // The browser's turns while the game computes: a message to the page
  // itself comes back after the events that wait, without the delay of a
  // timer.
  const turns = new MessageChannel();
  let turnTaken = null;
  turns.port1.onmessage = () => turnTaken();

  const page = {
    // For the tests and the benchmark: when the first picture was drawn,
    // when the last key came, whether the game waits for a key with none
    // left to read, how many keys wait, whether a game has ended, and the
    // tones (by frequency) and bells since the last look.
    firstPictureAt: null,
    get lastKeyAt() { return lastKeyAt; },
    get waiting() { return gameWaiting && typed.length === 0; },
    get pendingKeys() { return typed.length; },
    get over() { return !element('over').hidden; },
    takeSounds() { return sounds.splice(0); },

    showScreen(bytes, column, row) {
      screenBytes.set(bytes);
      drawScreen();
      placeCursor(column, row);
      if (page.firstPictureAt === null) page.firstPictureAt = performance.now();
    },
    showRow(row, bytes) {
      hostRows[row - 1] = true;
      drawRow(row - 1, bytes, 0);
    },
    endRows() {
      hostRows.fill(false);
      drawScreen();
      placeCursor(...cursorAt);
    },
    takeKey() {
      return typed.length ? typed.shift() : -1;
    },
    giveTurn() {
      return new Promise(resolve => {
        turnTaken = resolve;
        turns.port2.postMessage(null);
      });
    },
    waitForKey(ms) {
      return new Promise(resolve => {
        const done = () => {
          clearTimeout(timer);
          wakeGame = null;
          gameWaiting = false;
          resolve();
        };
        const timer = setTimeout(done, ms);
        wakeGame = done;
        gameWaiting = true;
        const started = waitStarted;
        waitStarted = [];
        for (const resolve of started) resolve();
      });
    },
    waitForNewGame() {
      const over = element('over');
      over.hidden = false;
      element('new-game').focus();
      return new Promise(resolve => {
        element('new-game').onclick = () => {
          over.hidden = true;
          typed.length = 0;
          element('new-game').blur();
          resolve();
        };
      });
    },
    toneOn,
    toneOff,
    ringBell,
    notice,
    offerDownload,
  };

  // The script stands at the end of the page, so that the page is there.
  {
    buildGrid();
    addEventListener('resize', fitToWindow);
    document.addEventListener('keydown', onKeyDown);
    document.addEventListener('pointerdown', startAudio);
    for (const button of document.querySelectorAll('#controls button')) {
      // The keyboard stays with the page.
      button.addEventListener('mousedown', event => event.preventDefault());
      button.addEventListener('click', () => pressKey(KEY_CODES[button.dataset.key]));
    }
    element('picker').addEventListener('change', picked);
  }

  return {
    page: page,
    onAbort: what => notice('The game has stopped (' + what + '); a reload takes up the game as it was kept.'),
  };
})();
