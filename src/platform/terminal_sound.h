// How the terminal front end sounds the game's tones. Where the machine can
// play sound, a tone is played as it is, a sine of its frequency and length.
// Without, the terminal's bell stands in for a tone of 25 ms or more, once,
// and a shorter one stays silent: the computer's default click of 1 ms rings
// nothing, a refused key still does. QUILLMERE_SOUND=off|bell|tones chooses
// instead of the machine; tones where none can play fall back to the bell.
#pragma once

namespace quillmere {

enum class SoundChoice { AUTOMATIC, OFF, BELL, TONES };

// The choice that the setting names; AUTOMATIC for none or an unknown one.
SoundChoice sound_choice(const char* setting);

// A tone at least this long rings the bell.
inline constexpr unsigned BELL_TONE_MS = 25;

class TerminalSound {
 public:
  TerminalSound(SoundChoice choice, void (*ring_bell)()) : choice_(choice), ring_bell_(ring_bell) {}

  void tone_on(unsigned hz);
  void tone_off();
  // The ms of a delay while a tone sounds: plays them, or rings the bell
  // when the tone has lasted long enough. Returns when the sound is handed
  // on, at the latest after about ms.
  void sound_for(unsigned ms);
  // Whether tones are played as sound here: not with the sound off, not for
  // the bell, not where the machine has nothing to play them on.
  bool plays_tones();
  // A whole tone of ms that is not played as sound: the bell for one long
  // enough, at once, so that nobody waits for a tone that is not heard.
  void ring_instead(unsigned ms);
  // The sound output goes (at the end of the run).
  void close();

 private:
  const SoundChoice choice_;
  void (*const ring_bell_)();
  bool sounding_ = false;
  unsigned hz_ = 0;
  unsigned sounded_ms_ = 0;
  bool rung_ = false;
};

}  // namespace quillmere
