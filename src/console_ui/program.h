// The program as a whole: set up a new game, draw the screen, run the
// command loop until Esc, leave the picture with the cursor below the board.
// Both the terminal front end and the headless runner call run_game once per
// process, after installing their host.
#pragma once

namespace quillmere {

void run_game();

}  // namespace quillmere
