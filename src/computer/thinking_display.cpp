/*
 * Forwards each thinking call to the installed display, which starts as four do-nothing functions,
 * so calls made before install_thinking_display show nothing.
 */
#include "computer/thinking_display.h"

namespace quillmere {

std::uint8_t show_thinking;

namespace {

void show_no_start() {}
void show_no_depth(int) {}
void show_no_move(Cell, Cell) {}
void show_no_progress() {}

ThinkingDisplay installed = {show_no_start, show_no_depth, show_no_move, show_no_progress};

}  // namespace

// Copied by value, so later changes to the caller's struct have no effect.
void install_thinking_display(const ThinkingDisplay& display) { installed = display; }

void start_thinking_line() { installed.start(); }
void show_thinking_depth(int depth) { installed.depth(depth); }
void show_thinking_move(Cell from, Cell to) { installed.move(from, to); }
void show_thinking_progress() { installed.progress(); }

}  // namespace quillmere
