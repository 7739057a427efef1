#include "linked_game/linked_host.h"

#include "platform/clock.h"
#include "platform/key_codes.h"

namespace quillmere {

namespace {

// The computer's search asks for a key very often; the link is served at
// most this often meanwhile, which keeps the question nearly free and
// everyone else's picture a few milliseconds behind at most.
constexpr std::int64_t SERVE_INTERVAL_US = 2'000;
// A wait for a key wakes at least this often, for the wrapped host to show
// its information row, which moves on five times a second.
constexpr int SHOW_INTERVAL_MS = 200;
// A host with no descriptor to wait on is asked for a key this often.
constexpr int KEY_POLL_MS = 10;

constexpr std::uint8_t EXTENDED = 0;
constexpr std::uint8_t LINK_SCAN_CODE = KEY_FROM_LINK >> EXTENDED_KEY_SHIFT;
constexpr std::uint8_t ESC_BYTE = static_cast<std::uint8_t>(KEY_ESC);

}  // namespace

LinkedHost::LinkedHost(Host& wrapped, LinkSide& side) : wrapped_(wrapped), side_(side) {}

void LinkedHost::serve_now_and_then() {
  const std::int64_t now = steady_microseconds();
  if (now - served_at_us_ < SERVE_INTERVAL_US) return;
  served_at_us_ = now;
  side_.serve(0);
}

bool LinkedHost::key_waiting() {
  serve_now_and_then();
  return side_.ended() || link_key_begun_ || wrapped_.key_waiting();
}

void LinkedHost::wait_for_anything() {
  std::vector<SocketWait> waits;
  side_.add_waits(waits);
  const int keys = wrapped_.key_descriptor();
  if (keys >= 0) waits.push_back({keys, false, true, false});
  wait_for_sockets(waits, keys >= 0 ? SHOW_INTERVAL_MS : KEY_POLL_MS);
}

std::uint8_t LinkedHost::read_key() {
  if (link_key_begun_) {
    link_key_begun_ = false;
    return LINK_SCAN_CODE;
  }
  if (wrapped_key_begun_) {
    wrapped_key_begun_ = false;
    return wrapped_.read_key();
  }
  for (;;) {
    side_.serve(0);
    if (side_.ended()) return ESC_BYTE;
    // What came from the link goes first: a move typed here then meets the
    // game as it stands.
    if (side_.settle() && awaiting_turn_key()) {
      link_key_begun_ = true;
      return EXTENDED;
    }
    if (wrapped_.key_waiting()) {
      const std::uint8_t byte = wrapped_.read_key();
      wrapped_key_begun_ = byte == EXTENDED;
      return byte;
    }
    wrapped_.upkeep();
    wait_for_anything();
  }
}

// A move blinks and a tone sounds meanwhile; the link goes on after it.
void LinkedHost::delay_ms(unsigned ms) {
  wrapped_.delay_ms(ms);
  serve_now_and_then();
}

// The wrapped host decides whether a tone is worth waiting for (a terminal
// with no tones to play rings its bell at once).
void LinkedHost::tone(unsigned hz, unsigned ms) {
  wrapped_.tone(hz, ms);
  serve_now_and_then();
}

void LinkedHost::upkeep() {
  serve_now_and_then();
  wrapped_.upkeep();
}

void play_linked(LinkSide& side, const TurnLink& turns, void (*names)(SeatNames&), void (*game)()) {
  Host& wrapped = installed_host();
  LinkedHost linked(wrapped, side);
  install_host(linked);
  link_turns(&turns);
  name_seats_by(names);
  game();
  name_seats_by(nullptr);
  link_turns(nullptr);
  install_host(wrapped);
}

}  // namespace quillmere
