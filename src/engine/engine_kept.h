// The engine as it stands, kept while a game other than the one in play is
// played on it (a kept game read, the game in play taken back to its start)
// and put back exactly when the object goes: the position, the move
// registers and their capture masks, and the redraw flag, which stays clear
// meanwhile so that nothing is drawn.
#pragma once

#include <cstdint>

#include "engine/moves.h"
#include "engine/position.h"

namespace quillmere {

class EngineKept {
 public:
  EngineKept()
      : position_(position),
        from_(move_from),
        to_(move_to),
        next_(capture_mask_next),
        prev_(capture_mask_prev),
        redraw_(redraw_on_change) {
    redraw_on_change = 0;
  }
  ~EngineKept() {
    position = position_;
    move_from = from_;
    move_to = to_;
    capture_mask_next = next_;
    capture_mask_prev = prev_;
    redraw_on_change = redraw_;
  }
  EngineKept(const EngineKept&) = delete;
  EngineKept& operator=(const EngineKept&) = delete;

 private:
  const Position position_;
  const Cell from_, to_;
  const std::uint8_t next_, prev_, redraw_;
};

}  // namespace quillmere
