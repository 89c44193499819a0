/*
 * Builds the key-name tables for every language. buildEnglish fills the reference table; each
 * other builder starts a TableEditor on a fresh copy and overwrites entries in call order, so a
 * later call wins at a shared code and untouched codes keep their English names. allNameTables
 * builds all twenty-one tables in one function-local static on first use, and keyNameTableFor
 * hands out pointers into it through a fixed 25-entry array, so several language numbers share one
 * table.
 */
#include "common/keys/KeyNameTables.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace keys {
namespace {

using Row = std::pair<uint8_t, const char*>;

// Order of the keypad codes 0x54-0x57 and 0x59-0x63 and the symbols printed on them.
constexpr std::pair<uint8_t, const char*> kKeypad[] = {
    {0x54, "/"}, {0x55, "*"}, {0x56, "-"}, {0x57, "+"}, {0x59, "1"}, {0x5A, "2"},
    {0x5B, "3"}, {0x5C, "4"}, {0x5D, "5"}, {0x5E, "6"}, {0x5F, "7"}, {0x60, "8"},
    {0x61, "9"}, {0x62, "0"}, {0x63, "."},
};

// Letters in device-code order 0x04 (A position) ... 0x1D (Z position).
constexpr uint8_t kLetterFirst = 0x04;

// Codes that no row names stay empty strings. Letters come from ASCII arithmetic: code + 61 turns
// 0x04 (4) into 65, 'A', and 0x1D (29) into 90, 'Z'.
KeyNameTable buildEnglish() {
    KeyNameTable table{};
    for (int code = 0x04; code <= 0x1D; ++code)
        table[code] = std::string(1, static_cast<char>(code + 61));
    // Written to 0x1E ... 0x27 in order, so 0x27, the 0 key, gets "0)".
    const char* digits[] = {"1!", "2@", "3#", "4$", "5%", "6^", "7&", "8*", "9(", "0)"};
    for (int i = 0; i < 10; ++i)
        table[0x1E + i] = digits[i];
    // Two runs of twelve function keys: i = 0 writes F1 at 0x3A and F13 at 0x68, and i = 11 writes
    // F12 at 0x45 and F24 at 0x73.
    for (int i = 0; i < 12; ++i) {
        table[0x3A + i] = "F" + std::to_string(1 + i);
        table[0x68 + i] = "F" + std::to_string(13 + i);
    }
    for (const auto& [code, symbol] : kKeypad)
        table[code] = std::string("KeyPad ") + symbol;
    // The main Enter key carries the keypad's name; keypad Enter itself has none.
    const Row rows[] = {
        {0x28, "KeyPad Enter"}, {0x29, "ESCAPE"}, {0x2A, "BackSpace"}, {0x2B, "TAB"},
        {0x2C, "Space"}, {0x2D, "_-"}, {0x2E, "=+"}, {0x2F, "[{"}, {0x30, "]}"}, {0x31, "|"},
        {0x33, ";:"}, {0x34, "'"}, {0x35, "~"}, {0x36, "<"}, {0x37, ">"}, {0x38, "/?"},
        {0x39, "CAPS"}, {0x46, "PrintSc"}, {0x47, "Scroll"}, {0x48, "Pause"},
        {0x49, "Insert"}, {0x4A, "Home"}, {0x4B, "Page Up"}, {0x4C, "Delete"}, {0x4D, "End"},
        {0x4E, "Page Down"}, {0x4F, "→"}, {0x50, "←"}, {0x51, "↓"}, {0x52, "↑"},
        {0x53, "NumLock"}, {0x65, "App"}, {0x74, "EXECUTE"}, {0x75, "HELP"}, {0x76, "MENU"},
        {0x77, "SELECT"}, {0x9C, "CLEAR"}, {0x9F, "SEPARATOR"}, {0xE0, "L-Ctrl"},
        {0xE1, "L-Shift"}, {0xE2, "L-Alt"}, {0xE3, "L-Win"}, {0xE4, "R-Ctrl"},
        {0xE5, "R-Shift"}, {0xE6, "R-Alt"}, {0xE7, "RWIN"},
    };
    // None of these codes falls in the letter, digit, F-key or keypad runs above, so this loop
    // overwrites nothing written earlier.
    for (const Row& row : rows)
        table[row.first] = row.second;
    return table;
}

// A language's table: the English one with some rows renamed. A null name removes the row.
class TableEditor {
public:
    // Each editor builds its own English table, so the builders never share or alter the English
    // table held in AllNameTables.
    TableEditor() : m_table(buildEnglish()) {}

