// The key filter: no crash for any record, and the rules that hold for all.
#include "key_event.h"
#include "terminal_key.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Shift, Ctrl, Alt (either side), Caps Lock, Num Lock, Scroll Lock, the
// Windows keys: alone they never end the wait.
bool is_modifier_or_lock(std::uint16_t key) {
    switch (key) {
    case 0x10:
    case 0x11:
    case 0x12:
    case 0x14:
    case 0x90:
    case 0x91:
    case 0xA0:
    case 0xA1:
    case 0xA2:
    case 0xA3:
    case 0xA4:
    case 0xA5:
    case 0x5B:
    case 0x5C:
        return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= 8) {
        key_event event;
        event.key_down = data[0] & 1;
        event.virtual_key = static_cast<std::uint16_t>(data[1] | data[2] << 8);
        event.character = data[3];
        std::memcpy(&event.modifiers, data + 4, 4);
        const bool ends = key_event_ends_wait(event);
        if (!event.key_down && ends) std::abort();
        if (event.key_down && event.character != 0 && !ends) std::abort();
        if (event.character == 0 && is_modifier_or_lock(event.virtual_key) && ends) std::abort();
    }
    // Any prefix of any byte string: no crash, and a sequence past the
    // longest key is always whole.
    const std::size_t count = size < 64 ? size : 64;
    const bool whole = terminal_key_complete(data, count);
    if (count > terminal_key_longest && !whole) std::abort();
    return 0;
}
