/*
 * Drives the game through a scripted host. Scripted keys move into a key buffer in one of two
 * ways: when the game reads with none waiting, or, for keys typed while busy, after a set number
 * of key_waiting polls that answered no. Tones are recorded with their length on a virtual clock
 * that only delay_ms advances.
 */
#include "game_host.h"

namespace quillmere::testing {

// Construction installs this object as the game's host and destruction removes it, so the host
// lasts as long as its scope.
GameHost::GameHost() { install_host(*this); }
GameHost::~GameHost() { uninstall_host(); }

void GameHost::type(std::initializer_list<KeyCode> keys) {
  for (KeyCode key : keys) script_.push_back({key, -1});
}

void GameHost::type(KeyCode key, int times) {
  for (int i = 0; i < times; ++i) script_.push_back({key, -1});
}

void GameHost::type_while_busy(KeyCode key, int polls_before) {
  script_.push_back({key, polls_before});
}

void GameHost::deliver_next() {
  const KeyCode key = script_.front().key;
  script_.pop_front();
  delivered_.type(key);
  // The reset lets the next busy key begin its own countdown.
  polls_left_ = -1;
}

bool GameHost::key_waiting() {
  ++key_waiting_calls_;
  if (!delivered_.empty()) return true;
  if (script_.empty() || script_.front().polls_before < 0) return false;
  // The countdown starts at the first poll that finds this key at the front.
  if (polls_left_ < 0) polls_left_ = script_.front().polls_before;
  if (polls_left_ == 0) {
    deliver_next();
    return true;
  }
  --polls_left_;
  return false;
}

std::uint8_t GameHost::read_key() {
  if (delivered_.empty()) {
    if (on_wait) on_wait();
    // Running out of keys ends the run exactly where the game waits.
    if (script_.empty()) throw KeysUsedUp{};
    deliver_next();
  }
  return delivered_.read();
}

void GameHost::tone_on(unsigned hz) {
  tone_hz_ = hz;
  tone_started_ = elapsed_ms_;
}

void GameHost::tone_off() {
  // A tone's length is the virtual time between tone_on and tone_off.
  sounds_.push_back({tone_hz_, static_cast<unsigned>(elapsed_ms_ - tone_started_)});
}

void GameHost::delay_ms(unsigned ms) {
  if (on_delay) on_delay();
  elapsed_ms_ += ms;
}
void GameHost::ring_bell() { sounds_.push_back({0, 0}); }

std::vector<Sound> GameHost::take_sounds() {
  std::vector<Sound> sounds;
  sounds.swap(sounds_);
  return sounds;
}

}  // namespace quillmere::testing
