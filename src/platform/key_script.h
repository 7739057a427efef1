// Key scripts: the keys of a headless run, written as text. The whole script
// is read and checked before the run starts, so a mistake in it never shows
// up halfway through a game; the runner then walks the parsed steps.
//
// Tokens are separated by white space; '#' starts a comment that runs to the
// end of the line. A token is a key name (Enter, Ctrl-Left, F2, ...), code:N,
// a quoted "text" (one key per character), a single character, "@poll N"
// (the next key is typed while the program is busy, after N "no" answers of
// key_waiting) or "@screen" (a dump of the screen at that point).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_codes.h"

namespace quillmere {

struct ScriptStep {
  enum Kind { KEY, SCREEN } kind;
  KeyCode key;  // KEY: the key code; one >= 256 is delivered as 0, key / 256
  // KEY: how many "no" answers of key_waiting pass before the key becomes
  // waiting, or TYPED_WHEN_ASKED for a key typed only when read_key asks.
  std::int64_t poll;
};

inline constexpr std::int64_t TYPED_WHEN_ASKED = -1;

struct KeyScript {
  std::vector<ScriptStep> steps;
};

// Parses a whole script. On a mistake returns false and sets error to a
// one-line description that names the line.
bool parse_key_script(std::string_view text, KeyScript& script, std::string& error);

}  // namespace quillmere
