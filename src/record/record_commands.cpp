#include "record/record_commands.h"

#include "console_ui/command_table.h"
#include "record/record_reader.h"
#include "record/record_writer.h"

namespace quillmere {

void install_record_commands() { connect_record_commands({save_game, load_game}); }

}  // namespace quillmere
