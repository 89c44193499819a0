// Fuzz target for the macro group file readers of both programs: whatever a group file holds,
// reading it keeps every count inside the records, the records write back in their fixed
// sizes, and encoding them for the keyboard writes nothing outside the slots' lengths.

#include "common/keys/MacVkAndText.h"
#include "common/macros/KbGroupFormat.h"
#include "common/macros/KbMacroEncoder.h"
#include "common/macros/KbMacroFormat.h"
#include "common/macros/MouseGroupFormat.h"
#include "common/macros/MouseMacroFormat.h"
#include "platform/ini/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Aborts the process when a condition fails, so libFuzzer records the input as a crash. Unlike
// assert, it is not compiled out when NDEBUG is defined.
void require(bool condition) {
    if (!condition)
        std::abort();
}

// Reads the input as a keyboard macro group and, for each record the reader reports, checks its
// counts and its written form. It then lays out and encodes all of them and bounds the total bytes
// the encoder hands out.
void checkKeyboard(const ini::IniDocument& document, int layout) {
    const keys::MacVkAndText keys(keys::CallerKind::Keyboard, layout);
    std::array<macros::KbMacro, 12> records{};
    const macros::GroupFileInfo info = macros::KbGroupFormat::readGroup(document, records, keys);
    // records holds 12 entries, so a count above 12 would make the loop below read past the array.
    require(info.macroCount >= 0 && info.macroCount <= 12);
    require(macros::KbGroupFormat::readNames(document).size() <= 12);
    std::vector<std::optional<macros::KbMacro>> slots;
    for (int j = 0; j < info.macroCount; ++j) {
        const macros::KbMacro& macro = records[j];
        require(macro.eventCount <= macros::KbMacro::kMaxEvents);
        require(macro.ledCountA <= 5 && macro.ledCountB <= 5);
        // Every record must write back to exactly three times kTokens entries, whatever the input
        // held.
        require(macros::KbMacroFormat::write(macro, keys).size() ==
                3 * macros::KbMacroFormat::kTokens);
        slots.emplace_back(macro);
    }
    // The layout and the encoding both start at 0x04F8, so each slot's length in the layouts
    // matches what the encoder writes for it.
    const auto layouts = macros::layoutMacros(slots, 0x04F8);
    size_t written = 0;
    macros::encodeMacros(slots, {0x04F8, 0xFFFF, layout % 4},
                         [&](uint16_t, const uint8_t*, size_t count) {
                             // The encoder hands its output over in pieces of one to eight bytes,
                             // never an empty one.
                             require(count >= 1 && count <= 8);
                             written += count;
                         });
    // Five bytes for each slot, rounded up to a multiple of eight: with 3 slots, (15 + 7) / 8 * 8
    // = 16. Each slot's laid-out length is then added.
    size_t limit = (5 * slots.size() + 7) / 8 * 8;
    for (const auto& slotLayout : layouts)
        limit += static_cast<size_t>(slotLayout.length);
    require(written <= limit);
}

// Same reading checks as for the keyboard, with the mouse's keys and layout 1; mouse records are
// not encoded.
void checkMouse(const ini::IniDocument& document) {
    const keys::MacVkAndText keys(keys::CallerKind::Mouse, 1);
    std::array<macros::MouseMacro, 12> records{};
    const macros::GroupFileInfo info = macros::MouseGroupFormat::readGroup(document, records, keys);
    require(info.macroCount >= 0 && info.macroCount <= 12);
    for (int j = 0; j < info.macroCount; ++j)
        require(macros::MouseMacroFormat::write(records[j], keys).size() ==
                3 * macros::MouseMacroFormat::kTokens);
    require(macros::MouseGroupFormat::readNames(document).size() <= 12);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ini::IniDocument document = ini::IniDocument::fromBytes(bytes);
    checkKeyboard(document, size % 26); // 25 is outside the layouts on purpose
    checkMouse(document);
    return 0;
}
