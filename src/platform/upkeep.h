// Requests to the installed host about what it shows, not about the game:
// a long computation, between its polls of the keyboard, gives it a moment to
// bring up to date what it shows beside the game's picture (the terminal's
// information row); a person who sees the terminal's picture spoilt asks it
// to draw every row again. No key is read and the in-memory screen is not
// touched, so a run behaves the same whether or not they are called.
#pragma once

namespace quillmere {

void host_upkeep();
void host_redraw();

}  // namespace quillmere
