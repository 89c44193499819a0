/*
 * Checks MacVkAndText::KeyName across its language tables, with language 1 as the English
 * reference. It covers exact English names, the set of codes each table names and how many of the
 * 256 codes differ from English, sample rows per language, the codes 0xF0-0xF3 whose names depend
 * on the caller kind, and the fixed result for languages outside the tables. The helper builds a
 * fresh MacVkAndText for each lookup and passes Left, Right and Middle as the three button labels.
 */
#include "common/keys/MacVkAndText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using keys::CallerKind;
using keys::MacVkAndText;

namespace {

std::string name(int language, int code, CallerKind caller = CallerKind::Keyboard) {
    return MacVkAndText(caller, language).KeyName(static_cast<uint8_t>(code), "Left", "Right",
                                                  "Middle");
}

// Codes 0x00-0xEF that carry a name in English (the mouse-button codes follow their own rule).
std::set<int> englishNamedCodes() {
    // Stopping before 0xF0 keeps the caller-dependent button codes out of the set.
    std::set<int> codes;
    for (int code = 0; code < 0xF0; ++code)
        if (name(1, code) != "NULL") codes.insert(code);
    return codes;
}

} // namespace

// Unnamed codes such as 0x00, 0x32, 0xF4 and 0xFF must come back as the text "NULL", not as an
// empty string.
TEST(KeyNames, EnglishTableAsPublished) {
    const std::vector<std::pair<int, std::string>> rows = {
        {0x04, "A"}, {0x1D, "Z"}, {0x1E, "1!"}, {0x1F, "2@"}, {0x23, "6^"}, {0x27, "0)"},
        {0x28, "KeyPad Enter"}, {0x29, "ESCAPE"}, {0x2A, "BackSpace"}, {0x2B, "TAB"},
        {0x2C, "Space"}, {0x2D, "_-"}, {0x2E, "=+"}, {0x2F, "[{"}, {0x30, "]}"}, {0x31, "|"},
        {0x33, ";:"}, {0x34, "'"}, {0x35, "~"}, {0x36, "<"}, {0x37, ">"}, {0x38, "/?"},
        {0x39, "CAPS"}, {0x3A, "F1"}, {0x45, "F12"}, {0x46, "PrintSc"}, {0x47, "Scroll"},
        {0x48, "Pause"}, {0x49, "Insert"}, {0x4A, "Home"}, {0x4B, "Page Up"},
        {0x4C, "Delete"}, {0x4D, "End"}, {0x4E, "Page Down"}, {0x4F, "→"}, {0x50, "←"},
        {0x51, "↓"}, {0x52, "↑"}, {0x53, "NumLock"}, {0x54, "KeyPad /"}, {0x55, "KeyPad *"},
        {0x56, "KeyPad -"}, {0x57, "KeyPad +"}, {0x59, "KeyPad 1"}, {0x61, "KeyPad 9"},
        {0x62, "KeyPad 0"}, {0x63, "KeyPad ."}, {0x65, "App"}, {0x68, "F13"}, {0x73, "F24"},
        {0x74, "EXECUTE"}, {0x75, "HELP"}, {0x76, "MENU"}, {0x77, "SELECT"}, {0x9C, "CLEAR"},
        {0x9F, "SEPARATOR"}, {0xE0, "L-Ctrl"}, {0xE1, "L-Shift"}, {0xE2, "L-Alt"},
        {0xE3, "L-Win"}, {0xE4, "R-Ctrl"}, {0xE5, "R-Shift"}, {0xE6, "R-Alt"}, {0xE7, "RWIN"},
        {0x00, "NULL"}, {0x01, "NULL"}, {0x03, "NULL"}, {0x32, "NULL"}, {0x58, "NULL"},
        {0x64, "NULL"}, {0x78, "NULL"}, {0xE8, "NULL"}, {0xF4, "NULL"}, {0xFF, "NULL"},
    };
    for (const auto& [code, want] : rows) EXPECT_EQ(name(1, code), want) << code;
    // 121 key names plus the four mouse-button codes make the 125 named codes.
    EXPECT_EQ(englishNamedCodes().size(), 121u);
    // Letters follow the code directly: 0x04 + 61 = 65 gives 'A', and 0x1D + 61 = 90 gives 'Z'.
    for (int code = 0x04; code <= 0x1D; ++code)
        EXPECT_EQ(name(1, code), std::string(1, static_cast<char>(code + 61)));
}

