// A host whose keyboard reports a key as waiting from a chosen call of
// key_waiting on, and counts how often it was asked and read; a test may
// look at the search each time it asks.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/host.h"

namespace quillmere::testing {

class WaitingKeyHost final : public Host {
 public:
  // The key appears at call number `first_waiting_call` (1-based); 0 never.
  explicit WaitingKeyHost(long first_waiting_call) : first_waiting_call_(first_waiting_call) {
    install_host(*this);
  }
  ~WaitingKeyHost() override { uninstall_host(); }
  WaitingKeyHost(const WaitingKeyHost&) = delete;
  WaitingKeyHost& operator=(const WaitingKeyHost&) = delete;

  bool key_waiting() override {
    if (on_question) on_question();
    ++calls_;
    return first_waiting_call_ != 0 && calls_ >= first_waiting_call_;
  }
  std::uint8_t read_key() override {
    ++reads_;
    return ' ';
  }
  void tone_on(unsigned) override {}
  void tone_off() override {}
  void delay_ms(unsigned) override {}
  void ring_bell() override {}

  long calls() const { return calls_; }

  std::function<void()> on_question;
  long reads() const { return reads_; }

 private:
  long first_waiting_call_;
  long calls_ = 0;
  long reads_ = 0;
};

}  // namespace quillmere::testing
