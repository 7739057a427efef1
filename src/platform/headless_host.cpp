#include "platform/headless_host.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/console.h"
#include "platform/host.h"
#include "platform/key_buffer.h"
#include "platform/screen_dump.h"

namespace quillmere {

namespace {

// Thrown out of read_key when the script has no key left, and caught only by
// run_headless: the game code never sees it, it just stops waiting.
struct ScriptExhausted {};

class HeadlessHost final : public Host {
 public:
  HeadlessHost(const KeyScript& script, std::FILE* out) : steps_(script.steps), out_(out) {}

  bool key_waiting() override {
    if (!typed_.empty()) return true;
    const std::size_t key = next_key();
    if (key == steps_.size() || steps_[key].poll == TYPED_WHEN_ASKED) return false;
    if (no_answers_ < steps_[key].poll) {
      ++no_answers_;
      return false;
    }
    type_through(key);
    return true;
  }

  std::uint8_t read_key() override {
    if (typed_.empty()) {
      const std::size_t key = next_key();
      type_through(key);
      if (key == steps_.size()) throw ScriptExhausted{};
    }
    return typed_.read();
  }

  void tone_on(unsigned hz) override {
    tone_off();  // a new tone ends one still sounding
    sounding_ = true;
    tone_hz_ = hz;
    tone_started_ms_ = now_ms_;
  }

  void tone_off() override {
    if (!sounding_) return;
    sounding_ = false;
    sounds_.push_back({false, tone_hz_, now_ms_ - tone_started_ms_});
  }

  void delay_ms(unsigned ms) override {
    now_ms_ += ms;
    elapsed_ms_ += ms;
  }

  void ring_bell() override { sounds_.push_back({true, 0, 0}); }

  std::uint64_t now_ms() override { return now_ms_; }

  void dump() {
    const std::string text = screen_dump(screen, sounds_, elapsed_ms_);
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fflush(out_);
    sounds_.clear();
    elapsed_ms_ = 0;
  }

 private:
  // The index of the next key step, or the end of the script.
  std::size_t next_key() const {
    std::size_t step = next_;
    while (step < steps_.size() && steps_[step].kind != ScriptStep::KEY) ++step;
    return step;
  }

  // Dumps for the @screen steps before the key, then types the key (unless
  // the script has ended); the next @poll count starts here.
  void type_through(std::size_t key) {
    for (; next_ < key; ++next_) dump();
    if (key == steps_.size()) return;
    typed_.type(steps_[key].key);
    next_ = key + 1;
    no_answers_ = 0;
  }

  const std::vector<ScriptStep>& steps_;
  std::FILE* out_;
  std::size_t next_ = 0;
  KeyBuffer typed_;  // delivered and not yet read
  std::int64_t no_answers_ = 0;
  std::vector<Sound> sounds_;
  std::uint64_t now_ms_ = 0;
  std::uint64_t elapsed_ms_ = 0;
  bool sounding_ = false;
  unsigned tone_hz_ = 0;
  std::uint64_t tone_started_ms_ = 0;
};

// Takes the host out again however the program leaves.
class Installed {
 public:
  explicit Installed(Host& host) { install_host(host); }
  ~Installed() { uninstall_host(); }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;
};

}  // namespace

int run_headless(const KeyScript& script, void (*program)(), std::FILE* out) {
  reset_screen();
  HeadlessHost host(script, out);
  // As in a terminal, a write past the file-size limit fails and the game
  // says so, instead of the signal ending the run.
  const auto size_limit_action = std::signal(SIGXFSZ, SIG_IGN);
  {
    Installed installed(host);
    try {
      program();
    } catch (const ScriptExhausted&) {
    }
  }
  std::signal(SIGXFSZ, size_limit_action);
  host.dump();
  return 0;
}

std::string run_headless_text(std::string_view script_text, void (*program)()) {
  KeyScript script;
  std::string error;
  if (!parse_key_script(script_text, script, error)) return "script error: " + error + '\n';
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  run_headless(script, program, out);
  std::fclose(out);
  std::string dumps(buffer, size);
  std::free(buffer);
  return dumps;
}

}  // namespace quillmere
