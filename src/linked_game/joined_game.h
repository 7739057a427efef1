// A joined program's side of a game played together: its own copy of the
// host's game, on the same rules. It takes each whole game and each move
// the host sends only after its own rules have found every move of it
// legal, and ends the link with a line that says so otherwise; the person
// here moves only on their own seat's turn, by asking the host, whose
// answer is the move itself; and the keys that change the whole game or a
// seat are refused here with the reason.
#pragma once

#include <string>
#include <string_view>

#include "together/host_link.h"

namespace quillmere {

// Before the terminal is taken over: comes into the room named and waits
// for the host's welcome and game. False, saying why (the host's refusal,
// a room that is not there or does not answer).
bool join_game(std::string_view name, const Visit& visit, std::string& error);

// In the terminal: the host's game, played until Esc here or until the
// link ends, which then leaves the game where it stands.
void play_joined();

// After the game: why the link ended, the one line for the person; empty
// when they left by Esc.
std::string joined_game_end();

}  // namespace quillmere
