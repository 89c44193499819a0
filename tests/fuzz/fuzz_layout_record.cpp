// Fuzz target for the layout and text record readers: any value of a layout or text file, and
// any whole text file, must read without a fault. A record always has seven fields, a text
// keeps within the program's width, and every list has its fixed number of entries.

#include "FuzzTempFolder.h"

#include "common/keys/TextRecord.h"
#include "common/keys/TextTables.h"
#include "platform/ini/IniFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

void checkRecord(std::string_view value) {
    const keys::RecordFields record = keys::splitRecord(value);
    require(record.tooManyCommas == (std::count(value.begin(), value.end(), ',') > 6));
    for (const std::string& field : record.fields)
        require(field.size() <= value.size());
    require(keys::readRecordText(value) == record.fields[1]);
    const keys::LayoutRecord layout = keys::readLayoutRecord(value);
    require(layout.caption == record.fields[5]);
}

bool withinWidth(const std::string& text, size_t width) {
    return ini::utf8ToUtf16(text).size() <= width;
}

void checkTables(const keys::TextTables& tables, std::initializer_list<keys::TextList> lists,
                 size_t width) {
    require(tables.fileFound());
    for (const keys::TextList list : lists) {
        const int size = tables.size(list);
        require(size == 100 || size == 110 || size == 125);
        for (int entry = 0; entry < size; ++entry)
            require(withinWidth(tables.text(list, entry), width));
        require(tables.text(list, -1).empty() && tables.text(list, size).empty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::TempFolder folder("fuzz_layout_record");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkRecord(text);
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        checkRecord(text.substr(start, end - start));
        start = end + 1;
    }

    folder.write("KbIndexText.ini", data, size);
    checkTables(keys::TextTables::loadKeyboard(folder.path()),
                {keys::TextList::KeyFunction, keys::TextList::UniqueName, keys::TextList::TipText},
                keys::TextTables::kKeyboardTextWidth);
    const bool english = size % 2 == 0;
    folder.write(english ? "language_en.ini" : "language.ini", data, size);
    checkTables(keys::TextTables::loadMouse(folder.path(), english),
                {keys::TextList::UniqueName, keys::TextList::TipName},
                keys::TextTables::kMouseTextWidth);
    return 0;
}
