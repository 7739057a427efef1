#include "platform/terminal_colours.h"

namespace quillmere {

namespace {

constexpr int CONSOLE_COLOURS = 16;
constexpr int BASIC_COLOURS = 8;
constexpr std::uint8_t LIGHT_BIT = 0x08;
constexpr int BACKGROUND_SHIFT = 4;
constexpr std::uint8_t BACKGROUND_BITS = 0x07;
constexpr std::uint8_t BLINK_BIT = 0x80;

constexpr std::uint8_t FIRST_PRINTABLE = 32;
constexpr std::uint8_t LAST_PRINTABLE = 126;
constexpr chtype UNPRINTABLE = '?';

// The console's colours 0-7 by meaning; 8-15 are their light forms, which
// terminals of 16 colours number the same way plus 8.
constexpr short CURSES_COLOUR[BASIC_COLOURS] = {
    COLOR_BLACK, COLOR_BLUE, COLOR_GREEN,   COLOR_CYAN,
    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW /* brown */, COLOR_WHITE /* light grey */,
};

bool colours_available = false;
bool light_colours_available = false;

// Colour pairs are handed out as they are first needed: the game uses a
// handful, and terminals of 8 colours offer only 64 pairs.
short pair_of[CONSOLE_COLOURS][BASIC_COLOURS];
short pairs_used = 0;

short colour_pair(std::uint8_t foreground, std::uint8_t background) {
  short& pair = pair_of[foreground][background];
  if (pair == 0 && pairs_used + 1 < COLOR_PAIRS) {
    const short base = CURSES_COLOUR[foreground & ~LIGHT_BIT];
    const short shown = (foreground & LIGHT_BIT) && light_colours_available ? base + BASIC_COLOURS
                                                                            : base;
    pair = ++pairs_used;
    init_pair(pair, shown, CURSES_COLOUR[background]);
  }
  return pair;
}

}  // namespace

void start_terminal_colours() {
  colours_available = has_colors() && start_color() == OK;
  light_colours_available = colours_available && COLORS >= CONSOLE_COLOURS;
}

chtype terminal_cell(ScreenCell cell) {
  const std::uint8_t foreground = cell.attribute & FOREGROUND_BITS;
  const std::uint8_t background = (cell.attribute >> BACKGROUND_SHIFT) & BACKGROUND_BITS;
  chtype shown = cell.character >= FIRST_PRINTABLE && cell.character <= LAST_PRINTABLE
                     ? cell.character
                     : UNPRINTABLE;
  if ((foreground & LIGHT_BIT) && !light_colours_available) shown |= A_BOLD;
  if (cell.attribute & BLINK_BIT) shown |= A_BLINK;
  if (colours_available) shown |= COLOR_PAIR(colour_pair(foreground, background));
  return shown;
}

}  // namespace quillmere
