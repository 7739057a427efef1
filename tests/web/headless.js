// The same keys in the headless runner: quillmere-tool keys, its screen
// dumps read back, and key scripts read as the runner reads them (names,
// single characters, quoted texts, @screen; @poll is for the runner alone).
import {execFileSync} from 'node:child_process';
import {dirname, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const TOOL = resolve(ROOT, process.env.QUILLMERE_TOOL || 'build/debug/quillmere-tool');

const DUMP_ROWS = 25;

// The dumps of a run of script (text) in directory, which the program's
// files are relative to; a dump without backgrounds stands on black.
export function headlessDumps(script, directory) {
  const out = execFileSync(TOOL, ['keys', '-'], {input: script, cwd: directory, encoding: 'latin1'});
  return out.split(/^screen\n/m).slice(1).map(block => {
    const lines = block.split('\n');
    const text = lines.slice(0, DUMP_ROWS).map(line => line.slice(1, -1));
    const colours = lines.slice(DUMP_ROWS + 1, 2 * DUMP_ROWS + 1);
    const cursor = lines[2 * DUMP_ROWS + 1].split(' ').slice(1).map(Number);
    // "sound 440:25 bell": the tones' frequencies and the bells.
    const sounds = lines[2 * DUMP_ROWS + 2].split(' ').slice(1).map(sound => (sound === 'bell' ? sound : Number(sound.split(':')[0])));
    const marked = lines[2 * DUMP_ROWS + 4] === 'backgrounds';
    const backgrounds = marked ? lines.slice(2 * DUMP_ROWS + 5, 3 * DUMP_ROWS + 5) : Array(DUMP_ROWS).fill('0'.repeat(80));
    return {text, colours, backgrounds, cursor, sounds};
  });
}

export function parseKeyScript(script) {
  const steps = [];
  const tokens = script.match(/"[^"\n]*"|#[^\n]*|[^\s#]+/g) || [];
  for (const token of tokens) {
    if (token.startsWith('#')) continue;
    if (token === '@screen') steps.push({screen: true});
    else if (token === '@poll' || token.startsWith('code:')) throw new Error(`${token} is the runner's alone`);
    else if (token.startsWith('"')) for (const c of token.slice(1, -1)) steps.push({key: c});
    else steps.push({key: token});
  }
  return steps;
}
