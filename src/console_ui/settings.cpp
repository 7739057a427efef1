/*
 * Holds the run's settings as globals and steps them through the SETTINGS table. Each key finds
 * its row, moves to the next value in turn and notes that value's outcome on the information line.
 */
#include "console_ui/settings.h"

#include "console_ui/info_line.h"
#include "console_ui/thinking_line.h"

namespace quillmere {

std::uint8_t level_of[PLAYERS];
PlayerKind kind_of[PLAYERS];
std::uint8_t selected_level;
Cell cursor_cell;
std::uint8_t animate_moves;
std::uint16_t beep_ms;
std::uint8_t show_marks;
PlayerKind selected_kind = PlayerKind::CLASSIC;

void set_show_thinking(std::uint16_t value) {
  // Only a change from shown to hidden clears the two thinking rows.
  const bool was_shown = show_thinking != 0;
  show_thinking = static_cast<std::uint8_t>(value);
  if (was_shown && !show_thinking) clear_thinking_line();
}

void set_start_settings() {
  for (int player = 0; player < PLAYERS; ++player) {
    level_of[player] = PERSON;
    kind_of[player] = PlayerKind::CLASSIC;
  }
  show_thinking = 0;  // nothing is shown yet, so nothing is cleared
  // Each row gets its first value, which gives thinking hidden, blinking on, a 1 ms tone and marks
  // off.
  for (const Setting& setting : SETTINGS) setting.set(setting.values.front().value);
  cursor_cell = CENTRE_CELL;
}

const Setting* setting_of_key(KeyCode key) {
  for (const Setting& setting : SETTINGS)
    if (setting.key != 0 && setting.key == key) return &setting;
  return nullptr;
}

const SettingValue* setting_entry(const Setting& setting, std::uint16_t value) {
  for (const SettingValue& entry : setting.values)
    if (entry.value == value) return &entry;
  return nullptr;
}

void note_setting(const Setting& setting) {
  const std::uint16_t value = setting.get();
  if (const SettingValue* entry = setting_entry(setting, value)) note_outcome(entry->outcome, value);
}

void step_setting(const Setting& setting) {
  const SettingValue* entry = setting_entry(setting, setting.get());
  // A value outside the row (none the keys or a kept game can give) starts
  // the row again.
  const SettingValue* next = entry && entry + 1 != setting.values.data() + setting.values.size()
                                 ? entry + 1
                                 : setting.values.data();
  setting.set(next->value);
  note_setting(setting);
}

}  // namespace quillmere
