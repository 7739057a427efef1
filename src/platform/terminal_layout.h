// What a program shows beside its in-memory screen, in the rows below its
// picture: an information row that it composes whenever the front end shows
// the screen, and lines of a legend. The terminal front end and the web page
// both show them from this one description.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/console.h"

namespace quillmere {

struct TerminalLayout {
  const char* title;   // names the program in the notice of a terminal too small
  int rows_needed;     // the screen's rows 1 .. rows_needed, all 80 columns
  int info_row;        // 0 for none
  // Fills SCREEN_COLUMNS cells of the information row at a time in ms.
  void (*compose_info)(std::uint64_t now_ms, ScreenCell* line);
  int legend_first_row;
  std::span<const std::string> legend;  // none for no legend
};

// The cells of a legend row (legend_first_row and the rows after it): its
// text in dark grey, the rest of the row blank.
void compose_legend_row(const TerminalLayout& layout, int row, ScreenCell* line);

}  // namespace quillmere
