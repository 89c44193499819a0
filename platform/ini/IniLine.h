#pragma once

#include <string_view>

namespace ini::detail {

enum class LineKind {
    Blank,   // empty or only blanks
    Comment, // first non-blank character is ';'
    Section, // "[name]", anything after the closing bracket is ignored
    Key,     // "name=value"
    Other,   // any other text: kept in the file, never found by a lookup
};

// One line of a settings file as the lookups see it. The views point into the line.
struct IniLine {
    LineKind kind = LineKind::Blank;
    std::string_view name;  // section or key name, blanks around it removed
    std::string_view value; // key value: after the first '=', blanks around it and one pair of
                            // enclosing double quotes removed
    size_t valueOffset = 0; // where the value text starts in the line (after '=' and blanks)
};

// Parses one line; the line may still end in the '\r' of a CRLF line end.
IniLine parseLine(std::string_view line);

std::string_view trimBlanks(std::string_view text);
// Section and key names match without regard to ASCII case, like the settings files always did.
bool equalNames(std::string_view left, std::string_view right);

} // namespace ini::detail
