/*
 * Turns key function codes into display names and back. codeName tries, in order, a literal name
 * table, the key-function name list through a code-to-entry table, the UniqueName list through a
 * second table, the macro keys 256-265, and last the macro slot codes through bindings the caller
 * passes together with the macro name table. The constructor indexes every non-empty name of codes
 * 0-255 once, so codeFromName is one hash lookup. fnCodeFromName, fnCaption and the scroll
 * functions serve the Fn-function and scroll menus with their own small lookups.
 */
#include "keyboard/app/KbKeyNames.h"

#include "platform/ini/IniFile.h"

#include <map>

namespace kb {

namespace {

// Key function code -> entry of the key-function name list.
const std::map<int, int>& keyFunctionEntries() {
    // Built on first use; a code missing here falls through to the UniqueName table in codeName.
    static const std::map<int, int> table = {
        {4, 59},   {5, 79},   {6, 77},   {7, 61},   {8, 40},   {9, 62},   {10, 63},  {11, 64},
        {12, 45},  {13, 65},  {14, 66},  {15, 67},  {16, 81},  {17, 80},  {18, 46},  {19, 47},
        {20, 38},  {21, 41},  {22, 60},  {23, 42},  {24, 44},  {25, 78},  {26, 39},  {27, 76},
        {28, 43},  {29, 75},  {30, 17},  {31, 18},  {32, 19},  {33, 20},  {34, 21},  {35, 22},
        {36, 23},  {37, 24},  {38, 25},  {39, 26},  {40, 50},  {41, 0},   {42, 29},  {43, 37},
        {44, 94},  {45, 27},  {46, 28},  {47, 48},  {48, 49},  {50, 70},  {51, 68},  {52, 69},
        {53, 16},  {54, 82},  {55, 83},  {56, 84},  {57, 58},  {70, 13},  {71, 14},  {72, 15},
        {73, 30},  {74, 31},  {75, 32},  {76, 51},  {77, 52},  {78, 53},  {83, 33},  {84, 34},
        {85, 35},  {86, 36},  {87, 57},  {88, 90},  {89, 87},  {90, 88},  {91, 89},  {92, 71},
        {93, 72},  {94, 73},  {95, 54},  {96, 55},  {97, 56},  {98, 102}, {99, 103}, {101, 97},
        {224, 91}, {225, 74}, {226, 93}, {227, 92}, {228, 98}, {229, 85}, {230, 95}, {241, 96},
    };
    return table;
}

// Key function code -> UniqueName entry.
const std::map<int, int>& uniqueNameEntries() {
    static const std::map<int, int> table = {
        {201, 0},  {202, 1},  {203, 2},  {204, 4},  {205, 3},  {206, 5},  {207, 6},
        {208, 7},  {209, 8},  {210, 9},  {211, 10}, {212, 11}, {213, 12}, {214, 13},
        {215, 14}, {216, 15}, {217, 16}, {218, 17}, {232, 20}, {233, 19}, {234, 23},
        {235, 24}, {236, 21}, {237, 22}, {240, 25}, {243, 18},
    };
    return table;
}

const std::map<int, std::string>& literalNames() {
    // Filled by an immediately invoked lambda so the generated F-key and LANG names join the
    // literal ones once; codeName checks this table first, so a code here keeps this name whatever
    // the other tables hold.
    static const std::map<int, std::string> table = [] {
        std::map<int, std::string> names = {
            {49, "|\\"},  {79, "→"},           {80, "←"},           {81, "↓"},
            {82, "↑"},    {100, "<>"},         {102, "Power"},      {103, "KeyPad ="},
            {133, "K107"}, {135, "K56"},       {136, "Roma"},       {137, "K14"},
            {138, "N-Chg"}, {139, "Chg"},      {140, "INT6"},       {141, "INT7"},
            {142, "INT8"}, {143, "INT9"},      {144, "K150"},       {145, "K151"},
            {153, "Alter Erase"}, {154, "SysReq/Attention"}, {155, "Cancel"}, {156, "Clear"},
            {157, "Prior"}, {158, "Return"},   {159, "Separator"},  {160, "Out"},
            {161, "Oper"}, {162, "Clear/Again"}, {163, "CrSel/Props"}, {164, "ExSel"},
            {176, "SysPower"}, {177, "Sleep"}, {178, "Wakeup"},     {179, "BOSS"},
            {180, "€"},   {181, "¥"},          {182, "000"},        {183, "00"},
            {219, "Record"}, {220, "Rewind"},  {221, "Eject"},      {222, "Min"},
            {223, "Screen Save"}, {231, "R-Win"}, {238, "Exchange 4Keys"}, {239, "Led Config"},
            {242, "Mode"}, {244, "KBD Mode"},  {245, "KBD Mode Reset"}, {246, "WINLOCK"},
            {254, "User Define"}, {255, "NO FUNCTION"},
        };
        // F1-F12 take codes 58-69.
        for (int f = 1; f <= 12; ++f)
            names[57 + f] = "F" + std::to_string(f);
        // F13-F24 take codes 104-115.
        for (int f = 13; f <= 24; ++f)
            names[104 + f - 13] = "F" + std::to_string(f);
        // LANG3-LANG9 take codes 146-152.
        for (int lang = 3; lang <= 9; ++lang)
            names[146 + lang - 3] = "LANG" + std::to_string(lang);
        return names;
    }();
    return table;
}

// Macro keys 256-265 are named from key-function entries 104-113.
constexpr int kFirstMacroKey = 256;
constexpr int kLastMacroKey = 265;
constexpr int kMacroKeyNameEntry = 104;
constexpr size_t kFnCaptionWidth = 20;

// Out-of-range lookups return a reference to this static string, so the reference the callers get
// stays valid.
const std::string kEmpty;

} // namespace

// With both lists empty only the literal and generated names exist, so the name index holds just
// those.
KbKeyNames::KbKeyNames() : KbKeyNames({}, {}) {}

KbKeyNames::KbKeyNames(std::vector<std::string> keyFunctionNames, std::vector<std::string> uniqueNames)
    : m_keyFunctionNames(std::move(keyFunctionNames)), m_uniqueNames(std::move(uniqueNames)) {
    // The names a code has do not depend on the macro names set later: macro slot codes are
    // never looked up by name.
    for (int code = 0; code <= 255; ++code) {
        if (isMacroSlotCode(code))
            continue;
        std::string name = codeName(code);
        // Empty names are never indexed, so codeFromName of an empty text gives 255; emplace keeps
        // the first code inserted, and the loop ascends, so a name shared by two codes maps to the
        // lower one.
        if (!name.empty())
            m_codeByName.emplace(std::move(name), code);
    }
}

const std::string& KbKeyNames::keyFunctionName(int entry) const {
    // A negative or past-the-end entry, e.g. -1, gives the empty string rather than failing.
    if (entry < 0 || entry >= static_cast<int>(m_keyFunctionNames.size()))
        return kEmpty;
    return m_keyFunctionNames[entry];
}

const std::string& KbKeyNames::uniqueName(int entry) const {
    if (entry < 0 || entry >= static_cast<int>(m_uniqueNames.size()))
        return kEmpty;
    return m_uniqueNames[entry];
}

std::string KbKeyNames::codeName(int code, const std::array<MacroSlot, kMacroSlotCount>* slots) const {
    if (const auto literal = literalNames().find(code); literal != literalNames().end())
        return literal->second;
    if (const auto entry = keyFunctionEntries().find(code); entry != keyFunctionEntries().end())
        return keyFunctionName(entry->second);
    if (const auto entry = uniqueNameEntries().find(code); entry != uniqueNameEntries().end())
        return uniqueName(entry->second);
    // Code 256 reads entry 104, code 265 entry 113.
    if (code >= kFirstMacroKey && code <= kLastMacroKey)
        return keyFunctionName(kMacroKeyNameEntry + code - kFirstMacroKey);
    if (isMacroSlotCode(code) && slots) {
        const MacroSlot& slot = (*slots)[macroSlotOfCode(code)];
        if (!slot.bound())
            return {};
        // Macro names are stored 12 to a group: group 2, macro 5 reads entry 29; an entry past the
        // table gives an empty name.
        const int entry = slot.group * 12 + slot.macro;
        if (entry >= 0 && entry < static_cast<int>(m_macroNames.size()))
            return m_macroNames[entry];
    }
    return {};
}

std::string KbKeyNames::matchName(int code) const {
    // 256 gives "G1", 265 gives "G10"; other codes get codeName without bindings, so macro slot
    // codes match as empty.
    if (code >= kFirstMacroKey && code <= kLastMacroKey)
        return "G" + std::to_string(code - kFirstMacroKey + 1);
    return codeName(code);
}

int KbKeyNames::codeFromName(std::string_view name) const {
    const auto found = m_codeByName.find(name);
    return found == m_codeByName.end() ? 255 : found->second;
}

int KbKeyNames::fnCodeFromName(std::string_view name) const {
    // The fixed names are checked before the empty test and the UniqueName search; three of them
    // are the captions fnCaption gives codes 220-222, so those captions map back to their codes.
    static const std::map<std::string, int, std::less<>> fixed = {
        {"倒回", 220}, {"弹出", 221}, {"最小化", 222}, {"截屏", 223}};
    if (const auto found = fixed.find(name); found != fixed.end())
        return found->second;
    // An empty name returns here so it can never match an empty or out-of-range UniqueName entry
    // in the search below.
    if (name.empty())
        return 255;
    // The map iterates in ascending code order, so the lowest code whose UniqueName text matches
    // wins.
    for (const auto& [code, entry] : uniqueNameEntries()) {
        if (uniqueName(entry) == name)
            return code;
    }
    return 255;
}

std::string KbKeyNames::fnCaption(int code) const {
    std::string name;
    switch (code) {
    case 219: name = "Enregistrement"; break;
    case 220: name = "倒回"; break;
    case 221: name = "弹出"; break;
    case 222: name = "最小化"; break;
    // Entry 18 is also the UniqueName entry of code 243, so codes 223 and 243 share a caption.
    case 223: name = uniqueName(18); break;
    default: name = codeName(code); break;
    }
    return ini::cutToChars(name, kFnCaptionWidth);
}

int KbKeyNames::scrollValueOfEntry(int entry) {
    // Entry 4 gives 7; values 4-6 have no menu entry, and an entry outside 0-7 gives -1.
    static constexpr std::array<int, 8> values = {0, 1, 2, 3, 7, 8, 9, 10};
    if (entry < 0 || entry >= static_cast<int>(values.size()))
        return -1;
    return values[entry];
}

std::string KbKeyNames::scrollName(int value) const {
    // Values 0-3 read UniqueName 98-101 and 7-10 read 102-105, e.g. value 8 reads 103.
    if (value >= 0 && value <= 3)
        return uniqueName(98 + value);
    if (value >= 7 && value <= 10)
        return uniqueName(102 + value - 7);
    return {};
}

} // namespace kb
