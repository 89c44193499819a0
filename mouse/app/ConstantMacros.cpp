/*
 * Loads the built-in macros from a group-format file into eight entries and hands them out by
 * index. A shared zero record is returned for any index outside 0-7.
 */
#include "mouse/app/ConstantMacros.h"

#include "common/macros/MouseGroupFormat.h"

namespace mouse {

void ConstantMacros::load(const std::filesystem::path& file, const keys::MacVkAndText& keys) {
    const ini::IniDocument document = ini::IniDocument::load(file);
    // readGroup fills a buffer of 12 records. Only the first kEntries (8) are kept, and records
    // 8-11 are dropped.
    std::array<macros::MouseMacro, 12> records{};
    macros::MouseGroupFormat::readGroup(document, records, keys);
    for (int i = 0; i < kEntries; ++i)
        m_entries[static_cast<size_t>(i)] = records[static_cast<size_t>(i)];
}

const macros::MouseMacro& ConstantMacros::entry(int index) const {
    // A function-static empty record lets an out-of-range index still return a reference that
    // stays valid.
    static const macros::MouseMacro kNone{};
    return index >= 0 && index < kEntries ? m_entries[static_cast<size_t>(index)] : kNone;
}

void ConstantMacros::setEntry(int index, const macros::MouseMacro& macro) {
    if (index >= 0 && index < kEntries)
        m_entries[static_cast<size_t>(index)] = macro;
}

} // namespace mouse
