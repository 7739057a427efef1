// The program as a whole: start a run, run the command loop until Esc,
// leave the picture with the cursor below the board. Both the terminal front
// end and the headless runner call run_game once per process, after
// installing their host.
#pragma once

#include "platform/terminal_layout.h"

namespace quillmere {

// What the game shows beside its picture, for every front end: the rows it
// needs, the information row with its last row after the end, the legend.
TerminalLayout game_layout();

void run_game();  // start_run, then play_until_esc

// The command loop until Esc, the watcher of the game told that the run
// ends, then the cursor below the board.
void play_until_esc();

// Where every run starts: the hooks by which the engine and the computer
// draw installed, every setting at its start value, an empty history, the
// new-game position with player 0 to move, and the picture drawn. run_game
// begins with it, and so does every harness that drives parts of the game,
// however many runs it starts in one process.
void start_run();

}  // namespace quillmere
