// Headless runs: the program plays on the in-memory screen with keys from a
// key script and virtual time, and the screen is dumped as text wherever the
// script asks and at the end. The game code cannot tell this host from a
// terminal; tests of the game run whole scenarios through it in-process.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/key_script.h"

namespace quillmere {

// Runs program from a blank screen with the keys of script and writes the
// dumps to out. The run ends when the program returns, or when it waits for
// a key and the script has none left (the program is then unwound from
// inside read_key); either way a final dump follows. Returns the exit status
// of the run, 0.
int run_headless(const KeyScript& script, void (*program)(), std::FILE* out);

// The same for a script given as text; gives all dumps as one text, or
// "script error: ..." for a malformed script.
std::string run_headless_text(std::string_view script_text, void (*program)());

}  // namespace quillmere