TEST(KeyNames, EveryTableCoversTheEnglishCodesAndDiffersByItsCount) {
    // differing counts codes whose name differs from English; extra lists codes only this table
    // names, and missing lists codes English names but this table does not.
    struct Case { int language; int differing; std::set<int> extra; std::set<int> missing; };
    const Case cases[] = {
        {0, 0, {}, {}},      {1, 0, {}, {}},      {2, 62, {0x32}, {}}, {3, 58, {}, {}},
        {4, 56, {}, {0xE7}}, {5, 59, {}, {}},     {6, 56, {}, {}},     {7, 55, {}, {}},
        {8, 19, {0x32}, {}}, {9, 47, {}, {}},     {10, 66, {}, {}},    {11, 3, {}, {}},
        {12, 19, {}, {}},    {13, 64, {}, {}},    {14, 3, {}, {}},     {15, 23, {}, {}},
        {16, 14, {}, {}},    {17, 2, {}, {}},     {18, 0, {}, {}},     {19, 0, {}, {}},
        {20, 0, {}, {}},     {21, 33, {}, {}},    {22, 22, {}, {}},    {23, 52, {}, {}},
        {24, 56, {}, {}},
    };
    const std::set<int> english = englishNamedCodes();
    for (const Case& c : cases) {
        std::set<int> want = english;
        want.insert(c.extra.begin(), c.extra.end());
        for (int code : c.missing) want.erase(code);
        std::set<int> named;
        int differing = 0;
        // The differing count runs over all 256 codes, including 0xF0-0xFF, while the named set
        // takes only codes below 0xF0.
        for (int code = 0; code < 256; ++code) {
            const std::string local = name(c.language, code);
            if (code < 0xF0 && local != "NULL") named.insert(code);
            if (local != name(1, code)) ++differing;
        }
        EXPECT_EQ(named, want) << "language " << c.language;
        EXPECT_EQ(differing, c.differing) << "language " << c.language;
    }
}

