// The tone speaker and the bell of the installed host.
#pragma once

namespace quillmere {

void tone_on(unsigned hz);  // sounds until tone_off
void tone_off();
void ring_bell();

}  // namespace quillmere
