/*
 * Steady-clock microseconds from an unspecified epoch: good for intervals, not wall time.
 */
#include <chrono>

#include "platform/clock.h"

namespace quillmere {

std::int64_t steady_microseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace quillmere
