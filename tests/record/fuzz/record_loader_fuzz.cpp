// libFuzzer target: the whole loader (prompt, file, scanner, history) over
// arbitrary bytes. Each input is put into an in-memory file whose path is
// typed at the prompt; the game carries over from one input to the next, so
// every load also takes back the game the previous one left. After every
// load the game must pass the loaded-game check.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console_ui/program.h"
#include "engine/position.h"
#include "loaded_game_check.h"
#include "platform/console.h"
#include "platform/host.h"
#include "record/record_reader.h"

namespace {

using namespace quillmere;

// Types the path and Enter whenever the loader asks for a key.
class PathTyper final : public Host {
 public:
  void start(const std::string& path) {
    keys_ = path + '\r';
    next_ = 0;
  }
  bool key_waiting() override { return next_ < keys_.size(); }
  std::uint8_t read_key() override {
    if (next_ == keys_.size()) {
      std::fprintf(stderr, "the loader asked for more keys than the path and Enter\n");
      std::abort();
    }
    return static_cast<std::uint8_t>(keys_[next_++]);
  }
  void tone_on(unsigned) override {}
  void tone_off() override {}
  void delay_ms(unsigned) override {}
  void ring_bell() override {}

 private:
  std::string keys_;
  std::size_t next_ = 0;
};

PathTyper typer;
int record_file = -1;
std::string record_path;
Position start_position;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  record_file = memfd_create("record", 0);
  if (record_file < 0) {
    std::perror("memfd_create");
    std::abort();
  }
  record_path = "/proc/self/fd/" + std::to_string(record_file);
  install_host(typer);
  start_run();
  start_position = position;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (ftruncate(record_file, 0) != 0 ||
      (size > 0 && pwrite(record_file, data, size, 0) != static_cast<ssize_t>(size))) {
    std::perror("writing the record");
    std::abort();
  }
  typer.start(record_path);
  load_game();
  const std::string faults = testing::loaded_game_faults(start_position);
  if (!faults.empty()) {
    std::fprintf(stderr, "after the load: %s\n", faults.c_str());
    std::abort();
  }
  return 0;
}
