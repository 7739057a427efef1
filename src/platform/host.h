// The host that a run plays on: where keys come from, where tones and the
// bell go, how a delay passes and what time it is. The terminal front end is
// one host, the headless script runner another, tests install their own. The
// game reaches the installed host only through keyboard.h, speaker.h,
// clock.h and upkeep.h.
#pragma once

#include <cstdint>

namespace quillmere {

class Host {
 public:
  virtual ~Host() = default;
  virtual bool key_waiting() = 0;
  // A character code; an extended key gives 0 and then its scan code.
  virtual std::uint8_t read_key() = 0;
  virtual void tone_on(unsigned hz) = 0;
  virtual void tone_off() = 0;
  virtual void delay_ms(unsigned ms) = 0;
  virtual void ring_bell() = 0;
  // A whole tone: on, its length as a delay, off. A host on which the tone
  // would not be heard need not wait for it.
  virtual void tone(unsigned hz, unsigned ms);
  // The host's clock in milliseconds, from any origin: the steady clock, or
  // the virtual time of a host that only counts its delays.
  virtual std::uint64_t now_ms();
  // See upkeep.h; most hosts show nothing beside the picture, and keep
  // nothing that a redraw would mend.
  virtual void upkeep() {}
  virtual void redraw() {}
  // A descriptor that turns readable when a key may have come, for a caller
  // that waits for the keyboard and for sockets together; -1 for a host
  // that has none (its keys are then asked for with key_waiting).
  virtual int key_descriptor() const { return -1; }
};

// Until a host is installed the run has no keyboard (no key is ever waiting,
// and a read gives Esc), is silent and does not wait.
void install_host(Host& host);
void uninstall_host();
// The host installed now, for a host that wraps it (a game played together
// serves its link between the keys of the host it wraps).
Host& installed_host();

}  // namespace quillmere
