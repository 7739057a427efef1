/*
 * Keeps one pointer to the installed host and forwards every free keyboard, speaker, clock and
 * upkeep function through it. Until install_host runs, and again after uninstall_host, the pointer
 * names a built-in host with no keyboard, no sound and no waiting. Host's default tone and now_ms
 * are defined here as well.
 */
#include "platform/host.h"

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/upkeep.h"

namespace quillmere {

namespace {

constexpr std::uint8_t ESC = 27;
constexpr std::int64_t MICROSECONDS_PER_MS = 1000;

class NoHost final : public Host {
 public:
  bool key_waiting() override { return false; }
  // A read with no host gives Esc at once instead of waiting, since no key will ever come.
  std::uint8_t read_key() override { return ESC; }
  void tone_on(unsigned) override {}
  void tone_off() override {}
  void delay_ms(unsigned) override {}
  void ring_bell() override {}
};

NoHost no_host;
Host* host = &no_host;

}  // namespace

void Host::tone(unsigned hz, unsigned ms) {
  tone_on(hz);
  delay_ms(ms);
  tone_off();
}

std::uint64_t Host::now_ms() { return static_cast<std::uint64_t>(steady_microseconds() / MICROSECONDS_PER_MS); }

void install_host(Host& installed) { host = &installed; }
void uninstall_host() { host = &no_host; }
Host& installed_host() { return *host; }

bool key_waiting() { return host->key_waiting(); }
std::uint8_t read_key() { return host->read_key(); }
void tone_on(unsigned hz) { host->tone_on(hz); }
void tone_off() { host->tone_off(); }
void ring_bell() { host->ring_bell(); }
void sound_tone(unsigned hz, unsigned ms) { host->tone(hz, ms); }
void delay_ms(unsigned ms) { host->delay_ms(ms); }
std::uint64_t host_now_ms() { return host->now_ms(); }
void host_upkeep() { host->upkeep(); }
void host_redraw() { host->redraw(); }

}  // namespace quillmere
