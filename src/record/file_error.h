// How the record commands report a file that fails them: two error beeps
// and "FILE ERROR" at the start of the prompt row, the rest of it cleared.
#pragma once

namespace quillmere {

void report_file_error();

}  // namespace quillmere
