// Position strings, for the tool and the tests: the nine rows A to I
// separated by '/', each row's playable cells in column order in the glyphs
// of the screen ('.' empty, 's' 'o' 'x' a piece of player 0, 1, 2, '#'
// blocked), then one blank and the glyph of the side to move:
//   s...o/....../......./......../x.......x/......../......./....../o...s s
// A position is built from the new game through the piece operations and
// blocking, so every counter is exact.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

inline constexpr std::string_view START_POSITION =
    "s...o/....../......./......../x.......x/......../......./....../o...s s";

// Checks a position string without touching the position: what is wrong,
// or an empty string.
std::string check_position_text(std::string_view text);

// Sets up the position; on a malformed string returns what is wrong and
// leaves the position undefined. Returns an empty string on success.
std::string set_up_position(std::string_view text);

// The string of the current position.
std::string position_string();

}  // namespace quillmere
