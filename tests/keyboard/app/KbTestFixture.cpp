/*
 * Builds a self-contained keyboard program folder for the tests, with key names, picture labels, a
 * default matrix and the ini files the app reads. kEntries ties key codes to slots in the
 * key-function name list, and plainName supplies the names. kPictureCodes gives the picture order
 * that both fixtureMatrix and fixtureLabels walk, so a key's label and its matrix code come from
 * the same entry. ProgramFolder::create deletes any earlier folder of that name and writes
 * KbIndexText.ini, KB.ini, KBconfig.ini, reset_config.ini and a two-profile config.ini from these
 * tables.
 */
#include "KbTestFixture.h"

#include <fstream>
#include <set>

namespace kbtest {

namespace {

// Key function code -> entry of the key-function name list (the device's fixed numbering).
const std::map<int, int> kEntries = {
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

// Letters and digits are computed: codes 4 to 29 give A to Z, 30 to 38 give 1 to 9, and 89 to 97
// give "Num 1" to "Num 9". Any other code must be in the map, or map::at throws std::out_of_range.
// Example: code 20 gives 'A' + 16, "Q".
std::string plainName(int code) {
    if (code >= 4 && code <= 29)
        return std::string(1, static_cast<char>('A' + code - 4));
    if (code >= 30 && code <= 38)
        return std::string(1, static_cast<char>('1' + code - 30));
    static const std::map<int, std::string> names = {
        {39, "0"},        {40, "Enter"},    {41, "Esc"},      {42, "Backspace"}, {43, "Tab"},
        {44, "Space"},    {45, "-"},        {46, "="},        {47, "["},         {48, "]"},
        {50, "#"},        {51, ";"},        {52, "'"},        {53, "`"},         {54, "<"},
        {55, "."},        {56, "/"},        {57, "Caps Lock"}, {70, "PrtSc"},    {71, "ScrLk"},
        {72, "Pause"},    {73, "Insert"},   {74, "Home"},     {75, "PgUp"},      {76, "Delete"},
        {77, "End"},      {78, "PgDn"},     {83, "Num Lock"}, {84, "Num /"},     {85, "Num *"},
        {86, "Num -"},    {87, "Num +"},    {88, "Num Enter"}, {98, "Num 0"},    {99, "Num ."},
        {101, "Menu"},    {224, "L-Ctrl"},  {225, "L-Shift"}, {226, "L-Alt"},    {227, "L-Win"},
        {228, "R-Ctrl"},  {229, "R-Shift"}, {230, "R-Alt"},   {241, "Fn"},
    };
    if (code >= 89 && code <= 97)
        return "Num " + std::to_string(code - 88);
    return names.at(code);
}

// The keys of our test keyboard, in the order of the picture (key indices 0 upward, the
// scroll controls at 124 and 125 left out). 256 and 257 are the macro keys G1 and G2.
const std::vector<int> kPictureCodes = {
    41, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72,
    53, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 45, 46, 42, 73, 74, 75, 83, 84, 85, 86,
    43, 20, 26, 8, 21, 23, 28, 24, 12, 18, 19, 47, 48, 49, 76, 77, 78, 95, 96, 97, 87,
    57, 4, 22, 7, 9, 10, 11, 13, 14, 15, 51, 52, 40, 92, 93, 94,
    225, 29, 27, 6, 25, 5, 17, 16, 54, 55, 56, 229, 82, 89, 90, 91, 88,
    224, 227, 226, 44, 230, 241, 101, 228, 80, 81, 79, 98, 99, 50, 100, 256, 257,
    201, 202, 203, 205,
};

} // namespace

// Built once, on the first call: one name for each code in kEntries, taken from plainName.
const std::map<int, std::string>& fixtureKeyNames() {
    static const std::map<int, std::string> names = [] {
        std::map<int, std::string> table;
        for (const auto& [code, entry] : kEntries)
            table[code] = plainName(code);
        return table;
    }();
    return names;
}

// 125 entries indexed by kEntries slot; slots outside kEntries and the macro range stay empty.
// After the G1 override, "Space" appears twice, at slot 94 (code 44) and at slot 104.
std::vector<std::string> fixtureKeyFunctionList() {
    std::vector<std::string> list(125);
    for (const auto& [code, entry] : kEntries)
        list[entry] = plainName(code);
    for (int g = 0; g < 10; ++g) // the macro keys have names of their own, unknown to the keyboard
        list[104 + g] = "Macro key " + std::to_string(g + 1);
    list[104] = "Space"; // ... except G1, which this keyboard language names like the space bar
    return list;
}

// Only entries 0 to 25, 30 to 42, 61 and 98 to 105 are named; all others are empty strings.
std::vector<std::string> fixtureUniqueNames() {
    std::vector<std::string> list(110);
    for (int i = 0; i <= 25; ++i)
        list[i] = "Media " + std::to_string(i);
    for (int i = 30; i <= 42; ++i)
        list[i] = "Mode " + std::to_string(i - 30);
    for (int i = 98; i <= 105; ++i)
        list[i] = "Scroll " + std::to_string(i - 98);
    list[61] = "Profile file";
    return list;
}

// Picture position p (the codes 201, 202, 203 and 205 are skipped) goes to column p / 8, row p %
// 8, stored row-major at row * 20 + column. Example: p = 8 lands at column 1, row 0, index 1. The
// 108 placed keys fill columns 0 to 13, which leaves column 19 free for the two entries set below.
std::vector<int> fixtureMatrix() {
    std::vector<int> matrix(160, 0);
    // Column-major filling, the way a keyboard matrix scans; the picture's first 110 keys.
    int position = 0;
    for (int code : kPictureCodes) {
        if (code == 201 || code == 202 || code == 203 || code == 205)
            continue;
        const int column = position / 8;
        const int row = position % 8;
        matrix[row * 20 + column] = code;
        ++position;
    }
    matrix[7 * 20 + 19] = 40; // a second Enter key: the label "Enter" matches two positions
    matrix[6 * 20 + 19] = 201;
    return matrix;
}

// Labels follow the picture order one for one, so code 40 at kPictureCodes[70] gives "Enter" at
// key index 70, as the sync test asserts. Codes 201 to 205 take their labels from UniqueName
// entries 0 to 3, and indices 124 and 125 are the scroll controls.
std::vector<std::string> fixtureLabels() {
    std::vector<std::string> labels(160);
    const std::vector<std::string> keyFunctions = fixtureKeyFunctionList();
    const std::vector<std::string> unique = fixtureUniqueNames();
    int index = 0;
    for (int code : kPictureCodes) {
        if (index == 124)
            index = 126;
        std::string label;
        if (code >= 256)
            label = "G" + std::to_string(code - 255);
        else if (code >= 58 && code <= 69)
            label = "F" + std::to_string(code - 57);
        else if (code == 79 || code == 80 || code == 81 || code == 82)
            label = std::map<int, std::string>{{79, "→"}, {80, "←"}, {81, "↓"}, {82, "↑"}}.at(code);
        else if (code == 49)
            label = "|\\";
        else if (code == 100)
            label = "<>";
        else if (code >= 201 && code <= 205)
            label = unique[std::map<int, int>{{201, 0}, {202, 1}, {203, 2}, {205, 3}}.at(code)];
        else
            label = plainName(code);
        labels[index++] = label;
    }
    labels[124] = "Wheel";
    labels[125] = "Wheel 2";
    return labels;
}

// Creates any missing parent folders and truncates, so each call replaces the file's whole
// content.
void ProgramFolder::write(const std::filesystem::path& file, const std::string& text) const {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

ProgramFolder ProgramFolder::create(const std::string& name) {
    // Removing the folder first means no file from an earlier run survives into this one.
    ProgramFolder folder{std::filesystem::path(TC_BINARY_DIR) / "test-data" / "keyboard-app" / name};
    std::filesystem::remove_all(folder.root);
    std::filesystem::create_directories(folder.root / "config");

    std::string text = "[BUTTONPOS]\n";
    const auto keyFunctions = fixtureKeyFunctionList();
    // Each line reads index=t,name, for example "94=t,Space,".
    for (size_t i = 0; i < keyFunctions.size(); ++i)
        text += std::to_string(i) + "=t," + keyFunctions[i] + ",\n";
    text += "[UniqueName]\n";
    const auto unique = fixtureUniqueNames();
    for (size_t i = 0; i < unique.size(); ++i)
        text += std::to_string(i) + "=t," + unique[i] + ",\n";
    text += "[TipText]\n";
    // Tip texts 0 to 99 read "Message n", so a test can identify a warning by its number.
    for (int i = 0; i < 100; ++i)
        text += std::to_string(i) + "=t,Message " + std::to_string(i) + ",\n";
    folder.write(folder.languageFolder() / "KbIndexText.ini", text);

    text = "[BUTTONPOS]\n";
    const auto labels = fixtureLabels();
    for (size_t i = 0; i < labels.size(); ++i)
        // Field 0 is a free label the program must ignore: it holds junk here, and the key's
        // function name is the caption in field 5.
        text += std::to_string(i) + "=junk" + std::to_string(i % 7) + "," + std::to_string(10 + 30 * (i % 20)) +
                "," + std::to_string(40 + 30 * (i / 20)) + ",28,28," + labels[i] + ",\n";
    folder.write(folder.languageFolder() / "KB.ini", text);

    text = "[KBconfig]\n";
    const auto matrix = fixtureMatrix();
    // One row_column=code entry for each of the 160 matrix positions, for example 7_19=40 for the
    // second Enter.
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 20; ++column)
            text += std::to_string(row) + "_" + std::to_string(column) + "=" +
                    std::to_string(matrix[row * 20 + column]) + "\n";
    // FN_F1 to FN_F12 default to 201 to 212.
    for (int fn = 1; fn <= 12; ++fn)
        text += "FN_F" + std::to_string(fn) + "=" + std::to_string(200 + fn) + "\n";
    folder.write(folder.layoutIni(), text);

    folder.write(folder.resetIni(), "[Config]\nKB_CFG=1\nKEYSMODE=1\nUSCROLL0=0\nUSCROLL1=1\n"
                                    "[Config_LED_COLOR]\nSINGLECOL=1\nHR_LED_MODE=2\nHR_COLOR_SEL=1\n"
                                    "RGB_HR_COLOR_EN0=1\nHR_BRIGHT=3\nHR_SPEED=2\n");
    // Profile 1 is current, and VER_SEL 1 matches the "1" language folder that languageFolder
    // points to.
    folder.write(folder.configIni(), "[Init]\nKBCOMPANY_NAME=Tessel Works\nKB_NAME=TK-104 RGB\n"
                                     "CurConfig=1\nVER_SEL=1\nConfgCnt=2\nConfigName1=Default\n"
                                     "ConfigName2=Gaming\n");
    return folder;
}

} // namespace kbtest
