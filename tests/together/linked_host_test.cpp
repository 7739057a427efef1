// The host of a game played together hands on to the host it wraps what
// only that host knows or does: a whole tone (a terminal that plays no tones
// rings its bell at once instead of waiting), its clock (the headless
// runner's is virtual, and Ctrl-N's three seconds are counted on it) and a
// redraw (Ctrl-L).
#include <gtest/gtest.h>

#include "linked_game/linked_host.h"
#include "platform/clock.h"
#include "platform/speaker.h"
#include "platform/upkeep.h"

namespace quillmere {
namespace {

class Wrapped final : public Host {
 public:
  bool key_waiting() override { return false; }
  std::uint8_t read_key() override { return 27; }
  void tone_on(unsigned) override { ++tone_parts; }
  void tone_off() override { ++tone_parts; }
  void delay_ms(unsigned) override { ++tone_parts; }
  void ring_bell() override {}
  void tone(unsigned, unsigned) override { ++tones; }
  std::uint64_t now_ms() override { return clock_ms; }
  void redraw() override { ++redraws; }

  int tones = 0, tone_parts = 0, redraws = 0;
  std::uint64_t clock_ms = 0;
};

class NoLink final : public LinkSide {
 public:
  void serve(int) override {}
  void add_waits(std::vector<SocketWait>&) const override {}
  bool settle() override { return false; }
  bool ended() const override { return false; }
};

TEST(LinkedHost, HandsOnTheWrappedHostsToneClockAndRedraw) {
  Wrapped wrapped;
  NoLink link;
  LinkedHost linked(wrapped, link);
  install_host(linked);
  sound_tone(440, 25);
  wrapped.clock_ms = 123'456'789;
  const std::uint64_t now = host_now_ms();
  host_redraw();
  uninstall_host();
  EXPECT_EQ(wrapped.tones, 1);
  EXPECT_EQ(wrapped.tone_parts, 0) << "a whole tone, not its parts";
  EXPECT_EQ(now, 123'456'789u);
  EXPECT_EQ(wrapped.redraws, 1);
}

}  // namespace
}  // namespace quillmere
