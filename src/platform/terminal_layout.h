// What a program shows beside its in-memory screen, in the rows below its
// picture: an information row that it composes whenever the front end shows
// the screen, as wide as the terminal, which may keep a last row of its own
// when the program ends, and lines of a legend. The terminal front end and
// the web page both show them from this one description.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/console.h"

namespace quillmere {

// The widest information row a front end asks for.
inline constexpr int WIDEST_INFO_ROW = 4 * SCREEN_COLUMNS;

struct TerminalLayout {
  const char* title;   // names the program in the notice of a terminal too small
  int rows_needed;     // the screen's rows 1 .. rows_needed, all 80 columns
  int info_row;        // 0 for none
  // Fills width cells (at least SCREEN_COLUMNS) of the information row at a
  // time in ms.
  void (*compose_info)(std::uint64_t now_ms, int width, ScreenCell* line);
  // When the program has ended: fills width cells of the row that stays on
  // the information row below the final picture, or gives false for none.
  bool (*compose_last_info)(int width, ScreenCell* line);
  int legend_first_row;
  std::span<const std::string> legend;  // none for no legend
};

// The cells of a legend row (legend_first_row and the rows after it): its
// text in dark grey, the rest of the row blank.
void compose_legend_row(const TerminalLayout& layout, int row, ScreenCell* line);

}  // namespace quillmere
