#include "linked_game/joined_game.h"

#include <deque>
#include <memory>
#include <variant>

#include "console_ui/command_table.h"
#include "console_ui/game_watch.h"
#include "console_ui/history.h"
#include "console_ui/info_line.h"
#include "console_ui/linked_turns.h"
#include "console_ui/program.h"
#include "console_ui/refusal.h"
#include "console_ui/settings.h"
#include "engine/moves.h"
#include "engine/notation.h"
#include "engine/position.h"
#include "linked_game/game_snapshot.h"
#include "linked_game/linked_host.h"
#include "linked_game/seat_names.h"
#include "platform/clock.h"

namespace quillmere {

namespace {

// How long a joining program waits for the host's welcome and game.
constexpr std::int64_t ANSWER_LIMIT_US = 5'000'000;
constexpr int ANSWER_WAIT_MS = 100;

class Joined final : public LinkSide {
 public:
  HostLink link;
  bool left = false;  // by Esc here

  void serve(int timeout_ms) override { link.serve(timeout_ms); }
  void add_waits(std::vector<SocketWait>& waits) const override { link.add_waits(waits); }
  bool ended() const override { return link.ended(); }

  // The seats are told at once; games, moves and answers wait for the
  // turn input, each with the seats as they stood when it came.
  bool settle() override {
    for (wire::HostMessage message; link.next_message(message);) {
      if (const auto* seats = std::get_if<wire::Seats>(&message))
        seats_ = *seats;
      else if (std::holds_alternative<wire::Game>(message) || std::holds_alternative<wire::Moved>(message) ||
               std::holds_alternative<wire::Denied>(message))
        waiting_.push_back({std::move(message), seats_});
    }
    return !waiting_.empty();
  }

  // The first game, before the first turn.
  bool has_game() const {
    return !waiting_.empty() && std::holds_alternative<wire::Game>(waiting_.front().message);
  }

  KeyCode take() {
    if (waiting_.empty()) return 0;
    const Waiting waiting = std::move(waiting_.front());
    waiting_.pop_front();
    const wire::HostMessage& message = waiting.message;
    if (const auto* game = std::get_if<wire::Game>(&message)) return take_game(*game);
    if (const auto* moved = std::get_if<wire::Moved>(&message)) return take_move(*moved, waiting.seats);
    const auto& denied = std::get<wire::Denied>(message);
    asked_ = false;
    refuse("move %d not played: %s", denied.number, denied.reason.c_str());
    return 0;
  }

  // The game is shown as it came; the turn starts anew on it.
  KeyCode take_game(const wire::Game& game) {
    const std::string refused = take_up_snapshot(game);
    if (!refused.empty()) {
      link.end("the host sent a game whose " + refused + " is illegal here");
      return 0;
    }
    asked_ = false;
    return KEY_FROM_LINK;
  }

  // A computer's move is logged with its level, as the host logs it.
  KeyCode take_move(const wire::Moved& moved, const wire::Seats& seats) {
    move_from = moved.move.from;
    move_to = moved.move.to;
    if (moved.number != move_number + 1 || !recorded_move_fits()) {
      link.end("the host sent move " + std::to_string(moved.number) + " " + move_text(move_from, move_to) +
               ", which is illegal here");
      move_from = NO_CELL;
      return 0;
    }
    const wire::SeatText& mover = seats.seat[position.side_to_move];
    if (mover.kind == wire::SeatKind::computer)
      level_of[position.side_to_move] = static_cast<std::uint8_t>(mover.level);
    asked_ = false;
    return KEY_ENTER;
  }

  const char* refusal(KeyCode key) {
    const KeyCommand* command = find_command(key);
    if (command == nullptr) return nullptr;
    if (command->together == Together::HOST_ONLY) {
      refusal_ = std::string("only the host may use ") + command->named;
      return refusal_.c_str();
    }
    if (command->together != Together::OWN_TURN) return nullptr;
    const int side = position.side_to_move;
    if (link.seat() == wire::WATCHER)
      refusal_ = "you are watching";
    else if (side != link.seat())
      refusal_ = std::string("it is ") + player_glyph[side] + "'s turn";
    else if (asked_)
      refusal_ = "your move is on its way to the host";
    else
      return nullptr;
    return refusal_.c_str();
  }

  // The move goes to the host, whose answer is the move played.
  bool play_here() {
    link.request({move_from, move_to});
    asked_ = true;
    move_from = NO_CELL;
    return false;
  }

  void name(SeatNames& names) const { name_seats(seats_, {link.seat(), false}, names); }

 private:
  struct Waiting {
    wire::HostMessage message;
    wire::Seats seats;
  };

  wire::Seats seats_;
  std::deque<Waiting> waiting_;
  bool asked_ = false;  // a move asked for, not answered yet
  std::string refusal_;
};

std::unique_ptr<Joined> joined;

KeyCode take() { return joined->take(); }
const char* refusal(KeyCode key) { return joined->refusal(key); }
bool play_here() { return joined->play_here(); }
void name(SeatNames& names) { joined->name(names); }

// Levels stand for the host's computers only while their moves are logged:
// no seat is the computer's here.
void no_computer_here(GameMoment) {
  for (std::uint8_t& level : level_of) level = PERSON;
}

constexpr TurnLink JOINED_TURNS = {take, refusal, play_here};

}  // namespace

bool join_game(std::string_view name, const Visit& visit, std::string& error) {
  joined = std::make_unique<Joined>();
  if (!joined->link.open(name, visit, error)) return false;
  const std::int64_t limit = steady_microseconds() + ANSWER_LIMIT_US;
  while (!joined->link.ended() && !joined->has_game() && steady_microseconds() < limit) {
    joined->serve(ANSWER_WAIT_MS);
    joined->settle();
  }
  if (joined->has_game()) return true;
  error = joined->link.ended() ? joined->link.why() : "the game " + std::string(name) + " does not answer";
  return false;
}

void play_joined() {
  start_run();
  joined->take();
  watch_game(no_computer_here);
  play_linked(*joined, JOINED_TURNS, name, play_until_esc);
  watch_game(nullptr);
  if (!joined->link.ended()) {
    joined->left = true;
    joined->link.end("");
  }
}

std::string joined_game_end() { return joined->left ? std::string() : joined->link.why(); }

}  // namespace quillmere
