// The host of a program whose game is played together: it wraps the host
// that the program runs on (the terminal's), whose keys, tones, waits, clock
// and redraw it passes on, and serves the link to the other terminals between
// them, so that to the game the link is one more source of keys.
//
// The link's sockets are served whenever the game asks for a key or the
// computer, searching, asks whether one is waiting; what came is taken in
// only between keys (never inside a search, whose position is the game's),
// and what the turn input must act on reaches it as KEY_FROM_LINK, only while
// it waits for a key (linked_turns.h). Once the link has ended, every key
// the game reads is Esc, so that the game ends wherever it stands.
#pragma once

#include <cstdint>
#include <vector>

#include "console_ui/info_line.h"
#include "console_ui/linked_turns.h"
#include "platform/host.h"
#include "platform/local_sockets.h"

namespace quillmere {

// One end of the link: the host's room, or a joined program's link to it.
class LinkSide {
 public:
  virtual ~LinkSide() = default;
  // Moves bytes only, waiting up to timeout_ms for any; safe at any time.
  virtual void serve(int timeout_ms) = 0;
  virtual void add_waits(std::vector<SocketWait>& waits) const = 0;
  // Between keys: takes in what came. True when something waits for the
  // turn input.
  virtual bool settle() = 0;
  virtual bool ended() const = 0;
};

class LinkedHost final : public Host {
 public:
  LinkedHost(Host& wrapped, LinkSide& side);

  bool key_waiting() override;
  std::uint8_t read_key() override;
  void tone_on(unsigned hz) override { wrapped_.tone_on(hz); }
  void tone_off() override { wrapped_.tone_off(); }
  void delay_ms(unsigned ms) override;
  void ring_bell() override { wrapped_.ring_bell(); }
  void tone(unsigned hz, unsigned ms) override;
  std::uint64_t now_ms() override { return wrapped_.now_ms(); }
  void upkeep() override;
  void redraw() override { wrapped_.redraw(); }
  int key_descriptor() const override { return wrapped_.key_descriptor(); }

 private:
  void serve_now_and_then();
  void wait_for_anything();

  Host& wrapped_;
  LinkSide& side_;
  std::int64_t served_at_us_ = 0;
  bool link_key_begun_ = false;     // KEY_FROM_LINK's 0 has been read, its scan code not yet
  bool wrapped_key_begun_ = false;  // so has the 0 of an extended key of the wrapped host's
};

// Runs the game on a LinkedHost around the host installed now, with the
// side's turn hooks and names of the seats; afterwards the host and the
// hooks are as they were before.
void play_linked(LinkSide& side, const TurnLink& turns, void (*names)(SeatNames&), void (*game)());

}  // namespace quillmere
