// The key legend that the terminal front end shows below the game: the game
// draws only on rows 1-13, so a terminal of 24 rows or more has room for a
// short table of every key, in dark grey, for whoever plays for the first
// time. It is the terminal's alone: the in-memory screen never holds it, so
// headless runs do not see it. quillmere --help prints the same lines.
#pragma once

#include <span>

namespace quillmere {

// 1-based terminal rows.
inline constexpr int LEGEND_FIRST_ROW = 15;
inline constexpr int LEGEND_ROWS = 10;
inline constexpr int LEGEND_LAST_ROW = LEGEND_FIRST_ROW + LEGEND_ROWS - 1;

// LEGEND_ROWS lines, each narrower than the game's 80 columns.
std::span<const char* const> legend_lines();

}  // namespace quillmere
