#include "common/keys/MacVkAndText.h"

#include "common/keys/KeyNameTables.h"
#include "common/keys/LayoutTables.h"

namespace keys {
namespace {

constexpr uint8_t kFirstMouseCode = 0xF0;
constexpr uint8_t kLastMouseCode = 0xF4;

bool isMouseCode(uint8_t code) { return code >= kFirstMouseCode && code <= kLastMouseCode; }

// The keyboard stores the buttons as 0xF1 left, 0xF2 middle, 0xF3 right; the virtual-key side
// (recorded macros, the mouse's own assignments) uses 0xF0 left, 0xF1 right, 0xF2 middle.
// 0xF0 and 0xF4 are no button the keyboard knows, so they give no key.
uint8_t keyboardButtonToVk(uint8_t code) {
    switch (code) {
    case 0xF1: return 0xF0;
    case 0xF2: return 0xF2;
    case 0xF3: return 0xF1;
    default: return 0x00;
    }
}

// Not the inverse of the forward rule: 0xF3 stays 0xF3 (as the keyboard has always received).
uint8_t vkButtonToKeyboard(uint8_t code) {
    switch (code) {
    case 0xF0: return 0xF1;
    case 0xF1: return 0xF3;
    default: return code;
    }
}

} // namespace

uint8_t MacVkAndText::UsageToVk(uint8_t usage) const {
    const LayoutTable* table = layoutTableFor(m_layoutIndex);
    if (!table)
        return 0x00;
    if (isMouseCode(usage))
        return m_caller == CallerKind::Keyboard ? keyboardButtonToVk(usage) : usage;
    return table->forward[usage];
}

uint8_t MacVkAndText::VkToUsage(uint8_t vk) const {
    const LayoutTable* table = layoutTableFor(m_layoutIndex);
    if (!table)
        return vk;
    if (isMouseCode(vk))
        return m_caller == CallerKind::Keyboard ? vkButtonToKeyboard(vk) : vk;
    return table->reverse[vk];
}

std::string MacVkAndText::KeyName(uint8_t code, std::string_view left, std::string_view right,
                                  std::string_view middle) const {
    const KeyNameTable* table = keyNameTableFor(m_layoutIndex);
    if (!table)
        return "未知";
    const bool keyboard = m_caller == CallerKind::Keyboard;
    switch (code) {
    case 0xF0: return keyboard ? "NILL" : std::string(left);
    case 0xF1: return std::string(keyboard ? left : right);
    case 0xF2: return std::string(middle);
    case 0xF3: return keyboard ? std::string(right) : "NILL";
    default: break;
    }
    const std::string& name = (*table)[code];
    return name.empty() ? "NULL" : name;
}

} // namespace keys
