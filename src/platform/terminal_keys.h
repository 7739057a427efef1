// The keys of a real terminal in the game's codes. Terminals send the keys
// that the game uses beyond plain characters (arrows, Home, PgUp, Ins, F2,
// the Ctrl-arrows, Ctrl-PgUp ...) as escape sequences that differ between
// terminals and between their modes. This table names, for each game key, the
// capability of the terminal description that holds its sequence and the
// sequences that xterm, rxvt, the Linux console and tmux send, so that a key
// arrives whatever the description says. The terminal front end teaches
// curses every entry.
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

std::span<const DescribedKey> described_keys();
std::span<const SentSequence> sent_sequences();

// The game's byte for a plain byte from the terminal: most terminals send
// DEL for the Backspace key.
std::uint8_t game_byte(std::uint8_t byte);

}  // namespace quillmere
