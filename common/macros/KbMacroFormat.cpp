/*
 * Turns a keyboard macro into the byte text a group file stores, and back. The layout is the 60
 * name bytes, the mode, six little-endian 16-bit counters, the two LED counts and six extra header
 * bytes. Then come 275 events of eight bytes each and the blocks of LED bank A; bank B is not
 * stored. Event kinds pass through the key translation with the given keys in both directions.
 */
#include "common/macros/KbMacroFormat.h"

#include "common/macros/ByteText.h"
#include "common/macros/KeyTranslation.h"
#include "common/macros/MacroName.h"

#include <algorithm>
#include <vector>

namespace macros {

namespace {

// Low byte first: 0x1234 goes out as 0x34, 0x12.
void putWord(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void readEvents(ByteTextCursor& cursor, KbMacro& macro, const keys::MacVkAndText& keys) {
    for (int k = 0; k < KbMacro::kMaxEvents; ++k) {
        macro.type[k] = cursor.byte();
        macro.kind[k] = codeFromStored(cursor.byte(), keys);
        macro.x[k] = cursor.word();
        macro.y[k] = cursor.word();
        macro.pause[k] = cursor.word();
    }
}

} // namespace

std::string KbMacroFormat::write(const KbMacro& macro, const keys::MacVkAndText& keys) {
    std::vector<uint8_t> out;
    out.reserve(kTokens);
    out.insert(out.end(), macro.name.begin(), macro.name.end());
    out.push_back(macro.mode);
    for (const uint16_t value : {macro.repeatCount, macro.eventCount, macro.movementCount,
                                 macro.f7Count, macro.sensitivityCount, macro.faCount})
        putWord(out, value);
    out.push_back(macro.ledCountA);
    out.push_back(macro.ledCountB);
    out.push_back(macro.extraHeader[0]);
    out.push_back(macro.extraHeader[1]);
    out.insert(out.end(), 4, 0); // the last four header bytes are always stored as zero
    // All 275 event slots are written whatever eventCount is, so every macro gives the same number
    // of bytes.
    for (int k = 0; k < KbMacro::kMaxEvents; ++k) {
        out.push_back(macro.type[k]);
        out.push_back(codeToStored(macro.kind[k], keys));
        putWord(out, macro.x[k]);
        putWord(out, macro.y[k]);
        putWord(out, macro.pause[k]);
    }
    for (const LedBlock& block : macro.bankA)
        out.insert(out.end(), block.bytes.begin(), block.bytes.end());
    return toByteText(out);
}

void KbMacroFormat::read(std::string_view value, int fileVersion, KbMacro& macro,
                         const keys::MacVkAndText& keys) {
    ByteTextCursor cursor(value);
    for (uint8_t& byte : macro.name)
        byte = cursor.byte();
    // The name field always ends in a NUL, whatever the file holds.
    macro.name[KbMacro::kNameBytes - 2] = 0;
    macro.name[KbMacro::kNameBytes - 1] = 0;
    macro.mode = cursor.byte();
    macro.repeatCount = cursor.word();
    // eventCount is cut to 275 and each LED count to 5, the sizes of their arrays; the other
    // counters are taken as stored.
    macro.eventCount = std::min<uint16_t>(cursor.word(), KbMacro::kMaxEvents);
    macro.movementCount = cursor.word();
    macro.f7Count = cursor.word();
    macro.sensitivityCount = cursor.word();
    macro.faCount = cursor.word();
    macro.ledCountA = std::min<uint8_t>(cursor.byte(), KbMacro::kMaxLedBlocks);
    macro.ledCountB = std::min<uint8_t>(cursor.byte(), KbMacro::kMaxLedBlocks);
    // An older file has no extra header bytes, so extraHeader keeps what macro held before the
    // call.
    if (fileVersion == kCurrentVersion) {
        for (uint8_t& byte : macro.extraHeader)
            byte = cursor.byte();
    }
    readEvents(cursor, macro, keys);
    for (LedBlock& block : macro.bankA) {
        for (uint8_t& byte : block.bytes)
            byte = cursor.byte();
    }
}

// Parses only the name field; unlike read, it does not force the last two name bytes to zero.
std::string KbMacroFormat::readName(std::string_view value) {
    KbMacro macro;
    ByteTextCursor cursor(value);
    for (uint8_t& byte : macro.name)
        byte = cursor.byte();
    return macro.nameText();
}

} // namespace macros
