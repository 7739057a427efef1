/*
 * Links a joined program to a host's game over a local socket and keeps the conversation in order.
 * After find_room and open, serve reads the host's lines, checks each with wrong_in against the
 * stage reached, and hands it to take. take updates the seat, serial and moves played, then queues
 * the message for next_message. The stage runs from greeting to welcome to in-game, and a look
 * skips the welcome. Once stop has dropped the connection, serve and request do nothing.
 */
#include "together/host_link.h"

#include <algorithm>
#include <variant>

#include "platform/user_names.h"
#include "together/connection.h"
#include "together/room.h"

namespace quillmere {

namespace {

// What the host sends is a snapshot and a line a move; a joined program
// keeps up with any game, so its own queue holds its few requests.
constexpr std::size_t LINK_QUEUE_BOUND = 64 * 1024;
constexpr char OWNER_MARK = '/';

wire::GuestMessage request_of(const Visit& visit) {
  switch (visit.kind) {
    case Visit::Kind::join: return wire::Join{visit.seat};
    case Visit::Kind::watch: return wire::Watch{};
    case Visit::Kind::look: return wire::Look{};
  }
  return wire::Look{};
}

}  // namespace

bool find_room(std::string_view given, RoomPlace& place, std::string& name, std::string& error) {
  const std::size_t mark = given.find(OWNER_MARK);
  // Only the first mark splits; "/game" gives an empty owner, which filters nothing.
  const std::string_view owner = mark == std::string_view::npos ? std::string_view{} : given.substr(0, mark);
  name = mark == std::string_view::npos ? given : given.substr(mark + 1);
  if (!is_room_name(name)) {
    error = "no game can be named " + std::string(given);
    return false;
  }
  const uid_t user = this_user();
  std::vector<RoomPlace> found;
  for (RoomPlace& candidate : reachable_room_places()) {
    if (!owner.empty() && shown_login(candidate.owner()) != owner) continue;
    const std::vector<std::string> names = candidate.socket_names();
    if (std::find(names.begin(), names.end(), name) == names.end()) continue;
    // Our own rooms come first, in the order the places were given.
    if (candidate.owner() == user) {
      place = std::move(candidate);
      return true;
    }
    found.push_back(std::move(candidate));
  }
  // Without an own room, a single match is taken; none or several is an error, and the latter
  // lists each match as login/name so it can be named exactly.
  if (found.size() == 1) {
    place = std::move(found.front());
    return true;
  }
  if (found.empty()) {
    error = "no open game named " + std::string(given);
    return false;
  }
  error = "several games are named " + name + "; name one as";
  for (const RoomPlace& candidate : found) error += ' ' + shown_login(candidate.owner()) + OWNER_MARK + name;
  return false;
}

HostLink::HostLink() = default;
HostLink::~HostLink() = default;

bool HostLink::open(std::string_view given_name, const Visit& visit, std::string& error) {
  RoomPlace place;
  std::string name;
  return find_room(given_name, place, name, error) && open(place, name, visit, error);
}

bool HostLink::open(const RoomPlace& place, std::string_view name, const Visit& visit, std::string& error) {
  Reach reach;
  const int socket = connect_to_room(place, name, reach, error);
  if (socket < 0) return false;
  connection_ = std::make_unique<Connection>(socket, LINK_QUEUE_BOUND);
  visit_ = visit;
  connection_->queue(wire::message_line(wire::Greeting{}));
  connection_->queue(wire::message_line(request_of(visit)));
  connection_->send();
  return true;
}

void HostLink::serve(int timeout_ms) {
  if (ended_ || !connection_) return;
  // A timeout of 0 only takes what has already come in, without waiting.
  if (timeout_ms != 0) {
    std::vector<SocketWait> waits;
    add_waits(waits);
    wait_for_sockets(waits, timeout_ms);
  }
  connection_->receive();
  std::string line;
  // take and end can call stop, which resets connection_; testing ended_ first keeps the loop from
  // reading through a null connection.
  while (!ended_ && connection_->next_line(line)) {
    wire::HostMessage message;
    std::string wrong = wire::read_host_message(line, message);
    if (wrong.empty()) wrong = wrong_in(message);
    if (!wrong.empty()) {
      end("the host sent a bad message (" + wrong + ")");
      return;
    }
    take(message);
  }
  if (ended_) return;
  connection_->send();
  if (!connection_->over()) return;
  // A line that is too long gets a Bye; a closed or broken connection stops without one.
  if (connection_->end() == Connection::End::line_too_long)
    end("the host sent a bad message (line too long)");
  else
    stop(std::string(wire::HOST_LEFT));
}

void HostLink::add_waits(std::vector<SocketWait>& waits) const {
  if (!ended_ && connection_) waits.push_back({connection_->socket(), connection_->has_output(), true, false});
}

bool HostLink::next_message(wire::HostMessage& message) {
  // A host's Bye is queued before the link stops, so the caller still reads it after the link has
  // ended.
  if (messages_.empty()) return false;
  message = std::move(messages_.front());
  messages_.pop_front();
  return true;
}

void HostLink::request(wire::WireMove move) {
  // played_ is advanced only by the host's Moved, so after a Game with 3 played, every request
  // carries number 4 until move 4 comes back.
  if (ended_ || !connection_ || played_ < 0 || played_ >= wire::LONGEST_GAME) return;
  if (!connection_->queue(wire::message_line(wire::Play{serial_, played_ + 1, move})))
    return stop("too many requests waiting for the host");
  connection_->send();
}

void HostLink::end(std::string_view reason) {
  if (ended_ || !connection_) return;
  // Whatever is queued is dropped except the rest of a line already begun, so the Bye arrives as a
  // whole line.
  connection_->drop_queue();
  connection_->queue(wire::message_line(wire::Bye{std::string(reason)}));
  connection_->send();
  stop(std::string(reason));
}

void HostLink::stop(std::string why) {
  ended_ = true;
  why_ = std::move(why);
  connection_.reset();
}

// What does not fit in a message that is well formed by itself, given the
// messages before it; "" when it fits.
std::string HostLink::wrong_in(const wire::HostMessage& message) {
  if (std::holds_alternative<wire::Bye>(message)) return {};
  if (stage_ == Stage::greeting)
    return std::holds_alternative<wire::Greeting>(message) ? std::string{} : "a greeting was due";
  if (stage_ == Stage::welcome) {
    const auto* welcome = std::get_if<wire::Welcome>(&message);
    if (!welcome) return "a welcome was due";
    // A watch must get the watcher seat; a join must get a player's seat, the one asked for unless
    // any seat was asked; a look never reaches this stage.
    const bool fits = visit_.kind == Visit::Kind::watch ? welcome->seat == wire::WATCHER
                      : visit_.kind == Visit::Kind::join
                          ? welcome->seat != wire::WATCHER && (visit_.seat == wire::ANY_SEAT || welcome->seat == visit_.seat)
                          : false;
    return fits ? std::string{} : "a welcome to what was not asked for";
  }
  if (std::holds_alternative<wire::Greeting>(message) || std::holds_alternative<wire::Welcome>(message))
    return "a second welcome";
  if (const auto* game = std::get_if<wire::Game>(&message))
    return game->serial > serial_ ? std::string{} : "a game of an old serial";
  if (const auto* moved = std::get_if<wire::Moved>(&message)) {
    if (played_ < 0) return "a move before the game";
    // With 3 moves played, only a move numbered 4 fits.
    return moved->number == played_ + 1 ? std::string{} : "move " + std::to_string(moved->number) + " out of turn";
  }
  if (std::holds_alternative<wire::Denied>(message) && seat_ == wire::WATCHER) return "a denial to a watcher";
  return {};
}

void HostLink::take(const wire::HostMessage& message) {
  if (const auto* bye = std::get_if<wire::Bye>(&message)) {
    messages_.push_back(message);
    return stop(bye->reason);
  }
  if (const auto* greeting = std::get_if<wire::Greeting>(&message)) {
    if (greeting->version != wire::PROTOCOL_VERSION)
      return end(wire::version_mismatch(wire::PROTOCOL_VERSION, greeting->version));
    // A Greeting is not passed to the caller; a look goes straight to the game stage, as no
    // welcome follows.
    stage_ = visit_.kind == Visit::Kind::look ? Stage::in_game : Stage::welcome;
    return;
  }
  if (const auto* welcome = std::get_if<wire::Welcome>(&message)) {
    seat_ = welcome->seat;
    stage_ = Stage::in_game;
  } else if (const auto* game = std::get_if<wire::Game>(&message)) {
    serial_ = game->serial;
    played_ = game->played;
  } else if (std::holds_alternative<wire::Moved>(message)) {
    ++played_;
  }
  messages_.push_back(message);
}

}  // namespace quillmere