    // Changes apply in list order, so a code listed twice keeps its last name. A null name is
    // stored as an empty string, which MacVkAndText::KeyName reports as "NULL".
    TableEditor& rows(std::initializer_list<Row> changes) {
        for (const Row& row : changes)
            m_table[row.first] = row.second ? row.second : "";
        return *this;
    }
    // The 26 letter positions, from the US A position to the US Z position.
    TableEditor& letters(std::initializer_list<const char*> names) {
        // Names are written from 0x04 upward, one code each. 26 names end at 0x1D, fewer leave the
        // later letters English, and more would run on into the digit codes from 0x1E.
        uint8_t code = kLetterFirst;
        for (const char* name : names)
            m_table[code++] = name;
        return *this;
    }
    // The ten digit keys 1 ... 0 with their shifted characters.
    TableEditor& digits(std::initializer_list<const char*> names) {
        // Ten names fill 0x1E ... 0x27; as with letters, the list length decides how far the
        // writes reach.
        uint8_t code = 0x1E;
        for (const char* name : names)
            m_table[code++] = name;
        return *this;
    }
    // All fifteen keypad keys, named prefix + the symbol printed on them.
    TableEditor& keypad(const char* prefix) {
        // The prefix is joined unchanged, so it carries its own trailing space: "Pavé Num. " and
        // "/" give "Pavé Num. /". The main Enter at 0x28 is not a keypad code, so languages rename
        // it through rows.
        for (const auto& [code, symbol] : kKeypad)
            m_table[code] = std::string(prefix) + symbol;
        return *this;
    }
    // Moves the table out; each builder calls this last, on a temporary editor.
    KeyNameTable done() { return std::move(m_table); }

private:
    KeyNameTable m_table;
};

// Names for 0x04 ... 0x1D in order: 0x04, the US A position, gets "Q"; 0x14 (US Q) gets "A"; 0x1A
// (US W) gets "Z"; and 0x1D (US Z) gets "W".
constexpr std::initializer_list<const char*> kAzertyLetters = {
    "Q", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "?",
    "N", "O", "P", "A", "R", "S", "T", "U", "V", "Z", "X", "Y", "W"};

// letters must run before the rows call that follows it, since that call renames 0x10, which
// letters also writes. 0x33, ";:" in English, becomes "M". The modifier rows come last and rename
// all eight codes 0xE0 ... 0xE7.
KeyNameTable buildFrench() {
    return TableEditor()
        .letters(kAzertyLetters)
        .rows({{0x10, ",?"}, {0x33, "M"}})
        .digits({"1&", "2é", "3\"", "4'", "5(", "6-", "7è", "8_", "9ç", "0à"})
        .rows({{0x2D, ")°"}, {0x2F, "^¨"}, {0x30, "$£"}, {0x32, "µ"}, {0x34, "ù%"},
               {0x35, "²"}, {0x36, ";."}, {0x37, ":/"}, {0x38, "!§"}})
        .rows({{0x28, "Pavé Num. Entrée"}, {0x29, "Echap"}, {0x2A, "Retour arrière"},
               {0x2C, "Espace"}, {0x39, "MAJ"}, {0x46, "Impr. écran"}, {0x47, "Arrêt défil"},
               {0x49, "Inser"}, {0x4A, "Origine"}, {0x4B, "Page préc."}, {0x4C, "Suppr"},
               {0x4D, "Fin"}, {0x4E, "Page suiv."}, {0x53, "Verr. Num"}})
        .keypad("Pavé Num. ")
        .rows({{0xE0, "G-CTRL"}, {0xE1, "G-MAJ"}, {0xE2, "Alt"}, {0xE3, "G-Win"},
               {0xE4, "D-CTRL"}, {0xE5, "D-MAJ"}, {0xE6, "Alt Gr"}, {0xE7, "D-Win"}})
        .done();
}

// Starts from the same kAzertyLetters as French. Among the modifiers it changes only 0xE6 and
// 0xE7, so 0xE0 ... 0xE5 keep English names such as "L-Ctrl".
KeyNameTable buildBelgian() {
    return TableEditor()
        .letters(kAzertyLetters)
        .rows({{0x33, "M"}})
        .digits({"1&", "2é", "3\"", "4'", "5(", "6§", "7è", "8!", "9ç", "0à"})
        .rows({{0x2D, ")°"}, {0x2E, "-_"}, {0x2F, "^¨"}, {0x30, "$*"}, {0x31, "µ£"},
               {0x34, "ù%"}, {0x35, "²³"}, {0x36, ";."}, {0x37, ":/"}, {0x38, "=+"}})
        .rows({{0x28, "Keypad Enter"}, {0x29, "Esc"}, {0x2A, "Terug"}, {0x2B, "Tab"},
               {0x2C, "Spatie"}, {0x39, "Hoofdletters"}, {0x46, "Afdrukken"},
               {0x48, "Pauze"}, {0x49, "Invoegen"}, {0x4A, "Begin"}, {0x4B, "Pagina boven"},
               {0x4C, "Verwijderen"}, {0x4D, "Einde"}, {0x4E, "Pagina onder"},
               {0x53, "Num Lock"}})
        .keypad("Keypad ")
        .rows({{0xE6, "Alt Gr"}, {0xE7, "Fn"}})
        .done();
}

// Swaps the Y and Z positions with two rows instead of a full letters list: English has "Y" at
// 0x1C and "Z" at 0x1D. The null at 0xE7 empties that key's name.
KeyNameTable buildGerman() {
    return TableEditor()
        .rows({{0x1C, "Z"}, {0x1D, "Y"}})
        .digits({"1!", "2\"", "3§", "4$", "5%", "6&", "7/", "8(", "9)", "0="})
        .rows({{0x2D, "ß?"}, {0x2E, "´`"}, {0x2F, "Ü"}, {0x30, "+*"}, {0x31, "#'"},
               {0x33, "Ö"}, {0x34, "Ä"}, {0x35, "^°"}, {0x36, ",;"}, {0x37, ".:"},
               {0x38, "-_"}})
        .rows({{0x28, "Ziff.-Block Enter"}, {0x29, "Esc"}, {0x2A, "Rücktaste"},
               {0x2C, "Leerzeichen"}, {0x39, "Umschalttaste"}, {0x46, "Druck"},
               {0x47, "Rollen"}, {0x49, "Einfg"}, {0x4A, "Pos1"}, {0x4B, "Seite Oben"},
               {0x4C, "Entf"}, {0x4D, "Ende"}, {0x4E, "Seite Unten"}, {0x53, "Zahlensperre"}})
        .keypad("Ziff.-Block ")
        .rows({{0xE0, "G-STRG"}, {0xE1, "G-UMSCH"}, {0xE3, "WIN"}, {0xE4, "R-STRG"},
               {0xE5, "R-UMSCH"}, {0xE6, "Alt Gr"}, {0xE7, nullptr}})
        .done();
}

// Codes not listed, such as 0x50, 0x52, 0x75 and 0xE2, keep their English names.
KeyNameTable buildSpanish() {
    return TableEditor()
        .digits({"1!", "2\"", "3·", "4$", "5%", "6&", "7/", "8(", "9)", "0="})
        .rows({{0x2D, "'?"}, {0x2E, "¡¿"}, {0x2F, "`^"}, {0x30, "+*"}, {0x31, "Ç"},
               {0x33, "Ñ"}, {0x34, "´¨"}, {0x35, "ºª"}, {0x36, ",;"}, {0x37, ".:"},
               {0x38, "-_"}})
        .rows({{0x28, "Teclado num. Entrada"}, {0x29, "Esc"}, {0x2A, "Volver"},
               {0x2B, "Tab"}, {0x2C, "Espacio"}, {0x39, "Bloq Mayús"}, {0x46, "Impr Pant"},
               {0x47, "Bloq Despl"}, {0x48, "Pausa"}, {0x49, "Insertar"}, {0x4A, "Inicio"},
               {0x4B, "RePág"}, {0x4C, "Suprimir"}, {0x4D, "Fin"}, {0x4E, "AvPág"},
               {0x4F, "↓"}, {0x51, "→"}, {0x53, "Bloq Num"}, {0x65, "Aplicación"},
               {0x74, "EJECUTAR"}})
        .keypad("Teclado num. ")
        .rows({{0xE0, "L-Control"}, {0xE1, "L-Mayúscula"}, {0xE4, "R-Control"},
               {0xE5, "R-Mayúscula"}, {0xE6, "Alt Gr"}, {0xE7, "Fn"}})
        .done();
}

// The keypad prefix has no space after its period, so 0x62 becomes "Tast.Num 0". 0xE0, 0xE2, 0xE3
// and 0xE4 keep their English names.
KeyNameTable buildItalian() {
    return TableEditor()
        .digits({"1!", "2\"", "3£", "4$", "5%", "6&", "7/", "8(", "9)", "0="})
        .rows({{0x2D, "'?"}, {0x2E, "ì^"}, {0x2F, "èé"}, {0x30, "+*"}, {0x31, "ù§"},
               {0x33, "òç"}, {0x34, "à°"}, {0x35, "\\|"}, {0x36, ",;"}, {0x37, ".:"},
               {0x38, "-_"}})
        .rows({{0x28, "Tast. Num. Invio"}, {0x29, "Esci"}, {0x2A, "Indietro"},
               {0x2B, "Tab"}, {0x2C, "Spazio"}, {0x39, "BLOC MAIUSC"}, {0x46, "Stamp"},
               {0x47, "Bloc Scorr"}, {0x48, "Pausa"}, {0x49, "Ins"}, {0x4A, "Inizio"},
               {0x4B, "Pag Su"}, {0x4C, "Canc"}, {0x4D, "Fine"}, {0x4E, "Pag Giù"},
               {0x53, "Bloc Num"}, {0x65, "Applicazioni"}, {0x74, "ESEGUI"}, {0x75, "AIUTO"}})
        .keypad("Tast.Num ")
        .rows({{0xE1, "L-Maiusc"}, {0xE5, "R-Maiusc"}, {0xE6, "Alt Gr"}, {0xE7, "Fn"}})
        .done();
}

// The main Enter rename rides in the same rows call as the punctuation. No modifier or navigation
// row changes, so those stay English.
KeyNameTable buildRussian() {
    return TableEditor()
        .letters({"Ф", "И", "С", "В", "У", "А", "П", "Р", "Ш", "О", "Л", "Д", "Ь",
                  "Т", "Щ", "З", "Й", "К", "Ы", "Е", "Г", "М", "Ц", "Ч", "Н", "Я"})
        .digits({"1!", "2\"", "3№", "4;", "5%", "6:^", "7?", "8*", "9(", "0)"})
        .rows({{0x2F, "Х"}, {0x30, "Ъ"}, {0x33, "Ж"}, {0x34, "Э"}, {0x35, "Ёё"},
               {0x36, "Б"}, {0x37, "Ю"}, {0x38, ".,"}, {0x28, "Клавиатура Enter"}})
        .keypad("Клавиатура ")
        .done();
}

// Built the same way as the Russian table. The letter lists differ only in the nineteenth entry,
// written to 0x16, and the rows also name 0x31, which Russian leaves as English "|".
KeyNameTable buildUkrainian() {
    return TableEditor()
        .letters({"Ф", "И", "С", "В", "У", "А", "П", "Р", "Ш", "О", "Л", "Д", "Ь",
                  "Т", "Щ", "З", "Й", "К", "І", "Е", "Г", "М", "Ц", "Ч", "Н", "Я"})
        .digits({"1!", "2\"", "3№", "4;", "5%", "6:", "7?", "8*", "9(", "0)"})
        .rows({{0x2F, "Х"}, {0x30, "Ї"}, {0x31, "Ґ"}, {0x33, "Ж"}, {0x34, "Є"},
               {0x35, "₴"}, {0x36, "Б"}, {0x37, "Ю"}, {0x38, ".,"},
               {0x28, "Клавіатура Enter"}})
        .keypad("Клавіатура ")
        .done();
}

// Renames only digits and punctuation, so navigation, modifier and keypad keys keep their English
// names. 0x32, empty in English, gets a name here.
KeyNameTable buildTurkish() {
    return TableEditor()
        .digits({"1!", "2'", "3^", "4+", "5%", "6&", "7/", "8(", "9)", "0="})
        .rows({{0x2D, "*?"}, {0x2E, "-_"}, {0x2F, "Ğğ"}, {0x30, "Üü"}, {0x32, "-"},
               {0x33, "ş"}, {0x34, "i"}, {0x35, "\"é"}, {0x36, "Öö"}, {0x37, "Çç"},
               {0x38, ".:"}})
        .done();
}

// The keypad call follows the rows, so all fifteen keypad codes read "Teclado " plus their symbol.
KeyNameTable buildPortuguese() {
    return TableEditor()
        .digits({"1!", "2\"", "3#", "4$", "5%", "6&", "7/", "8(", "9)", "0="})
        .rows({{0x2D, "'?"}, {0x2E, "«»"}, {0x2F, "+*"}, {0x30, "´`"}, {0x31, "~^"},
               {0x33, "Ç"}, {0x34, "ºª"}, {0x35, "\\|"}, {0x36, ",;"}, {0x37, ".:"},
               {0x38, "-_"}})
        .rows({{0x28, "Teclado Enter"}, {0x29, "Esc"}, {0x2A, "Bacspace"}, {0x2B, "Tab"},
               {0x2C, "Espaço"}, {0x39, "Caps Lock"}, {0x46, "Imprimir"}, {0x48, "Pausa"},
               {0x49, "Inserir"}, {0x4A, "Casa"}, {0x4B, "ubir página"}, {0x4C, "Apagar"},
               {0x4D, "Fim"}, {0x4E, "Descer página"}, {0xE4, "Alt Gr"}})
        .keypad("Teclado ")
        .done();
}

// There is no keypad call, so the keypad keys keep their "KeyPad " names, and the modifiers keep
// their English names.
KeyNameTable buildThai() {
    // Kedmanee layout: the plain character, then the shifted one.
    return TableEditor()
        .letters({"ฟฤ", "ิฺ", "แฉ", "กฏ", "ำฎ", "ดโ", "เฌ", "้็", "รณ", "่๋", "าษ", "สศ",
                  "ท?", "ื์", "นฯ", "ยญ", "ๆ๐", "พฑ", "หฆ", "ะธ", "ี๊", "อฮ", "ไ\"",
                  "ป)", "ัํ", "ผ("})
        .digits({"ๅ+", "/๑", "-๒", "ภ๓", "ถ๔", "ุู", "ึ฿", "ค๕", "ต๖", "จ๗"})
        .rows({{0x2D, "ข๘"}, {0x2E, "ช๙"}, {0x2F, "บฐ"}, {0x30, "ล,"}, {0x31, "ฃฅ"},
               {0x33, "วซ"}, {0x34, "ง."}, {0x35, "_%"}, {0x36, "มฒ"}, {0x37, "ใฬ"},
               {0x38, "ฝฦ"}})
        .rows({{0x28, "แป้นตัวเลข Enter"}, {0x29, "หนี"}, {0x2A, "ลบถอยหลัง"},
               {0x2B, "แท็บ"}, {0x2C, "เว้นวรรค"}, {0x39, "ล็อกตัวพิมพ์ใหญ่"},
               {0x46, "พิมพ์หน้าจอ"}, {0x47, "ล็อกการเลื่อน"}, {0x48, "หยุดชั่วคราว"},
               {0x49, "แทรก"}, {0x4A, "หน้าแรก"}, {0x4B, "เลื่อนหน้าขึ้น"}, {0x4C, "ลบ"},
               {0x4D, "ท้ายสุด"}, {0x4E, "เลื่อนหน้าลง"}, {0x53, "ล็อกตัวเลข"},
               {0x74, "ดำเนินการ"}, {0x75, "วิธีใช้"}, {0x76, "เมนู"}})
        .done();
}

// Only three rows change; every other code, letters included, keeps its English name.
KeyNameTable buildKorean() {
    return TableEditor()
        .rows({{0x2A, "역행 키이"}, {0x47, "스크롤"}, {0x48, "중지"}})
        .done();
}

// Letters, digits and punctuation stay English; only four rows and the keypad prefix change.
KeyNameTable buildJapanese() {
    return TableEditor()
        .rows({{0x28, "キーパッド Enter"}, {0x29, "Esc"}, {0x2B, "Tab"}, {0x39, "Caps"}})
        .keypad("キーパッド ")
        .done();
}

// Letters are replaced but the digits are not, so 0x1E ... 0x27 keep "1!" ... "0)".
KeyNameTable buildArabic() {
    return TableEditor()
        .letters({"ش", "لالآ", "ؤ", "ي", "ث", "ب", "ل", "ا", "ه", "ت", "ن", "م", "ة",
                  "ى", "خ", "ح", "ض", "ق", "س", "ف", "ع", "ر", "ص", "ء", "غ", "ئ"})
        .rows({{0x2F, "ج"}, {0x30, "د"}, {0x33, "ك"}, {0x34, "ط"}, {0x35, "ذ"},
               {0x36, "و"}, {0x37, "ز"}, {0x38, "ظ"}})
        .rows({{0x28, "لوحة المفاتيح Enter"}, {0x29, "هروب"}, {0x2A, "مسافة للخلف"},
               {0x2B, "جدولة"}, {0x2C, "مسافة"}, {0x39, "تثبيت الأحرف"},
               {0x46, "طباعة الشاشة"}, {0x47, "تثبيت التمرير"}, {0x48, "إيقاف مؤقت"},
               {0x49, "إدراج"}, {0x4A, "الصفحة الرئيسية"}, {0x4B, "الصفحة السابقة"},
               {0x4C, "حذف"}, {0x4D, "نهاية"}, {0x4E, "الصفحة التالية"}})
        .keypad("لوحة المفاتيح ")
        .done();
}

KeyNameTable buildPolish() {
    return TableEditor().rows({{0x29, "Esc"}, {0x2B, "Tab"}, {0x39, "Caps"}}).done();
}

// Swaps the Y and Z positions with two rows, as the German builder does, then replaces the digits
// and punctuation.
KeyNameTable buildCzech() {
    return TableEditor()
        .rows({{0x1C, "Z"}, {0x1D, "Y"}})
        .digits({"1+", "2Ě", "3Š", "4Č", "5Ř", "6Ž", "7Ý", "8Á", "9Í", "0É"})
        .rows({{0x2D, "=%"}, {0x2E, "´ˇ"}, {0x2F, "Ú"}, {0x30, ")("}, {0x31, "¨'"},
               {0x33, "Ů "}, {0x34, "§!"}, {0x35, ";°"}, {0x36, ",?"}, {0x37, ".:"},
               {0x38, "-_"}})
        .done();
}

KeyNameTable buildSwedish() {
    return TableEditor()
        .digits({"1!", "2\"", "3#", "4¤", "5%", "6&", "7/", "8(", "9)", "0="})
        .rows({{0x2D, "+?"}, {0x2E, "´`"}, {0x2F, "Åå"}, {0x30, "¨^"}, {0x33, "öÖ"},
               {0x34, "äÄ"}, {0x38, "-_"}})
        .done();
}

KeyNameTable buildDutch() {
    return TableEditor().rows({{0x29, "Esc"}, {0x2B, "Tab"}}).done();
}

// The keypad call runs after the rows, so the keypad names and the main Enter name share the
// "Tastatur " prefix.
KeyNameTable buildDanish() {
    return TableEditor()
        .digits({"1!", "2\"", "3#", "4¤", "5%", "6&", "7/", "8(", "9)", "0="})
        .rows({{0x2D, "+?"}, {0x2E, "´`"}, {0x2F, "Åå"}, {0x30, "¨^"}, {0x33, "æÆ"},
               {0x34, "øØ"}, {0x35, "½§"}, {0x38, "-_"}})
        .rows({{0x28, "Tastatur Enter"}, {0x29, "Esc"}, {0x2C, "Mellemrum"}})
        .keypad("Tastatur ")
        .done();
}

// Esc is renamed inside the punctuation rows call; it is the only code in that list outside the
// punctuation keys.
KeyNameTable buildSlovak() {
    return TableEditor()
        .digits({"1+", "2ľ", "3š", "4č", "5ť", "6ž", "7ý", "8á", "9í", "0é"})
        .rows({{0x2D, "=%"}, {0x2E, "´ˇ"}, {0x2F, "ú"}, {0x30, "ä"}, {0x31, "ň"},
               {0x33, "ô"}, {0x34, "§"}, {0x35, ";°"}, {0x36, ",?"}, {0x37, ".:"},
               {0x38, "-_"}, {0x29, "Esc"}})
        .done();
}

// Letters and the rows below are replaced; digits and function keys keep their English names.
KeyNameTable buildPersian() {
    return TableEditor()
        .letters({"ش", "ذ", "ز", "ی", "ث", "ب", "ل", "ا", "ه", "ت", "ن", "م", "پ",
                  "د", "خ", "ح", "ض", "ق", "س", "ف", "ع", "ر", "ص", "ط", "غ", "ظ"})
        .rows({{0x2F, "ج"}, {0x30, "چ"}, {0x33, "ک"}, {0x34, "گ"}, {0x36, "و"}})
        .rows({{0x28, "وارد کلید "}, {0x29, "خروج"}, {0x2A, "پس‌بر"}, {0x2B, "جهش"},
               {0x2C, "فاصله"}, {0x39, "قفل حروف"}})
        .keypad("تغییر کلید ")
        .done();
}

// Default member initialisers run in declaration order, so one construction calls every builder
// once. Counting the TableEditor copies, buildEnglish runs twenty-one times.
struct AllNameTables {
    KeyNameTable english = buildEnglish();
    KeyNameTable french = buildFrench();
    KeyNameTable belgian = buildBelgian();
    KeyNameTable german = buildGerman();
    KeyNameTable spanish = buildSpanish();
    KeyNameTable italian = buildItalian();
    KeyNameTable russian = buildRussian();
    KeyNameTable turkish = buildTurkish();
    KeyNameTable portuguese = buildPortuguese();
    KeyNameTable thai = buildThai();
    KeyNameTable korean = buildKorean();
    KeyNameTable japanese = buildJapanese();
    KeyNameTable arabic = buildArabic();
    KeyNameTable polish = buildPolish();
    KeyNameTable czech = buildCzech();
    KeyNameTable swedish = buildSwedish();
    KeyNameTable dutch = buildDutch();
    KeyNameTable danish = buildDanish();
    KeyNameTable slovak = buildSlovak();
    KeyNameTable persian = buildPersian();
    KeyNameTable ukrainian = buildUkrainian();
};

// A function-local static is initialised once, on the first call, and C++ makes concurrent first
// calls wait for it. The tables live until exit, so returned references stay valid.
const AllNameTables& allNameTables() {
    static const AllNameTables tables;
    return tables;
}

} // namespace

// This is the same object that language numbers 0, 1, 18, 19 and 20 map to.
const KeyNameTable& englishKeyNames() { return allNameTables().english; }

// Array positions follow the language numbers of kCodes in LanguageFolder: 3 (BILI) gets the
// Belgian table, 21 the Danish one and 24 the Ukrainian one.
const KeyNameTable* keyNameTableFor(int languageIndex) {
    const AllNameTables& t = allNameTables();
    // Flemish (20) shows the English names; so do both Chinese interfaces and Brazilian.
    const KeyNameTable* const byLanguage[25] = {
        &t.english, &t.english, &t.french,  &t.belgian, &t.german,    &t.spanish,
        &t.italian, &t.russian, &t.turkish, &t.portuguese, &t.thai,   &t.korean,
        &t.japanese, &t.arabic, &t.polish,  &t.czech,   &t.swedish,   &t.dutch,
        &t.english, &t.english, &t.english, &t.danish,  &t.slovak,    &t.persian,
        &t.ukrainian,
    };
    // Checked before indexing: -1 or 25 give nullptr, which MacVkAndText::KeyName turns into "未知".
    if (languageIndex < 0 || languageIndex > 24)
        return nullptr;
    return byLanguage[languageIndex];
}

} // namespace keys
