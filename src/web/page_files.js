// The page's files, inside the module (a --pre-js: it sees the module's FS).
// The state directory ($XDG_STATE_HOME) is a directory of the browser's
// IndexedDB (emscripten's IDBFS): read in before the game starts, and
// written back each time the game has put one of its files in place, so
// that a reload, or a tab closed while the computer thinks, finds the game
// as the game last kept it. Records are saved into and loaded from a
// directory of their own in memory, the game's working directory; a record
// that the game has written is offered as a download, and a file that the
// player picks is put there for the game's reader.
Module.files = (function () {
  const STATE_HOME = '/state';
  const PROGRAM_DIRECTORY = STATE_HOME + '/quillmere';  // state_directory.cpp
  const RECORDS = '/records';

  let stored = true;   // false where the browser keeps nothing
  let writing = false; // a write to the browser's storage is under way
  let changed = false; // and another is due after it

  function keep() {
    if (!stored) return;
    if (writing) {
      changed = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) Module.page.notice('The browser refused to keep the game: ' + error);
      if (changed) {
        changed = false;
        keep();
      }
    });
  }

  function holdsKeptGame() {
    const found = FS.analyzePath(PROGRAM_DIRECTORY);
    return found.exists && FS.readdir(PROGRAM_DIRECTORY).some(name => name !== '.' && name !== '..');
  }

  // Before the game starts: the directories, the kept files read in, and
  // --resume when they hold a game.
  function prepare() {
    ENV['XDG_STATE_HOME'] = STATE_HOME;
    FS.mkdir(STATE_HOME);
    FS.mount(IDBFS, {}, STATE_HOME);
    FS.mkdir(RECORDS);
    FS.chdir(RECORDS);
    addRunDependency('kept game');
    FS.syncfs(true, function (error) {
      if (error) {
        stored = false;
        Module.page.notice('This browser keeps nothing for this page: a reload begins a new game.');
      } else if (holdsKeptGame()) {
        Module.arguments.push('--resume');
      }
      removeRunDependency('kept game');
    });
  }

  Module.arguments = Module.arguments || [];
  Module.preRun = [].concat(Module.preRun || [], prepare);
  addEventListener('pagehide', keep);

  // The base name that a path of the game ends in.
  function baseName(path) {
    return path.slice(path.lastIndexOf('/') + 1);
  }

  return {
    // A file that the game has put in place whole.
    written: function (path) {
      const full = FS.lookupPath(path).path;
      if (full.startsWith(STATE_HOME + '/')) keep();
      else Module.page.offerDownload(baseName(full), FS.readFile(full));
    },
    // Puts bytes under a name in the records' directory; gives the path to
    // type, relative to the game's working directory.
    put: function (name, bytes) {
      FS.writeFile(RECORDS + '/' + name, bytes);
      return name;
    },
  };
})();
