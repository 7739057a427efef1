/*
 * Sounds tones through the tone player when the choice allows and it opens, else as one bell per
 * tone after BELL_TONE_MS; tone_on starts a tone, sound_for spends its time.
 */
#include "platform/terminal_sound.h"

#include <cstring>

#include "platform/tone_player.h"

namespace quillmere {

// A missing or unknown setting falls back to AUTOMATIC.
SoundChoice sound_choice(const char* setting) {
  if (setting == nullptr) return SoundChoice::AUTOMATIC;
  if (std::strcmp(setting, "off") == 0) return SoundChoice::OFF;
  if (std::strcmp(setting, "bell") == 0) return SoundChoice::BELL;
  if (std::strcmp(setting, "tones") == 0) return SoundChoice::TONES;
  return SoundChoice::AUTOMATIC;
}

void TerminalSound::tone_on(unsigned hz) {
  sounding_ = true;
  hz_ = hz;
  sounded_ms_ = 0;
  rung_ = false;
}

void TerminalSound::tone_off() { sounding_ = false; }

void TerminalSound::sound_for(unsigned ms) {
  if (!sounding_ || choice_ == SoundChoice::OFF) return;
  if (plays_tones()) {
    play_tone(hz_, ms);
    return;
  }
  sounded_ms_ += ms;
  // rung_ keeps a long tone sounded in many slices to one bell.
  if (!rung_ && sounded_ms_ >= BELL_TONE_MS) {
    ring_bell_();
    rung_ = true;
  }
}

bool TerminalSound::plays_tones() {
  return choice_ != SoundChoice::OFF && choice_ != SoundChoice::BELL && open_live_tones();
}

void TerminalSound::ring_instead(unsigned ms) {
  if (choice_ != SoundChoice::OFF && ms >= BELL_TONE_MS) ring_bell_();
}

void TerminalSound::close() { close_tones(); }

}  // namespace quillmere
