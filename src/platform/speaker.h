// The tone speaker and the bell of the installed host.
#pragma once

namespace quillmere {

void tone_on(unsigned hz);  // sounds until tone_off
void tone_off();
void ring_bell();
// A tone of ms, as tone_on, delay_ms and tone_off; where it would not be
// heard (no sound, or a bell that rings at once) no time need pass.
void sound_tone(unsigned hz, unsigned ms);

}  // namespace quillmere
