/*
 * Loads the numbered text sections of one language file into one vector per list, indexed by key
 * number. Each key from 0 to the section's count is read, split as a record and its field 1 kept;
 * a record with too many commas is logged with its section and key. Lookups go through one switch
 * that maps a list to its vector.
 */
#include "common/keys/TextTables.h"

#include "common/keys/TextRecord.h"
#include "platform/ini/IniFile.h"

#include <utility>

namespace keys {
namespace {

// A section to read: the list it fills, its name in the file and how many keys, 0 to count-1, it
// holds.
struct SectionShape {
    TextList list;
    const char* section;
    int count;
};

void readSection(const ini::IniDocument& document, const SectionShape& section, size_t width,
                 std::vector<std::string>& out, std::vector<RecordProblem>& problems) {
    // Sizing the list first keeps index equal to key number, and a key absent from the file stays
    // an empty string.
    out.assign(static_cast<size_t>(section.count), std::string());
    for (int key = 0; key < section.count; ++key) {
        const std::string value = document.readString(section.section, std::to_string(key), "", width);
        RecordFields record = splitRecord(value);
        if (record.tooManyCommas)
            problems.push_back({section.section, key});
        out[static_cast<size_t>(key)] = std::move(record.fields[1]);
    }
}

// A static empty string, so text() can return a reference for entries it does not hold.
const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

} // namespace

TextTables TextTables::loadKeyboard(const std::filesystem::path& languageFolder) {
    TextTables tables;
    tables.m_file = languageFolder / "KbIndexText.ini";
    const ini::IniDocument document = ini::IniDocument::load(tables.m_file);
    tables.m_fileFound = document.exists();
    const SectionShape sections[] = {
        {TextList::KeyFunction, "BUTTONPOS", 125},
        {TextList::UniqueName, "UniqueName", 110},
        {TextList::TipText, "TipText", 100},
    };
    for (const SectionShape& section : sections)
        readSection(document, section, kKeyboardTextWidth, tables.listFor(section.list),
                    tables.m_problems);
    return tables;
}

TextTables TextTables::loadMouse(const std::filesystem::path& textFolder, bool english) {
    TextTables tables;
    tables.m_file = textFolder / (english ? "language_en.ini" : "language.ini");
    const ini::IniDocument document = ini::IniDocument::load(tables.m_file);
    tables.m_fileFound = document.exists();
    const SectionShape sections[] = {
        {TextList::UniqueName, "UniqueName", 100},
        {TextList::TipName, "TipName", 100},
    };
    for (const SectionShape& section : sections)
        readSection(document, section, kMouseTextWidth, tables.listFor(section.list),
                    tables.m_problems);
    return tables;
}

std::vector<std::string>& TextTables::listFor(TextList list) {
    // Goes through the const overload so the mapping exists once; it is reached only on a
    // non-const object, whose lists the loaders fill.
    return const_cast<std::vector<std::string>&>(*std::as_const(*this).listFor(list));
}

const std::vector<std::string>* TextTables::listFor(TextList list) const {
    switch (list) {
    case TextList::KeyFunction: return &m_keyFunctions;
    case TextList::UniqueName: return &m_uniqueNames;
    case TextList::TipText: return &m_tipTexts;
    case TextList::TipName: return &m_tipNames;
    }
    return &m_keyFunctions;
}

const std::string& TextTables::text(TextList list, int entry) const {
    const std::vector<std::string>& texts = *listFor(list);
    // Negative or too-large entries, and every entry of a list the loader did not fill (the
    // keyboard's TipName, the mouse's KeyFunction and TipText), give the shared empty string.
    if (entry < 0 || static_cast<size_t>(entry) >= texts.size())
        return emptyText();
    return texts[static_cast<size_t>(entry)];
}

int TextTables::size(TextList list) const { return static_cast<int>(listFor(list)->size()); }

} // namespace keys
