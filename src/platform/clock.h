// Millisecond delays on the installed host (virtual time when headless).
#pragma once

namespace quillmere {

void delay_ms(unsigned ms);

}  // namespace quillmere
