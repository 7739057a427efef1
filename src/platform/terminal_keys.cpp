#include "platform/terminal_keys.h"

namespace quillmere {

namespace {

// Function keys that the game has no use for still arrive with their PC
// keyboard codes, so that the game answers them as any key it does not allow.
constexpr KeyCode KEY_F1 = extended_key(0x3B);
constexpr KeyCode KEY_F4 = extended_key(0x3E);
constexpr KeyCode KEY_F5 = extended_key(0x3F);
constexpr KeyCode KEY_F6 = extended_key(0x40);
constexpr KeyCode KEY_F7 = extended_key(0x41);
constexpr KeyCode KEY_F8 = extended_key(0x42);
constexpr KeyCode KEY_F9 = extended_key(0x43);
constexpr KeyCode KEY_F10 = extended_key(0x44);
constexpr KeyCode KEY_F11 = extended_key(0x85);
constexpr KeyCode KEY_F12 = extended_key(0x86);

constexpr std::uint8_t DELETE_CHARACTER = 127;
constexpr std::uint8_t LINE_FEED = 10;

constexpr DescribedKey DESCRIBED_KEYS[] = {
    {"kcuu1", KEY_UP},          {"kcud1", KEY_DOWN},          {"kcuf1", KEY_RIGHT},
    {"kcub1", KEY_LEFT},        {"khome", KEY_HOME},          {"kend", KEY_END},
    {"kpp", KEY_PAGE_UP},       {"knp", KEY_PAGE_DOWN},       {"kich1", KEY_INSERT},
    {"kdch1", KEY_DELETE},      {"kbs", KEY_BACKSPACE},       {"kent", KEY_ENTER},
    // The corners of the keypad, where the description knows them.
    {"ka1", KEY_HOME},          {"ka3", KEY_PAGE_UP},         {"kc1", KEY_END},
    {"kc3", KEY_PAGE_DOWN},
    {"kLFT5", KEY_CTRL_LEFT},   {"kRIT5", KEY_CTRL_RIGHT},    {"kPRV5", KEY_CTRL_PAGE_UP},
    {"kNXT5", KEY_CTRL_PAGE_DOWN},
    {"kf1", KEY_F1},            {"kf2", KEY_F2},              {"kf3", KEY_F3},
    {"kf4", KEY_F4},            {"kf5", KEY_F5},              {"kf6", KEY_F6},
    {"kf7", KEY_F7},            {"kf8", KEY_F8},              {"kf9", KEY_F9},
    {"kf10", KEY_F10},          {"kf11", KEY_F11},            {"kf12", KEY_F12},
};

// Normal and application cursor modes, xterm's modifier forms, rxvt's and
// the Linux console's own.
constexpr SentSequence SENT_SEQUENCES[] = {
    {"\033[A", KEY_UP},     {"\033OA", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033OB", KEY_DOWN},
    {"\033[C", KEY_RIGHT},  {"\033OC", KEY_RIGHT},  {"\033[D", KEY_LEFT},   {"\033OD", KEY_LEFT},
    {"\033[H", KEY_HOME},   {"\033OH", KEY_HOME},   {"\033[1~", KEY_HOME},  {"\033[7~", KEY_HOME},
    {"\033[F", KEY_END},    {"\033OF", KEY_END},    {"\033[4~", KEY_END},   {"\033[8~", KEY_END},
    {"\033[5~", KEY_PAGE_UP},      {"\033[6~", KEY_PAGE_DOWN},
    {"\033[2~", KEY_INSERT},       {"\033[3~", KEY_DELETE},
    {"\033[1;5D", KEY_CTRL_LEFT},  {"\033[5D", KEY_CTRL_LEFT},  {"\033Od", KEY_CTRL_LEFT},
    {"\033[1;5C", KEY_CTRL_RIGHT}, {"\033[5C", KEY_CTRL_RIGHT}, {"\033Oc", KEY_CTRL_RIGHT},
    {"\033[5;5~", KEY_CTRL_PAGE_UP},   {"\033[5^", KEY_CTRL_PAGE_UP},
    {"\033[6;5~", KEY_CTRL_PAGE_DOWN}, {"\033[6^", KEY_CTRL_PAGE_DOWN},
    {"\033OP", KEY_F1},  {"\033[11~", KEY_F1}, {"\033[[A", KEY_F1},
    {"\033OQ", KEY_F2},  {"\033[12~", KEY_F2}, {"\033[[B", KEY_F2},
    {"\033OR", KEY_F3},  {"\033[13~", KEY_F3}, {"\033[[C", KEY_F3},
    {"\033OS", KEY_F4},  {"\033[14~", KEY_F4}, {"\033[[D", KEY_F4},
    {"\033[15~", KEY_F5}, {"\033[[E", KEY_F5}, {"\033[17~", KEY_F6}, {"\033[18~", KEY_F7},
    {"\033[19~", KEY_F8}, {"\033[20~", KEY_F9}, {"\033[21~", KEY_F10}, {"\033[23~", KEY_F11},
    {"\033[24~", KEY_F12},
    // The keypad in application mode: the keys it has for the cursor keys
    // with Num Lock off (the digits around 5, and 0 and . for Ins and Del)
    // are those keys, as rxvt sends them; Enter is Enter; the rest type
    // what they show.
    {"\033Ow", KEY_HOME}, {"\033Ox", KEY_UP},    {"\033Oy", KEY_PAGE_UP},
    {"\033Ot", KEY_LEFT}, {"\033Ov", KEY_RIGHT},
    {"\033Oq", KEY_END},  {"\033Or", KEY_DOWN},  {"\033Os", KEY_PAGE_DOWN},
    {"\033Op", KEY_INSERT}, {"\033On", KEY_DELETE},
    {"\033OM", KEY_ENTER},
    {"\033Oo", '/'},      {"\033Oj", '*'},       {"\033Om", '-'},     {"\033Ok", '+'},
    {"\033Ol", ','},      {"\033OX", '='},
    // The keypad's centre, in application mode and with Num Lock off.
    {"\033Ou", UNUSABLE_KEY}, {"\033OE", UNUSABLE_KEY}, {"\033[E", UNUSABLE_KEY},
    {"\033[G", UNUSABLE_KEY},
};

}  // namespace

std::span<const DescribedKey> described_keys() { return DESCRIBED_KEYS; }
std::span<const SentSequence> sent_sequences() { return SENT_SEQUENCES; }

std::uint8_t game_byte(std::uint8_t byte) {
  if (byte == DELETE_CHARACTER) return KEY_BACKSPACE;
  if (byte == LINE_FEED) return KEY_ENTER;
  return byte;
}

int utf8_continuations(int lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return MOST_UTF8_CONTINUATIONS;
  return 0;
}

}  // namespace quillmere
