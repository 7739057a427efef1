// The hint (?): the move that the computer would choose for the person whose
// turn it is, at the level and of the kind that Space gives, told on the
// information line ("hint: D4-F5, takes 3") with the board cursor put on the
// piece to move, or for a clone on the cell to clone to. The seat stays the
// person's and nothing is played; a piece chosen before is let go. A key
// stops the hint as it stops the computer.
#pragma once

namespace quillmere {

void give_hint();

}  // namespace quillmere
