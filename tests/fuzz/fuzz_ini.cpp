// Fuzz target for the settings file reader: any bytes must parse, read and write back without a
// fault, reads must give well-formed UTF-8 within the asked width, and an unchanged document
// must give back the bytes it came from.

#include "platform/ini/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool wellFormed(const std::string& text) {
    return ini::utf16ToUtf8(ini::utf8ToUtf16(text)) == text;
}

// The bytes a document made from `bytes` saves unchanged: all of them, except a last byte of a
// UTF-16 file that cannot form a code unit.
std::string_view expectedBytes(std::string_view bytes) {
    const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    return utf16 && bytes.size() % 2 == 1 ? bytes.substr(0, bytes.size() - 1) : bytes;
}

void readEverything(const ini::IniDocument& document) {
    constexpr size_t kWidths[] = {0, 1, 4, 259};
    size_t sections = 0;
    for (const std::string& section : document.sectionNames()) {
        if (++sections > 8)
            break;
        size_t keys = 0;
        for (const std::string& key : document.keyNames(section)) {
            if (++keys > 8)
                break;
            const std::string whole = document.find(section, key).value_or("default");
            for (const size_t width : kWidths) {
                const std::string value = document.readString(section, key, "default", width);
                require(wellFormed(value));
                require(ini::utf8ToUtf16(value).size() <= width);
                // A short read keeps what cutting the whole value keeps.
                require(value == ini::cutToChars(whole, width));
            }
            (void)document.readInt(section, key, 4);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ini::IniDocument document = ini::IniDocument::fromBytes(bytes);
    require(document.bytes() == expectedBytes(bytes));
    readEverything(document);
    (void)ini::toInt(bytes);
    (void)ini::cutToChars(bytes, size / 2);

    const std::vector<std::string> sections = document.sectionNames();
    if (!sections.empty()) {
        const std::vector<std::string> keys = document.keyNames(sections.front());
        if (!keys.empty()) {
            document.writeString(sections.front(), keys.front(), "12");
            document.deleteKey(sections.front(), keys.back());
        }
        document.deleteSection(sections.back());
    }
    document.writeString("Fuzz Section", "Fuzz Key", "value \xE2\x82\xAC");
    require(document.find("fuzz section", "FUZZ KEY") ==
            std::optional<std::string>("value \xE2\x82\xAC"));

    // What is saved reads back as the same text.
    const ini::IniDocument reread = ini::IniDocument::fromBytes(document.bytes());
    require(reread.text() == document.text());
    require(reread.encoding() == document.encoding());
    return 0;
}
