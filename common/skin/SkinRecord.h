#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace skin {

// The seven fields of one layout record: 0 a free label, 1-4 x, y, width and height, 5 the
// caption, 6 whatever follows (see splitSkinRecord).
using SkinFields = std::array<std::string, 7>;

// Splits a layout value into its seven fields (the rule lives with the text records in
// common/keys, so text and layout files can never be read two ways):
//   "b,10,20,30,40,OK,"  -> b 10 20 30 40 OK ""         (field 6 empty)
//   "0,1,2,3,4"          -> 0 1 2 3 "" 0 "1,2,3,4"
//   "0,1,2,3,4,"         -> 0 1 2 3 4 "" "0,1,2,3,4,"
SkinFields splitSkinRecord(std::string_view value);
bool hasTooManyCommas(std::string_view value);

// Converts a field like the C library's string-to-integer rule (blanks, sign, digits).
int fieldToInt(std::string_view field);

// The reader variants: each window family reads the same grammar but with its own buffer width
// and its own way of telling the user about a missing file or a malformed record.
enum class SkinReadVariant {
    KeyboardMain,       // main window and the text file: warning with TipText 25 / 26
    KeyboardSettings,   // key settings dialog: " Profile not found" / "Loading ini error！"
    KeyboardWarning,    // warning dialog: reports nothing
    MouseMain,          // mouse main window: ends the program / "Error INI！"
    MouseKeyCapture,    // key capture dialog: "找不到配置文件" and closes / "加载ini错误！"
};

struct SkinReadPolicy {
    size_t valueChars;    // characters kept of a value (the reader's buffer less its terminator)
    bool reportsMissing;  // tells the user when the file does not exist
    bool checksCommas;    // tells the user when a value has more than six commas
};
SkinReadPolicy skinReadPolicy(SkinReadVariant variant);

enum class SkinProblem { MissingFile, TooManyCommas };

// Receives the problems a reader meets; the owning window shows them its own way.
class SkinReportSink {
public:
    virtual ~SkinReportSink() = default;
    virtual void report(SkinProblem problem, const std::filesystem::path& file, int key) = 0;
};

} // namespace skin
