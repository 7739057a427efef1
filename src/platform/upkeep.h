// A long computation, between its polls of the keyboard, gives the installed
// host a moment to bring up to date what it shows beside the game's picture
// (the terminal's information row). No key is read and the in-memory screen
// is not touched, so a run behaves the same whether or not it is called.
#pragma once

namespace quillmere {

void host_upkeep();

}  // namespace quillmere
