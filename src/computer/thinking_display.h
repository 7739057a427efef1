// The thinking display: while the computer searches, each iteration shows
// its depth and the move it found, when the show_thinking setting (switched
// by Ctrl-A) is on. Where and how it is shown is the game console's, which
// installs the display as it installs the board's redraw hook; until then
// nothing is shown.
#pragma once

#include <cstdint>

#include "engine/board.h"

namespace quillmere {

extern std::uint8_t show_thinking;

struct ThinkingDisplay {
  void (*start)();                   // a new search: the old entries go
  void (*depth)(int depth);          // before an iteration: "<depth>:"
  void (*move)(Cell from, Cell to);  // after it: the move it found
  // Now and then during a search, whether or not the thinking is shown: a
  // chance to show how far it has come, between the polls of the keyboard,
  // which deep subtrees make rare.
  void (*progress)();
};

void install_thinking_display(const ThinkingDisplay& display);

// The installed display, called only while show_thinking is on.
void start_thinking_line();
void show_thinking_depth(int depth);
void show_thinking_move(Cell from, Cell to);
// Called whatever show_thinking says.
void show_thinking_progress();

}  // namespace quillmere
