// The KEYS section of the manual page (docs/quillmere.6), made from the
// command table: a subsection per topic, an entry per command. A test keeps
// the page's copy of it current.
#pragma once

#include <string>

namespace quillmere {

// From its opening comment line to the last line before the next section.
std::string manual_keys_section();

}  // namespace quillmere
