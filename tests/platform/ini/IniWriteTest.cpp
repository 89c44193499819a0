/*
 * Checks that writes and deletions on an ini document change only the lines they touch. Comments,
 * loose text, the key's spelling and the line endings must all survive. One test runs a table of
 * rows. Each row builds a document with fromText, applies its change and compares text() with the
 * expected text exactly. A second test starts from an empty document, writes values and reads them
 * back under other casings. A later write to the same key in other casing replaces the earlier
 * value.
 */
#include "platform/ini/IniFile.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using ini::IniDocument;

// One table row. The name is printed when the row fails. The change is applied to the document
// parsed from before, and after is the exact expected text, line endings included.
struct WriteCase {
    const char* name;
    std::string_view before;
    std::function<void(IniDocument&)> change;
    std::string_view after;
};

// Keeps the table's lambdas short; it only forwards to writeString.
void write(IniDocument& document, std::string_view section, std::string_view key,
           std::string_view value) {
    document.writeString(section, key, value);
}

// Worked examples from the rows. A new key lands right after the section's last key, ahead of
// blank lines and the next section's comment. Line breaks in a value or a name become spaces, so
// 1\r\n[Evil]\nk=v is written as 1  [Evil] k=v, with two spaces for the two line-break characters.
const WriteCase kWriteCases[] = {
    {"replace keeps every other line",
     "; settings\n[A]\nx=1\n; note\nloose text\ny = 2\n\n[B]\ny=3\n",
     [](IniDocument& d) { write(d, "A", "y", "5"); },
     "; settings\n[A]\nx=1\n; note\nloose text\ny = 5\n\n[B]\ny=3\n"},
    {"replace keeps the key's spelling", "[A]\nCurConfig=1\n",
     [](IniDocument& d) { write(d, "a", "CURCONFIG", "2"); }, "[A]\nCurConfig=2\n"},
    {"replace a quoted value", "[A]\nx = \"old\"  \n",
     [](IniDocument& d) { write(d, "A", "x", "new"); }, "[A]\nx = new\n"},
    {"replace an empty value", "[A]\nx=\ny=1\n", [](IniDocument& d) { write(d, "A", "x", "0"); },
     "[A]\nx=0\ny=1\n"},
    {"only the first of two keys changes", "[A]\nx=1\nx=2\n",
     [](IniDocument& d) { write(d, "A", "x", "9"); }, "[A]\nx=9\nx=2\n"},
    {"new key after the section's last key", "[A]\nx=1\n\n; about B\n[B]\ny=2\n",
     [](IniDocument& d) { write(d, "A", "z", "3"); }, "[A]\nx=1\nz=3\n\n; about B\n[B]\ny=2\n"},
    {"new key in an empty section", "[A]\n[B]\n", [](IniDocument& d) { write(d, "A", "z", "3"); },
     "[A]\nz=3\n[B]\n"},
    {"new key goes into the first of two same sections", "[A]\nx=1\n[a]\nz=2\n",
     [](IniDocument& d) { write(d, "A", "z", "3"); }, "[A]\nx=1\nz=3\n[a]\nz=2\n"},
    {"new key after a last line without line end", "[A]\nx=1",
     [](IniDocument& d) { write(d, "A", "y", "2"); }, "[A]\nx=1\ny=2\n"},
    {"new section at the end", "[A]\nx=1\n", [](IniDocument& d) { write(d, "B", "y", "2"); },
     "[A]\nx=1\n\n[B]\ny=2\n"},
    {"new section after a last line without line end", "[A]\nx=1",
     [](IniDocument& d) { write(d, "B", "y", "2"); }, "[A]\nx=1\n\n[B]\ny=2\n"},
    {"new section after a blank last line", "[A]\nx=1\n\n",
     [](IniDocument& d) { write(d, "B", "y", "2"); }, "[A]\nx=1\n\n[B]\ny=2\n"},
    {"empty document", "", [](IniDocument& d) { write(d, "Init", "CurConfig", "1"); },
     "[Init]\nCurConfig=1\n"},
    {"CRLF: replace", "[A]\r\nx=1\r\ny=2\r\n", [](IniDocument& d) { write(d, "A", "x", "7"); },
     "[A]\r\nx=7\r\ny=2\r\n"},
    {"CRLF: replace an empty value", "[A]\r\nx=\r\n",
     [](IniDocument& d) { write(d, "A", "x", "7"); }, "[A]\r\nx=7\r\n"},
    {"CRLF: new key and section", "[A]\r\nx=1",
     [](IniDocument& d) {
         // The first write completes the unterminated last line with CRLF. The new section then
         // follows with a CRLF blank line, because the expected text keeps the document's CRLF
         // everywhere.
         write(d, "A", "y", "2");
         write(d, "B", "z", "3");
     },
     "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n"},
    {"line breaks in a value cannot add lines", "[A]\nx=1\n",
     [](IniDocument& d) { write(d, "A", "x", "1\r\n[Evil]\nk=v"); }, "[A]\nx=1  [Evil] k=v\n"},
    {"line breaks in names cannot add lines", "",
     [](IniDocument& d) { write(d, "A]\n[B", "k\nj", "v"); }, "[A] [B]\nk j=v\n"},
    {"delete a key", "[A]\nx=1\ny=2\n[B]\nx=3\n", [](IniDocument& d) { d.deleteKey("a", "X"); },
     "[A]\ny=2\n[B]\nx=3\n"},
    {"delete the first of two keys", "[A]\nx=1\nx=2\n",
     [](IniDocument& d) { d.deleteKey("A", "x"); }, "[A]\nx=2\n"},
    {"delete a last key without line end", "[A]\r\nx=1",
     [](IniDocument& d) { d.deleteKey("A", "x"); }, "[A]\r\n"},
    {"delete a missing key", "[A]\nx=1\n",
     [](IniDocument& d) {
         // Neither a missing key nor a missing section is created, and the text stays byte for
         // byte the same.
         d.deleteKey("A", "y");
         d.deleteKey("B", "x");
     },
     "[A]\nx=1\n"},
    {"delete a section with its comments", "[A]\nx=1\n; c\n[B]\ny=2\n",
     [](IniDocument& d) { d.deleteSection("a"); }, "[B]\ny=2\n"},
    {"delete the last section", "; top\n[A]\nx=1\n[B]\ny=2\n",
     [](IniDocument& d) { d.deleteSection("B"); }, "; top\n[A]\nx=1\n"},
    {"delete the last section without line end", "[A]\r\nx=1\r\n[B]\r\ny=2",
     [](IniDocument& d) { d.deleteSection("B"); }, "[A]\r\nx=1\r\n"},
    {"delete the only section", "[A]\nx=1\n", [](IniDocument& d) { d.deleteSection("A"); }, ""},
    {"delete only the first of two same sections", "[A]\nx=1\n[A]\nx=2\n",
     [](IniDocument& d) { d.deleteSection("A"); }, "[A]\nx=2\n"},
};

// EXPECT_EQ does not stop the loop, so every row runs even after a failure, and the streamed name
// tells which row broke.
TEST(IniWrite, ChangeTable) {
    for (const WriteCase& c : kWriteCases) {
        IniDocument document = IniDocument::fromText(c.before);
        c.change(document);
        EXPECT_EQ(document.text(), c.after) << c.name;
    }
}

TEST(IniWrite, WrittenValuesReadBack) {
    IniDocument document;
    document.writeString("Config1", "KU_1", "12");
    document.writeString("Config1", "Name", "Profil \xC3\xA4");
    // Same section and key in other casing. It replaces the earlier value instead of adding a
    // second key, as keyNames below confirms.
    document.writeString("config1", "ku_1", "13");
    EXPECT_EQ(document.readInt("CONFIG1", "KU_1", 4), 13);
    // The value ends in a two-byte UTF-8 character (9 bytes in all), so the bound of 19 lets it
    // come back whole.
    EXPECT_EQ(document.readString("Config1", "Name", "", 19), "Profil \xC3\xA4");
    // Key names keep the spelling of their first write, in the order they were added.
    EXPECT_EQ(document.keyNames("Config1"), (std::vector<std::string>{"KU_1", "Name"}));
}

} // namespace
