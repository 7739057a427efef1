// A computer player described by one value, the same on a command line and
// in the code: "classic:L" the specified search to depth L (a level,
// 1..16); "strong:MS" the strong player with MS milliseconds a move;
// "strong:nodes=N" the strong player with N nodes a move, which plays alike
// on every machine and in every run. The strong player's two methods answer
// to their own names as well ("paranoid:...", "best-reply:..."), so that
// matches can compare them. Here too is what a level means for each kind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "computer/computer_player.h"

namespace quillmere {

enum class PlayerKind : std::uint8_t { CLASSIC, STRONG, PARANOID, BEST_REPLY };
enum class PlayerLimit : std::uint8_t { DEPTH, MILLISECONDS, NODES };

struct ComputerPlayer {
  PlayerKind kind;
  PlayerLimit limit;     // DEPTH for the classic search alone, never for the others
  std::uint64_t amount;  // plies, milliseconds or nodes

  bool operator==(const ComputerPlayer&) const = default;
};

// The time a move of the strong player at each level: the level keys
// choose it as they choose the classic search's depth.
inline constexpr unsigned STRONG_MS_OF_LEVEL[MAX_LEVEL + 1] = {
    0,    200,  300,  500,  700,  1000, 1500,  2000,  3000,
    4000, 5000, 6000, 8000, 10000, 15000, 20000, 30000};

// The player of the kind at a level (MIN_LEVEL .. MAX_LEVEL).
ComputerPlayer player_at_level(PlayerKind kind, int level);

// A computer as a person names it beside the level keys, and as a kept
// game names a computer seat: "6" (or "classic:6") the classic search at
// level 6, "strong:3" the strong player at level 3; player_at_level says
// what it plays.
struct LevelPlayer {
  PlayerKind kind;  // CLASSIC or STRONG
  int level;        // MIN_LEVEL .. MAX_LEVEL
  bool operator==(const LevelPlayer&) const = default;
};
std::optional<LevelPlayer> parse_level_player(std::string_view text);
// Its name, which parse_level_player reads back: "6", "strong:3".
std::string level_player_name(const LevelPlayer& player);

// The kind by its name: "classic", "strong", "paranoid" or "best-reply".
std::optional<PlayerKind> kind_named(std::string_view name);

// The player that a description names, or nothing.
std::optional<ComputerPlayer> parse_player(std::string_view text);
// Its description, which parse_player reads back.
std::string player_name(const ComputerPlayer& player);
// What parse_player accepts, for messages.
inline constexpr const char PLAYER_FORMS[] =
    "classic:L (L 1..16), strong:MS (MS 1..600000) or strong:nodes=N (N 1..1000000000000)";

}  // namespace quillmere
