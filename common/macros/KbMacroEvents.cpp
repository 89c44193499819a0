/*
 * Inserts and deletes events of a keyboard macro while keeping the parallel event arrays, the
 * per-kind counters and the LED banks in step. An LED event keeps its block index in x, and blocks
 * sit in the bank in the order of their events. Inserting or removing one therefore shifts the
 * blocks of the bank's later events. insertEvent checks every limit before moving anything.
 * deleteEvent adjusts counters and blocks while the event is still at its position, then closes
 * the gap.
 */
#include "common/macros/KbMacroEvents.h"

#include <algorithm>

namespace macros {

namespace {

// The warning for a kind whose counter is at its limit, or none.
MacroNotice counterLimit(const KbMacro& macro, uint8_t eventKind) {
    // An empty notice means the kind can take one more event; key and delay kinds have no counter
    // here.
    switch (eventKind) {
    case kind::Pointer:
        return macro.movementCount >= KbMacro::kMaxMovements ? MacroNotice::tipText(43)
                                                             : MacroNotice();
    case kind::KindF7:
        return macro.f7Count >= KbMacro::kMaxOfOtherKinds ? MacroNotice::tipText(44)
                                                          : MacroNotice();
    case kind::Sensitivity:
        return macro.sensitivityCount >= KbMacro::kMaxOfOtherKinds ? MacroNotice::tipText(45)
                                                                   : MacroNotice();
    case kind::KindFA:
        return macro.faCount >= KbMacro::kMaxOfOtherKinds ? MacroNotice::tipText(46)
                                                          : MacroNotice();
    case kind::LedA:
        return macro.ledCountA >= KbMacro::kMaxLedBlocks ? MacroNotice::tipText(47) : MacroNotice();
    case kind::LedB:
        return macro.ledCountB >= KbMacro::kMaxLedBlocks ? MacroNotice::tipText(49) : MacroNotice();
    default:
        return {};
    }
}

struct LedBank {
    // Both point into the macro bankOf was given and are valid only while it is.
    std::array<LedBlock, KbMacro::kMaxLedBlocks>* blocks;
    uint8_t* count;
};

LedBank bankOf(KbMacro& macro, uint8_t eventKind) {
    // Any kind other than LedA gives bank B, so only the two LED kinds should be passed.
    if (eventKind == kind::LedA)
        return {&macro.bankA, &macro.ledCountA};
    return {&macro.bankB, &macro.ledCountB};
}

// The block index a new LED event at position gets: one more than that of the nearest earlier
// event of its bank, or 0. -1 when the blocks of the later events cannot make room for it (a
// block index that is not below the block count), so the insertion is refused before anything
// has changed.
int newLedBlockIndex(const KbMacro& macro, int position, uint8_t eventKind, int blockCount) {
    int index = 0;
    for (int k = position - 1; k >= 0; --k) {
        if (macro.kind[k] == eventKind) {
            index = macro.x[k] + 1;
            break;
        }
    }
    if (index > blockCount)
        return -1;
    // The bank is not full here, since counterLimit refused that case, so a count of at most 4
    // keeps every shifted or new index below 5.
    for (int k = position; k < macro.eventCount; ++k) {
        if (macro.kind[k] == eventKind && macro.x[k] >= blockCount)
            return -1;
    }
    return index;
}

void shiftEventsUp(KbMacro& macro, int position) {
    // Moving from the end down copies each element before it is overwritten; insertEvent has made
    // sure eventCount is below 275, so index eventCount exists.
    for (int k = macro.eventCount; k > position; --k) {
        macro.type[k] = macro.type[k - 1];
        macro.kind[k] = macro.kind[k - 1];
        macro.x[k] = macro.x[k - 1];
        macro.y[k] = macro.y[k - 1];
        macro.pause[k] = macro.pause[k - 1];
    }
    ++macro.eventCount;
}

void shiftEventsDown(KbMacro& macro, int position) {
    for (int k = position; k + 1 < macro.eventCount; ++k) {
        macro.type[k] = macro.type[k + 1];
        macro.kind[k] = macro.kind[k + 1];
        macro.x[k] = macro.x[k + 1];
        macro.y[k] = macro.y[k + 1];
        macro.pause[k] = macro.pause[k + 1];
    }
    --macro.eventCount;
    // The freed last slot is zeroed because the defaulted == and the stored value both cover all
    // 275 event slots.
    const int last = macro.eventCount;
    macro.type[last] = 0;
    macro.kind[last] = 0;
    macro.x[last] = 0;
    macro.y[last] = 0;
    macro.pause[last] = 0;
}

void insertLedBlock(KbMacro& macro, int position, uint8_t eventKind, int newIndex) {
    // Runs after shiftEventsUp, so position holds the new event and the loop covers only the
    // events after it.
    LedBank bank = bankOf(macro, eventKind);
    // Later LED events of the bank each move their block one place up, from the last one down.
    for (int k = macro.eventCount - 1; k > position; --k) {
        if (macro.kind[k] != eventKind)
            continue;
        const int from = macro.x[k];
        (*bank.blocks)[from + 1] = (*bank.blocks)[from];
        macro.x[k] = static_cast<uint16_t>(from + 1);
    }
    macro.x[position] = static_cast<uint16_t>(newIndex);
    macro.y[position] = 0;
    (*bank.blocks)[newIndex] =
        eventKind == kind::LedA ? LedBlock::newBankA() : LedBlock::newBankB();
    ++*bank.count;
}

void removeLedBlock(KbMacro& macro, int position, uint8_t eventKind) {
    // Runs before shiftEventsDown, so position still holds the removed event; each later block
    // moves one place down into the gap and the freed last block is cleared.
    LedBank bank = bankOf(macro, eventKind);
    for (int k = position + 1; k < macro.eventCount; ++k) {
        if (macro.kind[k] != eventKind)
            continue;
        const int from = macro.x[k];
        if (from < 1 || from >= KbMacro::kMaxLedBlocks)
            continue; // a block index no bank slot has: nothing to move
        (*bank.blocks)[from - 1] = (*bank.blocks)[from];
        macro.x[k] = static_cast<uint16_t>(from - 1);
    }
    if (*bank.count > 0) {
        (*bank.blocks)[*bank.count - 1] = LedBlock();
        --*bank.count;
    }
}

void decrease(uint16_t& counter) {
    // Keeps a counter from wrapping to 65535 when a stored count is lower than the events of its
    // kind.
    if (counter > 0)
        --counter;
}

} // namespace

MacroNotice insertEvent(KbMacro& macro, int position, uint8_t eventKind, uint8_t eventType) {
    // Checks run in this order, all before any change: the event limit (TipText 42), the kind's
    // counter limit, then the LED block index (TipText 48).
    if (macro.eventCount >= KbMacro::kMaxEvents)
        return MacroNotice::tipText(42);
    if (MacroNotice limit = counterLimit(macro, eventKind))
        return limit;
    // A position past the end appends: 300 with 10 events gives 10.
    position = std::clamp(position, 0, static_cast<int>(macro.eventCount));
    const bool led = eventKind == kind::LedA || eventKind == kind::LedB;
    int newBlock = 0;
    if (led) {
        const int blockCount = eventKind == kind::LedA ? macro.ledCountA : macro.ledCountB;
        newBlock = newLedBlockIndex(macro, position, eventKind, blockCount);
        if (newBlock < 0)
            return MacroNotice::tipText(48);
    }
    shiftEventsUp(macro, position);
    macro.kind[position] = eventKind;
    macro.type[position] = eventType;
    // Every new event starts with a pause of 5 and zero x and y, which the cases below partly
    // replace.
    macro.pause[position] = 5;
    macro.x[position] = 0;
    macro.y[position] = 0;
    switch (eventKind) {
    case kind::Pointer:
        macro.y[position] = 10;
        ++macro.movementCount;
        break;
    case kind::KindF7:
        macro.x[position] = 1;
        ++macro.f7Count;
        break;
    case kind::Sensitivity:
        macro.x[position] = 4;
        ++macro.sensitivityCount;
        break;
    case kind::KindFA:
        macro.x[position] = 387;
        ++macro.faCount;
        break;
    case kind::LedA:
    case kind::LedB:
        insertLedBlock(macro, position, eventKind, newBlock);
        break;
    default:
        break;
    }
    return {};
}

void deleteEvent(KbMacro& macro, int position) {
    // An empty macro or a position out of range leaves the macro unchanged.
    if (macro.eventCount == 0 || position < 0 || position >= macro.eventCount)
        return;
    // The kind is taken before the shift, which moves another event into this position.
    const uint8_t eventKind = macro.kind[position];
    switch (eventKind) {
    case kind::Pointer:
        decrease(macro.movementCount);
        break;
    case kind::KindF7:
        decrease(macro.f7Count);
        break;
    case kind::Sensitivity:
        decrease(macro.sensitivityCount);
        break;
    case kind::KindFA:
        decrease(macro.faCount);
        break;
    case kind::LedA:
    case kind::LedB:
        removeLedBlock(macro, position, eventKind);
        break;
    default:
        break;
    }
    shiftEventsDown(macro, position);
}

} // namespace macros
