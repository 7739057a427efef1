// A host for driving the game from a test: keys come from a list and are
// typed only when the game asks for one (a key can also be made to arrive
// while the game is busy), tones and the bell are recorded, delays only add
// to a virtual clock, which is the host's clock. When the keys run out the
// host throws KeysUsedUp, so a run stops exactly where the game waits for the
// next key.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/host.h"
#include "platform/key_buffer.h"
#include "platform/key_codes.h"

namespace quillmere::testing {

struct KeysUsedUp {};

struct Sound {
  unsigned hz;  // 0 for the bell
  unsigned ms;
  bool operator==(const Sound&) const = default;
};

class GameHost final : public Host {
 public:
  GameHost();
  ~GameHost() override;

  // Keys typed when the game waits for one.
  void type(std::initializer_list<KeyCode> keys);
  void type(KeyCode key, int times = 1);
  // A key typed while the game is busy: it becomes waiting after the given
  // number of key_waiting calls have answered "no".
  void type_while_busy(KeyCode key, int polls_before);

  bool key_waiting() override;
  std::uint8_t read_key() override;
  void tone_on(unsigned hz) override;
  void tone_off() override;
  void delay_ms(unsigned ms) override;
  void ring_bell() override;
  std::uint64_t now_ms() override { return elapsed_ms_; }

  // Sounds since the last call, in order.
  std::vector<Sound> take_sounds();
  unsigned long elapsed_ms() const { return elapsed_ms_; }
  // Called at the start of every delay, to see what the screen shows then.
  std::function<void()> on_delay;
  // Called whenever the game asks for a key and none is waiting: the game
  // has finished with the keys before.
  std::function<void()> on_wait;
  int key_waiting_calls() const { return key_waiting_calls_; }

 private:
  struct PendingKey {
    KeyCode key;
    int polls_before;  // -1: typed only when the game reads
  };
  void deliver_next();

  std::deque<PendingKey> script_;
  KeyBuffer delivered_;
  std::vector<Sound> sounds_;
  unsigned tone_hz_ = 0;
  unsigned long tone_started_ = 0;
  unsigned long elapsed_ms_ = 0;
  int polls_left_ = -1;
  int key_waiting_calls_ = 0;
};

}  // namespace quillmere::testing
