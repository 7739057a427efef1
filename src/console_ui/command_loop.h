// The command loop: one turn per pass. It shows the status line, asks the
// turn input for a command (a ready move or a key for the loop) and carries
// it out, until Esc.
#pragma once

namespace quillmere {

void command_loop();

}  // namespace quillmere
