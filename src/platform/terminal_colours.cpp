#include "platform/terminal_colours.h"

#include <curses.h>

#include <algorithm>
#include <cstdlib>

namespace quillmere {

namespace {

constexpr int CONSOLE_COLOURS = 16;
constexpr int BASIC_COLOURS = 8;
constexpr std::uint8_t LIGHT_BIT = 0x08;
constexpr std::uint8_t BACKGROUND_BITS = 0x07;
constexpr std::uint8_t BLINK_BIT = 0x80;

// The console's colours 0-7 by meaning; 8-15 are their light forms, which
// terminals of 16 colours number the same way plus 8.
constexpr short CURSES_COLOUR[BASIC_COLOURS] = {
    COLOR_BLACK, COLOR_BLUE, COLOR_GREEN,   COLOR_CYAN,
    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW /* brown */, COLOR_WHITE /* light grey */,
};

enum class Palette { NONE, BASIC, FULL };
Palette palette = Palette::NONE;
// Whether the terminal's own background can be asked for.
bool terminal_background = false;

// The convention of NO_COLOR: set and not empty, whatever its value.
bool colours_refused() {
  const char* refusal = std::getenv("NO_COLOR");
  return refusal != nullptr && *refusal != '\0';
}

// Colour pairs are handed out as they are first needed: the game uses a
// handful, and terminals of 8 colours offer only 64 pairs. A background
// past the console's eight is the terminal's own.
constexpr std::uint8_t TERMINAL_BACKGROUND = BASIC_COLOURS;
constexpr short CURSES_DEFAULT_COLOUR = -1;
short pair_of[CONSOLE_COLOURS][BASIC_COLOURS + 1];
short pairs_used = 0;

short colour_pair(short foreground, std::uint8_t background) {
  short& pair = pair_of[foreground][background];
  if (pair == 0 && pairs_used + 1 < COLOR_PAIRS) {
    pair = ++pairs_used;
    init_pair(pair, foreground,
              background == TERMINAL_BACKGROUND ? CURSES_DEFAULT_COLOUR : CURSES_COLOUR[background]);
  }
  return pair;
}

// The look of a foreground colour: the terminal's colour, if any, and the
// attributes that stand in for what the palette lacks.
struct Look {
  short colour;  // a curses colour; ignored without a palette
  chtype attributes;
};

Look look_of(std::uint8_t foreground) {
  const short base = CURSES_COLOUR[foreground & ~LIGHT_BIT];
  const bool light = (foreground & LIGHT_BIT) != 0;
  if (palette == Palette::FULL)
    return {light ? static_cast<short>(base + BASIC_COLOURS) : base, A_NORMAL};
  if (foreground == DARK_GREY) return {COLOR_WHITE, A_DIM};
  return {base, light ? A_BOLD : A_NORMAL};
}

}  // namespace

void start_terminal_colours() {
  if (colours_refused() || !has_colors() || start_color() != OK)
    palette = Palette::NONE;
  else
    palette = COLORS >= CONSOLE_COLOURS ? Palette::FULL : Palette::BASIC;
  terminal_background = palette != Palette::NONE && use_default_colors() == OK;
}

namespace {

chtype terminal_cell(ScreenCell cell, Backdrop backdrop) {
  // A blank outside the picture is the terminal's own, as erasing leaves it.
  if (backdrop == Backdrop::TERMINAL && cell.character == ' ') return ' ';
  const std::uint8_t foreground = cell.attribute & FOREGROUND_BITS;
  const std::uint8_t background = backdrop == Backdrop::TERMINAL && terminal_background
                                      ? TERMINAL_BACKGROUND
                                      : (cell.attribute >> BACKGROUND_SHIFT) & BACKGROUND_BITS;
  chtype shown = static_cast<unsigned char>(shown_character(cell.character));
  const Look look = look_of(foreground);
  shown |= look.attributes;
  if (cell.attribute & BLINK_BIT) shown |= A_BLINK;
  if (palette != Palette::NONE)
    shown |= COLOR_PAIR(colour_pair(look.colour, background));
  else if (background != BLACK)
    shown |= A_REVERSE;
  return shown;
}

}  // namespace

void show_terminal_row(int row, const ScreenCell* cells, Backdrop backdrop, int width) {
  chtype line[WIDEST_INFO_ROW];
  width = std::min(width, WIDEST_INFO_ROW);
  for (int column = 0; column < width; ++column) line[column] = terminal_cell(cells[column], backdrop);
  mvaddchnstr(row - 1, 0, line, width);
}

}  // namespace quillmere
