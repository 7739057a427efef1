#include "platform/terminal_legend.h"

namespace quillmere {

namespace {

// A cell of the hexagon has no neighbour straight above or below it, so Up
// and Down take the ones up-right and down-left, as PgUp and End do.
constexpr const char* LEGEND[LEGEND_ROWS] = {
    "Move the cursor   Home PgUp: up-left, up-right     Left Right: along the row",
    "                  End PgDn: down-left, down-right  Up is PgUp, Down is End",
    "Play              Enter on your piece, then Enter one cell away (clone) or two",
    "                  away (jump); Enter beside your pieces clones; no move: passes",
    "Computer          1-9: level (1 then 1-6: 11-16)   Space: it plays this seat",
    "                  any key while it thinks stops it",
    "Take back, replay Ctrl-Left Ctrl-Right: a move     Ctrl-PgUp Ctrl-PgDn: all",
    "Edit at move 0    Ins: put s, o, x in turn         Del: remove, block, unblock",
    "Save, load, leave F2: save   F3: load              Esc: leave",
    "Options           Ctrl-A: show thinking  Ctrl-B: blink moves  Ctrl-S: tone",
};

}  // namespace

std::span<const char* const> legend_lines() { return LEGEND; }

}  // namespace quillmere
