// The web page's host: a run on the page's main thread, built with
// emscripten. The page (src/web/) draws the in-memory screen with the
// information row and the legend below the picture, as the terminal front
// end does, turns the browser's keys into the game's codes, plays tones
// through Web Audio and keeps the files that the game writes: those of the
// state directory in the browser's storage, any other offered as a
// download. The game cannot tell this host from any other.
// The game stays one blocking loop: where it waits (read_key, delay_ms) the
// host awaits the browser, and while it computes, key_waiting gives the
// browser a turn every few milliseconds (asyncify unwinds the stack and
// winds it back), so that the page keeps drawing and a key stops the
// computer at once.
#pragma once

#include "platform/terminal_layout.h"

namespace quillmere {

// Runs first with the host installed; then, each time a game has ended and
// the player asks the page for a new one, again. Never returns.
[[noreturn]] void run_in_page(void (*first)(), void (*again)(), const TerminalLayout& layout);

}  // namespace quillmere
