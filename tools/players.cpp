/*
 * Parses player names of the form prefix:amount into a Player, and lets a Player choose the move
 * for the side to move. parse_player tries the entries of FORMS in order. choose_move passes when
 * the side to move has no moves. Otherwise it runs the level search for a classic player, or the
 * strong search with the player's budget and method.
 */
#include "players.h"

#include "arguments.h"
#include "computer/computer_player.h"
#include "engine/moves.h"
#include "engine/position.h"

namespace quillmere {

namespace {

constexpr long MAX_BUDGET_MS = 600'000;

struct PlayerForm {
  const char* prefix;
  Player::Kind kind;
  long low, high;
};

constexpr PlayerForm FORMS[] = {
    {"classic:", Player::Kind::CLASSIC, MIN_LEVEL, MAX_LEVEL},
    {"strong:", Player::Kind::STRONG, 1, MAX_BUDGET_MS},
    {"paranoid:", Player::Kind::PARANOID, 1, MAX_BUDGET_MS},
    {"best-reply:", Player::Kind::BEST_REPLY, 1, MAX_BUDGET_MS},
};

}  // namespace

// STRONG falls through to STRONG_METHOD, as CLASSIC would.
StrongMethod strong_method_of(const Player& player) {
  if (player.kind == Player::Kind::PARANOID) return StrongMethod::PARANOID;
  if (player.kind == Player::Kind::BEST_REPLY) return StrongMethod::BEST_REPLY;
  return STRONG_METHOD;
}

std::optional<Player> parse_player(const std::string& text) {
  for (const PlayerForm& form : FORMS) {
    const std::string prefix = form.prefix;
    // Only a text that begins with the prefix matches; "strong:500", for example, gives kind
    // STRONG, amount 500 and the name "strong:500".
    if (text.compare(0, prefix.size(), prefix) != 0) continue;
    const auto amount = parse_integer(text.substr(prefix.size()), form.low, form.high);
    // A matching prefix with an amount outside the form's range fails without trying the later
    // forms.
    if (!amount) return std::nullopt;
    return Player{form.kind, *amount, text};
  }
  return std::nullopt;
}

std::optional<Player> player_option(const Arguments& arguments, std::string& error) {
  const std::string& text = arguments.text("player");
  const auto player = parse_player(text);
  if (!player) error = "option --player must be " + std::string(PLAYER_FORMS) + ", not '" + text + "'";
  return player;
}

int choose_move(const Player& player) {
  // A pass goes straight into the move registers, with no search.
  if (position.move_count[position.side_to_move] == 0) {
    move_from = NO_CELL;
    move_to = MOVE_PASS;
    return 0;
  }
  if (player.kind == Player::Kind::CLASSIC) {
    think(static_cast<std::int16_t>(player.amount));
    return 0;
  }
  return strong_think(static_cast<unsigned>(player.amount), strong_method_of(player)).depth;
}

}  // namespace quillmere
