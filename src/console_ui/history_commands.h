// The history commands of the command loop: a new move, and the four that
// walk backwards and forwards through the recorded line. Each of the four
// ends with every seat played by a person, so that after moving through the
// history no seat plays by itself.
#pragma once

namespace quillmere {

// Enter: the move that stands ready in the move registers. It drops whatever
// was recorded beyond it; at the end of the history there is no room for it
// and its end mark, so it is refused with a beep.
void play_ready_move();

void take_back_one();   // Ctrl-Left
void take_back_all();   // Ctrl-PgUp
void replay_next();     // Ctrl-Right: the next move and the forced passes after it
void replay_all();      // Ctrl-PgDn

// u: back to the previous turn of the person who pressed it, the side to
// move, with every seat kept, so that the computer's seats play again after
// the person's next move. The moves taken back stay recorded.
void take_back_my_move();

}  // namespace quillmere
