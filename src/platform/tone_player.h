// Tones as real sound through libao: a sine of the given frequency and
// length, played on the machine's sound server or device, or written to a
// WAV file (for checking what would be heard). Nothing is opened before the
// first tone asks for it.
#pragma once

namespace quillmere {

inline constexpr int TONE_SAMPLE_RATE = 48000;

// The live output, opened on the first call; false when the machine has no
// sound server or device to play on, which is then not asked again. The
// library's complaints about a missing device are kept off the terminal.
bool open_live_tones();

// Tones to come go into a new WAV file at path instead; false if it cannot
// be written.
bool open_tone_file(const char* path);

// Plays a tone of hz for ms on the open output, returning once the output
// has taken it; nothing when no output is open.
void play_tone(unsigned hz, unsigned ms);

// Closes the output (a file is complete then).
void close_tones();

}  // namespace quillmere
