// The computer's thinking line as the game shows it: one entry per
// iteration, the depth and the move found ("1:B2 2:A1C3 "), in dark grey
// from column 1 of row 12, running on into row 13.
#pragma once

namespace quillmere {

// Makes it the computer's thinking display.
void install_thinking_line();

// Blanks both rows (Ctrl-A switching the display off).
void clear_thinking_line();

}  // namespace quillmere
