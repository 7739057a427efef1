/*
 * Turns one legend line into a row of screen cells for a front end to show.
 */
#include "platform/terminal_layout.h"

namespace quillmere {

void compose_legend_row(const TerminalLayout& layout, int row, ScreenCell* line) {
  const std::string& text = layout.legend[static_cast<std::size_t>(row - layout.legend_first_row)];
  for (std::size_t column = 0; column < SCREEN_COLUMNS; ++column)
    line[column] = column < text.size()
                       ? ScreenCell{static_cast<std::uint8_t>(text[column]), DARK_GREY}
                       : ScreenCell{' ', START_ATTRIBUTE};
}

}  // namespace quillmere
