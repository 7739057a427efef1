/*
 * Turns player descriptions into ComputerPlayer values and back, and says what a level means for
 * each kind. Parsing splits the text at its first colon, looks the kind up in one name table and
 * reads the amount as a bounded whole decimal number. The naming functions write the same forms,
 * so a name parses back to its player. Level players accept only the classic and strong kinds, and
 * a bare number there means classic.
 */
#include "computer/player.h"

#include <charconv>

namespace quillmere {

namespace {

// Upper bounds for the two strong budgets, the same as those PLAYER_FORMS gives.
constexpr std::uint64_t MAX_BUDGET_MS = 600'000;
constexpr std::uint64_t MAX_NODES = 1'000'000'000'000;
constexpr char KIND_END = ':';
constexpr std::string_view NODES_PREFIX = "nodes=";

struct KindName {
  PlayerKind kind;
  std::string_view name;
};

// kind_named reads this table from name to kind, and kind_name reads it from kind to name.
constexpr KindName KIND_NAMES[] = {
    {PlayerKind::CLASSIC, "classic"},
    {PlayerKind::STRONG, "strong"},
    {PlayerKind::PARANOID, "paranoid"},
    {PlayerKind::BEST_REPLY, "best-reply"},
};

// A whole decimal number from 1 to largest, nothing else.
std::optional<std::uint64_t> amount_of(std::string_view text, std::uint64_t largest) {
  std::uint64_t amount = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no sign, stops at the first non-digit and reports overflow. Checking stop
  // against end rejects trailing text: "12x" stops at x and gives nothing.
  const auto [stop, error] = std::from_chars(text.data(), end, amount);
  if (text.empty() || error != std::errc{} || stop != end || amount < 1 || amount > largest) return std::nullopt;
  return amount;
}

std::string_view kind_name(PlayerKind kind) {
  for (const KindName& entry : KIND_NAMES)
    if (entry.kind == kind) return entry.name;
  return {};
}

}  // namespace

ComputerPlayer player_at_level(PlayerKind kind, int level) {
  // The level is not checked; the strong branch indexes STRONG_MS_OF_LEVEL with it, so it must lie
  // in MIN_LEVEL..MAX_LEVEL. Strong level 3 gives 500 ms.
  if (kind == PlayerKind::CLASSIC) return {kind, PlayerLimit::DEPTH, static_cast<std::uint64_t>(level)};
  return {kind, PlayerLimit::MILLISECONDS, STRONG_MS_OF_LEVEL[level]};
}

std::optional<LevelPlayer> parse_level_player(std::string_view text) {
  const std::size_t end = text.find(KIND_END);
  // Without a colon the whole text is a classic level ("6"). An unknown name gives an empty
  // optional, which equals neither kind and is turned away below, as paranoid and best-reply are.
  const auto kind = end == std::string_view::npos ? PlayerKind::CLASSIC : kind_named(text.substr(0, end));
  if (kind != PlayerKind::CLASSIC && kind != PlayerKind::STRONG) return std::nullopt;
  const auto level = amount_of(end == std::string_view::npos ? text : text.substr(end + 1), MAX_LEVEL);
  if (!level) return std::nullopt;
  return LevelPlayer{*kind, static_cast<int>(*level)};
}

std::string level_player_name(const LevelPlayer& player) {
  const std::string level = std::to_string(player.level);
  // The classic kind is written as a bare number, so its name reads back through the no-colon
  // path.
  return player.kind == PlayerKind::CLASSIC ? level : std::string(kind_name(player.kind)) + KIND_END + level;
}

std::optional<PlayerKind> kind_named(std::string_view name) {
  for (const KindName& entry : KIND_NAMES)
    if (entry.name == name) return entry.kind;
  return std::nullopt;
}

std::optional<ComputerPlayer> parse_player(std::string_view text) {
  const std::size_t end = text.find(KIND_END);
  // Unlike parse_level_player, a bare number is no player here.
  if (end == std::string_view::npos) return std::nullopt;
  const auto kind = kind_named(text.substr(0, end));
  if (!kind) return std::nullopt;
  const std::string_view limit = text.substr(end + 1);
  std::optional<std::uint64_t> amount;
  // The limit follows from the kind and an optional prefix. "strong:nodes=5000" gives a 5000-node
  // budget, and "strong:5000" gives 5000 ms. "classic:nodes=5" fails, because classic reads its
  // limit as a number only.
  if (*kind == PlayerKind::CLASSIC) {
    amount = amount_of(limit, MAX_LEVEL);
    if (amount) return ComputerPlayer{*kind, PlayerLimit::DEPTH, *amount};
  } else if (limit.starts_with(NODES_PREFIX)) {
    amount = amount_of(limit.substr(NODES_PREFIX.size()), MAX_NODES);
    if (amount) return ComputerPlayer{*kind, PlayerLimit::NODES, *amount};
  } else {
    amount = amount_of(limit, MAX_BUDGET_MS);
    if (amount) return ComputerPlayer{*kind, PlayerLimit::MILLISECONDS, *amount};
  }
  return std::nullopt;
}

std::string player_name(const ComputerPlayer& player) {
  std::string name(kind_name(player.kind));
  name += KIND_END;
  // DEPTH and MILLISECONDS both write a bare amount; the kind tells parse_player which one it is.
  if (player.limit == PlayerLimit::NODES) name += NODES_PREFIX;
  return name + std::to_string(player.amount);
}

}  // namespace quillmere
