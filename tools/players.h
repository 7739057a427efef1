// The computer players that the tool can set against one another, named on
// its command line: "classic:L" the level search at level L (1..16),
// "strong:MS" the strong player with a budget of MS milliseconds a move, and
// the strong player's methods by their own names for comparing them,
// "paranoid:MS" and "best-reply:MS".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "arguments.h"
#include "computer/strong/strong_player.h"

namespace quillmere {

struct Player {
  enum class Kind : std::uint8_t { CLASSIC, STRONG, PARANOID, BEST_REPLY } kind;
  long amount;  // the level, or the milliseconds a move
  std::string name;
};

std::optional<Player> parse_player(const std::string& text);
// What parse_player accepts, for messages.
inline constexpr const char PLAYER_FORMS[] = "classic:L (L 1..16) or strong:MS (MS 1..600000)";
// The player that the option --player names; when it names none, error
// says so.
std::optional<Player> player_option(const Arguments& arguments, std::string& error);

// The search method of a strong player (not of a classic one).
StrongMethod strong_method_of(const Player& player);

// Leaves the side to move's move in the move registers: a pass when it has
// none, else the player's choice. Returns the strong player's depth, 0 for
// a pass or a classic level.
int choose_move(const Player& player);

}  // namespace quillmere
