// Millisecond delays on the installed host (virtual time when headless), and
// the real time that passes, which a time budget is measured against.
#pragma once

#include <cstdint>

namespace quillmere {

void delay_ms(unsigned ms);
// The installed host's clock in ms, from any origin: what a person sees pass,
// virtual when headless, so that a headless run never depends on the
// machine's speed.
std::uint64_t host_now_ms();

// Microseconds of a steady clock, real on every host: a search that stops on
// its time budget must stop also when the host's delays are only counted.
std::int64_t steady_microseconds();
// A clock of that kind, for whoever lets a clock be chosen.
using MicrosecondClock = std::int64_t (*)();

}  // namespace quillmere
