// The four history commands of the command loop: walking backwards and
// forwards through the recorded line. Each ends with every seat played by a
// person, so that after moving through the history no seat plays by itself.
#pragma once

namespace quillmere {

void take_back_one();   // Ctrl-Left
void take_back_all();   // Ctrl-PgUp
void replay_next();     // Ctrl-Right: the next move and the forced passes after it
void replay_all();      // Ctrl-PgDn

}  // namespace quillmere
