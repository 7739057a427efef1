// The keys of a real terminal in the game's codes. Terminals send the keys
// that the game uses beyond plain characters (arrows, Home, PgUp, Ins, F2,
// the Ctrl-arrows, Ctrl-PgUp ...) as escape sequences that differ between
// terminals and between their modes. This table names, for each game key, the
// capability of the terminal description that holds its sequence and the
// sequences that xterm, rxvt, the Linux console and tmux send, so that a key
// arrives whatever the description says: the cursor keys in both their
// modes, and the keypad in both of its (with Num Lock off it sends the cursor
// keys; in application mode its own sequences, whose digits are the six
// directions of the board, 0 and . Ins and Del, and whose other keys type
// their characters). The terminal front end teaches curses every entry; any
// other sequence is read whole by the grammar below and dropped with the
// bell, and so is a character beyond ASCII.
#pragma once

#include <cstdint>
#include <span>

#include "platform/key_codes.h"

namespace quillmere {

struct DescribedKey {
  const char* capability;  // terminfo name, e.g. "kLFT5"
  KeyCode key;
};

struct SentSequence {
  const char* sequence;
  KeyCode key;
};

// A key the terminal sends that the game has no use for (the keypad's
// centre): dropped with the bell, like any sequence curses does not know.
inline constexpr KeyCode UNUSABLE_KEY = 0;

std::span<const DescribedKey> described_keys();
std::span<const SentSequence> sent_sequences();

// The grammar of the sequences a terminal sends for keys: ESC "[" or ESC "O",
// then parameter and intermediate bytes, then one final byte; the Linux
// console's function keys put a second "[" before the final byte, and
// rxvt ends its shifted keys with "$".
inline constexpr int ESCAPE = 27;
inline constexpr int CONTROL_SEQUENCE = '[';
inline constexpr int SINGLE_SHIFT = 'O';
constexpr bool sequence_middle_byte(int byte) { return byte >= 0x20 && byte <= 0x3F && byte != '$'; }
constexpr bool sequence_final_byte(int byte) { return (byte >= 0x40 && byte <= 0x7E) || byte == '$'; }

// The game's byte for a plain byte from the terminal: most terminals send
// DEL for the Backspace key, and some LF for the keypad's Enter.
std::uint8_t game_byte(std::uint8_t byte);

// A character beyond ASCII comes in its UTF-8 form, and so does an Alt key
// in xterm when it sets the eighth bit in a UTF-8 locale: a lead byte, then
// this many bytes of the form 10xxxxxx; 0 for a byte that leads no such
// form (a byte of an 8-bit locale, an Alt key there).
int utf8_continuations(int lead);
inline constexpr int MOST_UTF8_CONTINUATIONS = 3;
constexpr bool utf8_continuation(int byte) { return byte >= 0x80 && byte <= 0xBF; }

}  // namespace quillmere
