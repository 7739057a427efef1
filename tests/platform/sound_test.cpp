// The game's tones as sound: played into a WAV file through the same library
// and code as on a sound server, then measured from the samples (frequency
// from the zero crossings, length from the first to the last audible
// sample); and where no tone can play, the terminal's bell for the longer
// tones only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/terminal_sound.h"
#include "platform/tone_player.h"
#include "support/scratch_directory.h"

namespace quillmere {
namespace {

// The 16-bit samples of a WAV file's data chunk.
std::vector<std::int16_t> wav_samples(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  constexpr std::size_t RIFF_HEADER = 12, CHUNK_HEADER = 8;
  for (std::size_t at = RIFF_HEADER; at + CHUNK_HEADER <= bytes.size();) {
    std::uint32_t size;
    std::memcpy(&size, &bytes[at + 4], sizeof size);
    if (std::memcmp(&bytes[at], "data", 4) == 0) {
      const std::size_t available = std::min<std::size_t>(size, bytes.size() - at - CHUNK_HEADER);
      std::vector<std::int16_t> samples(available / sizeof(std::int16_t));
      std::memcpy(samples.data(), &bytes[at + CHUNK_HEADER], samples.size() * sizeof(std::int16_t));
      return samples;
    }
    at += CHUNK_HEADER + size + (size & 1);
  }
  return {};
}

struct Measured {
  double hz;  // 0 when the tone is too short to hold two crossings
  double ms;
};

Measured measure(const std::vector<std::int16_t>& samples) {
  // Audible: above 1 % of full scale.
  constexpr int AUDIBLE = INT16_MAX / 100;
  std::size_t first = samples.size(), last = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) < AUDIBLE) continue;
    if (first == samples.size()) first = i;
    last = i;
  }
  Measured measured{0, 0};
  if (first == samples.size()) return measured;
  measured.ms = (last - first + 1) * 1000.0 / TONE_SAMPLE_RATE;
  // Rising zero crossings of the audible part, placed between their two
  // samples.
  std::vector<double> crossings;
  for (std::size_t i = first + 1; i <= last; ++i)
    if (samples[i - 1] < 0 && samples[i] >= 0)
      crossings.push_back(static_cast<double>(i - 1) +
                          -samples[i - 1] / static_cast<double>(samples[i] - samples[i - 1]));
  if (crossings.size() >= 2)
    measured.hz = (crossings.size() - 1) * static_cast<double>(TONE_SAMPLE_RATE) /
                  (crossings.back() - crossings.front());
  return measured;
}

TEST(Tones, PlayedIntoAFileHaveTheirFrequencyAndLength) {
  testing::ScratchDirectory scratch;
  struct Case {
    unsigned hz, ms;
  };
  // The refused key's tone and the lengths of the computer's.
  const Case cases[] = {{440, 25}, {880, 1}, {880, 10}, {880, 100}, {880, 1000}};
  for (const Case& c : cases) {
    const std::string path = scratch.path("tone.wav");
    ASSERT_TRUE(open_tone_file(path.c_str()));
    play_tone(c.hz, c.ms);
    close_tones();
    const Measured measured = measure(wav_samples(path));
    EXPECT_NEAR(measured.ms, c.ms, 5.0) << c.hz << " Hz for " << c.ms << " ms";
    if (c.ms >= 10) {
      EXPECT_NEAR(measured.hz, c.hz, c.hz * 0.02) << c.hz << " Hz for " << c.ms << " ms";
    }
  }
}

int bells = 0;
void count_bell() { ++bells; }

TEST(Tones, WithoutSoundTheBellRingsOnceForAToneOf25MsOrMore) {
  struct Case {
    SoundChoice choice;
    std::vector<unsigned> delays;  // while one tone sounds
    int bells;
  };
  const Case cases[] = {
      {SoundChoice::BELL, {1}, 0},          // the computer's default click
      {SoundChoice::BELL, {10}, 0},
      {SoundChoice::BELL, {25}, 1},         // a refused key
      {SoundChoice::BELL, {1000}, 1},
      {SoundChoice::BELL, {10, 10, 10, 10}, 1},  // long enough only together
      {SoundChoice::OFF, {25}, 0},
      {SoundChoice::OFF, {1000}, 0},
  };
  for (const Case& c : cases) {
    bells = 0;
    TerminalSound sound(c.choice, count_bell);
    sound.tone_on(440);
    for (unsigned ms : c.delays) sound.sound_for(ms);
    sound.tone_off();
    sound.sound_for(BELL_TONE_MS);  // no tone: a plain delay
    EXPECT_EQ(bells, c.bells) << c.delays.size() << " delays, the first " << c.delays[0] << " ms";
  }
}

// A whole tone, as a refused key sounds it, where no tone is played: the
// bell at once for one long enough, and nothing to wait for.
TEST(Tones, AWholeToneThatIsNotPlayedAsSoundRingsAtOnce) {
  struct Case {
    SoundChoice choice;
    unsigned ms;
    int bells;
  };
  for (const Case& c : {Case{SoundChoice::BELL, 25, 1}, Case{SoundChoice::BELL, 1, 0}, Case{SoundChoice::OFF, 25, 0}}) {
    bells = 0;
    TerminalSound sound(c.choice, count_bell);
    EXPECT_FALSE(sound.plays_tones());
    sound.ring_instead(c.ms);
    EXPECT_EQ(bells, c.bells) << c.ms << " ms";
  }
}

TEST(Tones, TheSettingChoosesTheSound) {
  EXPECT_EQ(sound_choice(nullptr), SoundChoice::AUTOMATIC);
  EXPECT_EQ(sound_choice("off"), SoundChoice::OFF);
  EXPECT_EQ(sound_choice("bell"), SoundChoice::BELL);
  EXPECT_EQ(sound_choice("tones"), SoundChoice::TONES);
  EXPECT_EQ(sound_choice("loud"), SoundChoice::AUTOMATIC);
}

}  // namespace
}  // namespace quillmere
