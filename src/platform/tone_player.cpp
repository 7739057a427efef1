#include "platform/tone_player.h"

#include <ao/ao.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace quillmere {

namespace {

constexpr int SAMPLE_BITS = 16;
constexpr int CHANNELS = 1;
// Loud enough to be heard, well below the bell's harshness.
constexpr double AMPLITUDE = 0.3 * INT16_MAX;
// The tone swells in and dies away over this much at each end (a quarter of
// a very short tone), so that it starts and stops without a click.
constexpr unsigned RAMP_MS = 2;
constexpr unsigned MS_PER_S = 1000;
constexpr int OVERWRITE = 1;

bool library_started = false;
bool live_tried = false;
ao_device* output = nullptr;

ao_sample_format sample_format() {
  return {SAMPLE_BITS, TONE_SAMPLE_RATE, CHANNELS, AO_FMT_NATIVE, nullptr};
}

void start_library() {
  if (library_started) return;
  ao_initialize();
  library_started = true;
}

// Standard error, where the sound libraries complain, goes to nowhere while
// the object lives: it is the game's terminal.
class Silenced {
 public:
  Silenced() : kept_(dup(STDERR_FILENO)) {
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0) {
      dup2(nowhere, STDERR_FILENO);
      close(nowhere);
    }
  }
  ~Silenced() {
    if (kept_ < 0) return;
    dup2(kept_, STDERR_FILENO);
    close(kept_);
  }
  Silenced(const Silenced&) = delete;
  Silenced& operator=(const Silenced&) = delete;

 private:
  int kept_;
};

}  // namespace

bool open_live_tones() {
  if (output != nullptr) return true;
  if (live_tried) return false;
  live_tried = true;
  Silenced silenced;
  start_library();
  const int driver = ao_default_driver_id();
  if (driver < 0) return false;
  ao_sample_format format = sample_format();
  output = ao_open_live(driver, &format, nullptr);
  return output != nullptr;
}

bool open_tone_file(const char* path) {
  close_tones();
  start_library();
  const int driver = ao_driver_id("wav");
  if (driver < 0) return false;
  ao_sample_format format = sample_format();
  output = ao_open_file(driver, path, OVERWRITE, &format, nullptr);
  return output != nullptr;
}

void play_tone(unsigned hz, unsigned ms) {
  if (output == nullptr || ms == 0) return;
  const std::size_t count = static_cast<std::size_t>(TONE_SAMPLE_RATE) * ms / MS_PER_S;
  std::size_t ramp = static_cast<std::size_t>(TONE_SAMPLE_RATE) * RAMP_MS / MS_PER_S;
  if (ramp > count / 4) ramp = count / 4;
  std::vector<std::int16_t> samples(count);
  const double step = 2 * std::numbers::pi * hz / TONE_SAMPLE_RATE;
  for (std::size_t i = 0; i < count; ++i) {
    double level = AMPLITUDE;
    const std::size_t from_end = count - 1 - i;
    if (i < ramp) level *= static_cast<double>(i) / static_cast<double>(ramp);
    if (from_end < ramp) level *= static_cast<double>(from_end) / static_cast<double>(ramp);
    samples[i] = static_cast<std::int16_t>(std::lround(level * std::sin(step * static_cast<double>(i))));
  }
  ao_play(output, reinterpret_cast<char*>(samples.data()),
          static_cast<uint_32>(count * sizeof(std::int16_t)));
}

// The library stays loaded until the process ends: shutting it down would
// unload the sound drivers, whose libraries keep what they allocated in
// their own globals.
void close_tones() {
  if (output != nullptr) ao_close(output);
  output = nullptr;
  live_tried = false;
}

}  // namespace quillmere
