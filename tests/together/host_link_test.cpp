// A joined program's link: with a real room, a player and thirty watchers
// follow every move and end with the host's leaving; against a host that
// sends raw lines, each way of breaking the protocol ends the link with a
// line that says so; and the open games are found and listed by name.
#include "together/host_link.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/notation.h"
#include "link_peers.h"
#include "platform/user_names.h"
#include "together/room.h"
#include "together/room_listing.h"

namespace quillmere {
namespace {

// The board every game here starts from, as the game lines carry it.
const std::string START_BOARD = "s...o/....../......./......../x.......x/......../......./....../o...s";
const std::string GREETING = "quillmere protocol 1";

// Every message the link has taken, as lines.
std::vector<std::string> message_lines(HostLink& link) {
  std::vector<std::string> lines;
  // Reads messages until next_message gives no more.
  for (wire::HostMessage message; link.next_message(message);) lines.push_back(wire::message_line(message));
  return lines;
}

// The host holds seat 0, the player asks for seat 1, and all thirty watchers come in by the room's
// name.
TEST(HostLinkWithARoom, APlayerAndThirtyWatchersFollowEveryMoveAndTheHostsLeaving) {
  testing::OwnPlaces places;
  Room room;
  RoomOptions options;
  options.name = "game";
  options.host_seat = 0;
  std::string error;
  ASSERT_TRUE(room.open(options, error)) << error;
  room.set_game(wire::Game{0, START_BOARD, 0, 0, {}});

  HostLink player;
  ASSERT_TRUE(player.open("game", Visit{Visit::Kind::join, 1}, error)) << error;
  std::vector<std::unique_ptr<HostLink>> watchers;
  for (int i = 0; i < 30; ++i) {
    watchers.push_back(std::make_unique<HostLink>());
    ASSERT_TRUE(watchers.back()->open("game", Visit{Visit::Kind::watch}, error)) << error;
  }
  RoomEvent event;
  std::vector<std::string> plays;
  // A round: the room serves, plays each requested move and notes it in plays, then the player and
  // every watcher serve.
  const testing::Pump pump = [&] {
    room.serve(1);
    while (room.next_event(event))
      if (event.kind == RoomEvent::Kind::play) {
        plays.push_back(move_text(event.play.move.from, event.play.move.to));
        room.play(event.play.move);
      }
    player.serve(0);
    for (auto& watcher : watchers) watcher->serve(0);
  };
  ASSERT_TRUE(testing::pump_until(pump, [&] { return room.seats().watchers == 30 && player.played() == 0; }));
  EXPECT_EQ(player.seat(), 1);

  // The host's move goes in through room.play, not as a request, so plays stays empty until the
  // player's; cell 33 reaches the watchers as B2, 36 as B5.
  room.play({NO_CELL, 33});  // the host's move
  ASSERT_TRUE(testing::pump_until(pump, [&] { return player.played() == 1; }));
  player.request({NO_CELL, 36});
  ASSERT_TRUE(testing::pump_until(pump, [&] {
    return std::all_of(watchers.begin(), watchers.end(), [](const auto& w) { return w->played() == 2; });
  }));
  EXPECT_EQ(plays, std::vector<std::string>{"B5"});

  room.close(wire::HOST_LEFT);
  ASSERT_TRUE(testing::pump_until(pump, [&] {
    return player.ended() &&
           std::all_of(watchers.begin(), watchers.end(), [](const auto& w) { return w->ended(); });
  }));
  // From the last watcher: welcome, the game of serial 1 with no moves, anything between
  // unchecked, then both moves and the bye.
  const std::vector<std::string> seen = message_lines(*watchers.back());
  ASSERT_GE(seen.size(), 5u);
  EXPECT_EQ(seen.front(), "welcome watcher");
  EXPECT_EQ(seen[1], "game 1 " + START_BOARD + " s 0");
  EXPECT_EQ(std::vector<std::string>(seen.end() - 3, seen.end()),
            (std::vector<std::string>{"move 1 B2", "move 2 B5", "bye the host left; the game is kept there"}));
  for (const auto& watcher : watchers) EXPECT_EQ(watcher->why(), wire::HOST_LEFT);
  EXPECT_EQ(player.why(), wire::HOST_LEFT);
}

// A raw host: the bytes it sends at once after accepting, and the reason the link must end with.
struct HostScript {
  const char* name;
  std::string bytes;
  std::string why;
};

const std::string WELCOMED = GREETING + "\nwelcome o\n";
// Serial 3 with B2 already played, so the next move is 2: move 3 is out of turn and serial 2 is
// old.
const std::string IN_GAME = WELCOMED + "game 3 " + START_BOARD + " s 1 B2\n";

// The killed host sends no bye: the socket closing after a game still ends the link with
// HOST_LEFT. The endless line has no newline, only LONGEST_LINE bytes.
const HostScript HOST_SCRIPTS[] = {
    {"the host leaves", IN_GAME + "bye the host left; the game is kept there\n", std::string(wire::HOST_LEFT)},
    {"the host is killed", IN_GAME, std::string(wire::HOST_LEFT)},
    {"another version", "quillmere protocol 2\nwelcome o\n", "protocol version 1 here, 2 there"},
    {"no greeting", "welcome o\n", "the host sent a bad message (a greeting was due)"},
    {"another seat", GREETING + "\nwelcome x\n", "the host sent a bad message (a welcome to what was not asked for)"},
    {"a move before the game", WELCOMED + "move 1 B2\n", "the host sent a bad message (a move before the game)"},
    {"a move out of turn", IN_GAME + "move 3 B5\n", "the host sent a bad message (move 3 out of turn)"},
    {"an old game", IN_GAME + "game 2 " + START_BOARD + " s 0\n", "the host sent a bad message (a game of an old serial)"},
    {"malformed", IN_GAME + "seats open open\n", "the host sent a bad message (seats: bad fields)"},
    {"endless line", IN_GAME + std::string(wire::LONGEST_LINE, 'x'), "the host sent a bad message (line too long)"},
};

// Names each case by its script rather than its bytes.
void PrintTo(const HostScript& script, std::ostream* out) { *out << script.name; }

class HostLinkAgainstAHost : public ::testing::TestWithParam<HostScript> {};

TEST_P(HostLinkAgainstAHost, EndsWithALineThatSaysWhy) {
  testing::OwnPlaces places;
  RoomPlace place;
  std::string error;
  // The test plays the host itself: a listening socket named host in its own room place.
  ASSERT_TRUE(open_own_room_place(std::nullopt, place, error)) << error;
  const int listener = listen_in_room(place, "host", error);
  ASSERT_GE(listener, 0) << error;

  HostLink link;
  ASSERT_TRUE(link.open("host", Visit{Visit::Kind::join, 1}, error)) << error;
  Peer peer;
  int host = -1;
  // Polls accept once a millisecond until the link's connection comes.
  ASSERT_TRUE(testing::pump_until([] { usleep(1000); }, [&] { return (host = accept_connection(listener, peer)) >= 0; }));
  const std::string& bytes = GetParam().bytes;
  ASSERT_EQ(send(host, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  // Scripts ending in HOST_LEFT close the host's end right after the bytes; the others keep it to
  // read what the link answers.
  const bool keeps_open = GetParam().why != wire::HOST_LEFT;
  if (!keeps_open) close_socket(host);

  ASSERT_TRUE(testing::pump_until([&] { link.serve(5); }, [&] { return link.ended(); }));
  EXPECT_EQ(link.why(), GetParam().why);
  if (keeps_open) {
    // The link's last line tells the host why too.
    char buffer[8192];
    const ssize_t got = recv(host, buffer, sizeof buffer, 0);
    const std::string sent(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    // Joining seat 1 is written join o, matching the welcome o the scripts send; the bye carries
    // the same reason the link ends with.
    EXPECT_EQ(sent, GREETING + "\njoin o\nbye " + GetParam().why + "\n");
    close_socket(host);
  }
  close_socket(listener);
}

INSTANTIATE_TEST_SUITE_P(Scripts, HostLinkAgainstAHost, ::testing::ValuesIn(HOST_SCRIPTS));

TEST(OpenGames, AreFoundByNameAndListedWithTheirSeatsAndAStaleOneIsLeftOut) {
  testing::OwnPlaces places;
  std::string error;
  Room own, shared;
  RoomOptions options;
  options.name = "game";
  options.host_seat = 0;
  ASSERT_TRUE(own.open(options, error)) << error;
  own.set_levels({0, 6, 0});
  options.name = "shared";
  // Owned by the effective group and open to any seat, shared lies in the group's place under the
  // temporary directory, as checked below.
  options.group = getegid();
  options.host_seat = wire::ANY_SEAT;
  ASSERT_TRUE(shared.open(options, error)) << error;
  {
    // A room whose program ended without closing it.
    RoomPlace place;
    ASSERT_TRUE(open_own_room_place(std::nullopt, place, error));
    // Its socket is closed at once, so under the name stale nothing answers.
    close_socket(listen_in_room(place, "stale", error));
  }

  // The rooms answer while the listing waits, as hosting programs would.
  const pid_t hosts = fork();
  // The child serves both rooms until killed; fork copies them, so the parent's list_rooms, given
  // 5000, is answered meanwhile.
  if (hosts == 0) {
    for (;;) {
      own.serve(5);
      shared.serve(5);
    }
  }
  const std::vector<ListedRoom> rooms = list_rooms(5000);
  kill(hosts, SIGKILL);
  waitpid(hosts, nullptr, 0);

  const std::string me = shown_login(this_user());
  std::string shared_name = "shared (" + group_name(getegid()) + ")";
  // Names are padded to 16 columns, or given two spaces when longer: game gets twelve.
  shared_name.resize(std::max<std::size_t>(shared_name.size() + 2, 16), ' ');
  // set_levels {0, 6, 0} shows as o computer 6; the host seat s shows the login, and stale is
  // absent.
  EXPECT_EQ(listing_text(rooms), "game            s host " + me + ", o computer 6, x open; 0 watching\n" +
                                     shared_name + "s open, o open, x open; 0 watching\n");

  RoomPlace place;
  std::string name;
  // A bare name finds the group's room; the own room needs the login before it.
  ASSERT_TRUE(find_room("shared", place, name, error)) << error;
  EXPECT_EQ(place.path(), places.temporary() + "/quillmere-" + std::to_string(this_user()) + "-g" +
                              std::to_string(getegid()));
  ASSERT_TRUE(find_room(me + "/game", place, name, error)) << error;
  EXPECT_EQ(place.path(), places.runtime() + "/quillmere");
  EXPECT_FALSE(find_room("elsewhere", place, name, error));
  EXPECT_EQ(error, "no open game named elsewhere");

  HostLink link;
  // A stale room is refused when opened, with its own message rather than the not-found one.
  EXPECT_FALSE(link.open("stale", Visit{Visit::Kind::watch}, error));
  EXPECT_EQ(error, "the game stale is no longer open");
}

}  // namespace
}  // namespace quillmere