// Compares exact strings, including trailing spaces such as in "Ů " for language 15 and "وارد کلید
// " for language 23, and the arrows that language 5 places differently from English.
TEST(KeyNames, TellingRows) {
    struct Case { int language; int code; const char* want; };
    const Case cases[] = {
        {2, 0x04, "Q"}, {2, 0x14, "A"}, {2, 0x1E, "1&"}, {2, 0x28, "Pavé Num. Entrée"},
        {2, 0x29, "Echap"}, {2, 0x39, "MAJ"}, {2, 0x5F, "Pavé Num. 7"}, {2, 0xE0, "G-CTRL"},
        {2, 0xE6, "Alt Gr"}, {2, 0x32, "µ"},
        {3, 0x04, "Q"}, {3, 0x10, "?"}, {3, 0x2A, "Terug"}, {3, 0x4B, "Pagina boven"},
        {3, 0x5F, "Keypad 7"}, {3, 0xE7, "Fn"},
        {4, 0x1C, "Z"}, {4, 0x1D, "Y"}, {4, 0x28, "Ziff.-Block Enter"}, {4, 0x2C, "Leerzeichen"},
        {4, 0x33, "Ö"}, {4, 0x39, "Umschalttaste"}, {4, 0x4A, "Pos1"}, {4, 0x53, "Zahlensperre"},
        {4, 0xE0, "G-STRG"}, {4, 0xE3, "WIN"}, {4, 0xE7, "NULL"}, {4, 0x4B, "Seite Oben"},
        {5, 0x28, "Teclado num. Entrada"}, {5, 0x2A, "Volver"}, {5, 0x33, "Ñ"},
        {5, 0x4B, "RePág"}, {5, 0x4F, "↓"}, {5, 0x51, "→"}, {5, 0xE1, "L-Mayúscula"},
        {5, 0xE7, "Fn"},
        {6, 0x28, "Tast. Num. Invio"}, {6, 0x29, "Esci"}, {6, 0x39, "BLOC MAIUSC"},
        {6, 0x60, "Tast.Num 8"}, {6, 0xE7, "Fn"},
        {7, 0x04, "Ф"}, {7, 0x14, "Й"}, {7, 0x23, "6:^"}, {7, 0x28, "Клавиатура Enter"},
        {7, 0x35, "Ёё"},
        {8, 0x2F, "Ğğ"}, {8, 0x32, "-"}, {8, 0x33, "ş"},
        {9, 0x2A, "Bacspace"}, {9, 0x4A, "Casa"}, {9, 0x4B, "ubir página"}, {9, 0xE4, "Alt Gr"},
        {10, 0x04, "ฟฤ"}, {10, 0x29, "หนี"}, {10, 0x4B, "เลื่อนหน้าขึ้น"},
        {11, 0x2A, "역행 키이"}, {11, 0x47, "스크롤"}, {11, 0x48, "중지"},
        {12, 0x28, "キーパッド Enter"}, {12, 0x29, "Esc"}, {12, 0x39, "Caps"},
        {12, 0x5F, "キーパッド 7"},
        {13, 0x04, "ش"}, {13, 0x05, "لالآ"}, {13, 0x28, "لوحة المفاتيح Enter"},
        {14, 0x29, "Esc"}, {14, 0x2B, "Tab"}, {14, 0x39, "Caps"},
        {15, 0x1C, "Z"}, {15, 0x1D, "Y"}, {15, 0x1F, "2Ě"}, {15, 0x33, "Ů "},
        {16, 0x2F, "Åå"}, {16, 0x33, "öÖ"},
        {17, 0x29, "Esc"}, {17, 0x2B, "Tab"},
        {21, 0x28, "Tastatur Enter"}, {21, 0x33, "æÆ"}, {21, 0x5F, "Tastatur 7"},
        {22, 0x1F, "2ľ"}, {22, 0x33, "ô"},
        {23, 0x04, "ش"}, {23, 0x28, "وارد کلید "}, {23, 0x5F, "تغییر کلید 7"},
        {24, 0x16, "І"}, {24, 0x28, "Клавіатура Enter"}, {24, 0x35, "₴"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(name(c.language, c.code), c.want) << "language " << c.language << " code " << c.code;
}

// The keyboard caller names 0xF1, 0xF2 and 0xF3 Left, Middle and Right, and 0xF0 gives "NILL". The
// mouse caller names 0xF0, 0xF1 and 0xF2 Left, Right and Middle, and 0xF3 gives "NILL". 0xF4 is
// "NULL" for both, and the same holds in four different tables.
TEST(KeyNames, MouseButtonsNamedByCaller) {
    struct Case { int code; const char* keyboard; const char* mouse; };
    const Case cases[] = {
        {0xF0, "NILL", "Left"}, {0xF1, "Left", "Right"}, {0xF2, "Middle", "Middle"},
        {0xF3, "Right", "NILL"}, {0xF4, "NULL", "NULL"},
    };
    for (int language : {0, 5, 13, 24})
        for (const Case& c : cases) {
            EXPECT_EQ(name(language, c.code, CallerKind::Keyboard), c.keyboard) << c.code;
            EXPECT_EQ(name(language, c.code, CallerKind::Mouse), c.mouse) << c.code;
        }
}

// Languages outside 0-24 give the same text for every code and both callers, button codes
// included.
TEST(KeyNames, UnknownLanguageNamesEveryCodeUnknown) {
    for (int language : {-1, 25, 30})
        for (int code : {0x00, 0x04, 0x58, 0xF0, 0xF1, 0xF3, 0xFF}) {
            EXPECT_EQ(name(language, code, CallerKind::Keyboard), "未知") << language << " " << code;
            EXPECT_EQ(name(language, code, CallerKind::Mouse), "未知") << language << " " << code;
        }
}

// Languages 0, 18, 19 and 20 must equal language 1 on all 256 codes, matching their differing
// count of 0 above.
TEST(KeyNames, EnglishSharedByChineseBrazilianTraditionalAndFlemish) {
    for (int language : {0, 18, 19, 20})
        for (int code = 0; code < 256; ++code)
            EXPECT_EQ(name(language, code), name(1, code)) << language << " " << code;
}
