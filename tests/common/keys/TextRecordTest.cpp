/*
 * Pins down how layout record strings are split and read. splitRecord fills seven fields and flags
 * a value with too many commas. readRecordText returns field 1, and readLayoutRecord takes fields
 * 1-4 as x, y, width and height and field 5 as the caption. The cases cover empty values, records
 * without a final comma and numbers with stray characters.
 */
#include "common/keys/TextRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using keys::readLayoutRecord;
using keys::readRecordText;
using keys::splitRecord;

TEST(TextRecord, SplitsTheWayTheLayoutFilesAlwaysHave) {
    struct Case {
        const char* value;
        std::array<const char*, 7> fields;
        bool tooMany;
    };
    // Exact contents of all seven fields are fixed, including what later fields hold when a record
    // ends early. "x,1,2,3,4,5,6,7,8" leaves "6,7,8" in the last field and sets tooMany, while
    // "a,b,c,d,e,f,g" fits exactly.
    const Case cases[] = {
        {"", {"", "", "", "", "", "", ""}, false},
        {"Hi", {"Hi", "", "", "", "", "", ""}, false},
        {"t,Hi,", {"t", "Hi", "", "t", "Hi", "", "t,Hi,"}, false},
        {"0,1,2,3,4", {"0", "1", "2", "3", "", "0", "1,2,3,4"}, false},
        {"0,1,2,3,4,", {"0", "1", "2", "3", "4", "", "0,1,2,3,4,"}, false},
        {"a,b,c,d,e,f,", {"a", "b", "c", "d", "e", "f", ""}, false},
        {"a,b,c,d,e,f,g", {"a", "b", "c", "d", "e", "f", "g"}, false},
        {"x,1,2,3,4,5,6,7,8", {"x", "1", "2", "3", "4", "5", "6,7,8"}, true},
        {",,", {"", "", "", "", "", "", ",,"}, false},
        {"Fire,", {"Fire", "", "Fire", "", "Fire", "", "Fire,"}, false},
    };
    for (const Case& c : cases) {
        const keys::RecordFields record = splitRecord(c.value);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(record.fields[i], c.fields[i]) << "'" << c.value << "' field " << i;
        EXPECT_EQ(record.tooManyCommas, c.tooMany) << c.value;
    }
}

TEST(TextRecord, TextIsFieldOne) {
    // A value with no comma has no field 1 text; multi-byte text such as Cyrillic comes back
    // unchanged.
    EXPECT_EQ(readRecordText("Hi"), "");
    EXPECT_EQ(readRecordText("t,Hi,"), "Hi");
    EXPECT_EQ(readRecordText("t,Profil 1,"), "Profil 1");
    EXPECT_EQ(readRecordText("t,Ядро,"), "Ядро");
}

TEST(TextRecord, LayoutRecordRectangleAndCaption) {
    struct Case { const char* value; int x, y, w, h; const char* caption; };
    // Without the final comma ("…,40,OK") the caption stays empty even though its text is there. "
    // 7" reads as 7, "abc" as 0 and "12px" as 12, and a value with no commas leaves everything at
    // zero.
    const Case cases[] = {
        {"b,10,20,30,40,OK,", 10, 20, 30, 40, "OK"},
        {"b,10,20,30,40,OK", 10, 20, 30, 40, ""},
        {"x,1,2,3,4,5,6,7,8", 1, 2, 3, 4, "5"},
        {"b, 7,-2,abc,12px,", 7, -2, 0, 12, ""},
        {"nothing", 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const keys::LayoutRecord record = readLayoutRecord(c.value);
        EXPECT_EQ(record.x, c.x) << c.value;
        EXPECT_EQ(record.y, c.y) << c.value;
        EXPECT_EQ(record.width, c.w) << c.value;
        EXPECT_EQ(record.height, c.h) << c.value;
        EXPECT_EQ(record.caption, c.caption) << c.value;
    }
}
