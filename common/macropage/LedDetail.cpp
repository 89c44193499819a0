/*
 * Finds the LED event behind a selected event-list line and edits its LED block. Each event owns
 * two list lines, its own and the pause after it, so line / 2 is the event. The event's x value
 * indexes the block in bankA; byte 4 of the block holds the effect and byte 5 the colour.
 */
#include "common/macropage/LedDetail.h"

#include "common/macros/KbMacroEvents.h"

namespace macropage {

namespace {

constexpr int kEffectByte = 4;
constexpr int kColourByte = 5;
constexpr int kHighestEffect = 12;
constexpr int kHighestColour = 7;

// Null when the line names no usable LED event or the lighting mode lets no LED events in, so both
// setters and the duration edit stop there.
macros::LedBlock* blockOf(macros::KbMacro& macro, int line, int lightingMode) {
    const int event = ledEventOfLine(macro, line);
    if (event < 0 || !macros::ledEventsAllowed(lightingMode))
        return nullptr;
    return &macro.bankA[macro.x[static_cast<size_t>(event)]];
}

} // namespace

int ledEventOfLine(const macros::KbMacro& macro, int line) {
    if (line < 0)
        return -1;
    const int event = line / 2;
    if (event >= macro.eventCount || event >= macros::KbMacro::kMaxEvents)
        return -1;
    const auto index = static_cast<size_t>(event);
    if (macro.kind[index] != macros::kind::LedA || macro.x[index] >= macros::KbMacro::kMaxLedBlocks)
        return -1;
    return event;
}

std::vector<std::string> ledDetail(const macros::KbMacro& macro, int line, int lightingMode,
                                   const std::function<std::string(int)>& uniqueName) {
    const int event = ledEventOfLine(macro, line);
    if (event < 0)
        return {};
    return macros::ledDetailLines(macro, event, lightingMode, uniqueName);
}

bool setLedEffect(macros::KbMacro& macro, int line, int effect, int lightingMode) {
    macros::LedBlock* block = blockOf(macro, line, lightingMode);
    if (block == nullptr || effect < 0 || effect > kHighestEffect)
        return false;
    block->bytes[kEffectByte] = static_cast<uint8_t>(effect);
    return true;
}

bool setLedColour(macros::KbMacro& macro, int line, int colour, int lightingMode) {
    macros::LedBlock* block = blockOf(macro, line, lightingMode);
    if (block == nullptr || colour < 0 || colour > kHighestColour)
        return false;
    block->bytes[kColourByte] = static_cast<uint8_t>(colour);
    return true;
}

macros::MacroNotice applyLedDetailEdit(macros::KbMacro& macro, int line, int detailLine,
                                       std::string_view text, int lightingMode, bool* changed) {
    if (changed != nullptr)
        *changed = false;
    if (detailLine != ledline::Duration || blockOf(macro, line, lightingMode) == nullptr)
        return {};
    // changed is reported as soon as the line and the block qualify; the duration text goes to
    // applyEditedLedDuration with event line / 2.
    if (changed != nullptr)
        *changed = true;
    return macros::applyEditedLedDuration(macro, line / 2, text);
}

} // namespace macropage
