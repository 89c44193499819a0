/*
 * Lines of a settings file are classified and split into views for the lookups: parseLine trims
 * the line with trimBlanks, decides its kind from the first non-blank character, and for a key
 * line returns the name, the value and where the value starts. equalNames is the case-blind name
 * match those lookups use.
 */
#include "platform/ini/IniLine.h"

namespace ini::detail {
namespace {

// '\r' is a blank, so the '\r' left by a CRLF line end is trimmed off names and values.
constexpr std::string_view kBlanks = " \t\r\v\f";

char lowerAscii(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a')
                                                : character;
}

// Only one pair of quotes is taken off, and only when both ends have one; a lone '"' stays as it
// is.
std::string_view withoutQuotes(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

std::string_view trimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool equalNames(std::string_view left, std::string_view right) {
    if (left.size() != right.size())
        return false;
    for (size_t i = 0; i < left.size(); ++i) {
        if (lowerAscii(left[i]) != lowerAscii(right[i]))
            return false;
    }
    return true;
}

// The checks run in order: blank, then comment, then section header, then key. So ";a=1" is a
// comment, and "[abc=1" (no ']') falls through and becomes key "[abc" with value "1".
IniLine parseLine(std::string_view line) {
    IniLine parsed;
    const std::string_view content = trimBlanks(line);
    if (content.empty())
        return parsed;
    if (content.front() == ';') {
        parsed.kind = LineKind::Comment;
        return parsed;
    }
    if (content.front() == '[') {
        const size_t close = content.find(']');
        if (close != std::string_view::npos) {
            parsed.kind = LineKind::Section;
            parsed.name = trimBlanks(content.substr(1, close - 1));
            return parsed;
        }
    }
    // The split is at the first '=' of the raw line, so a value may hold '='. For "key = \"a b\" "
    // the name is "key", the value is "a b" and valueOffset is 6, the opening quote.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        parsed.kind = LineKind::Other;
        return parsed;
    }
    parsed.kind = LineKind::Key;
    parsed.name = trimBlanks(line.substr(0, equals));
    const std::string_view rest = line.substr(equals + 1);
    const size_t start = rest.find_first_not_of(kBlanks);
    parsed.valueOffset = start == std::string_view::npos ? line.size() : equals + 1 + start;
    parsed.value = withoutQuotes(trimBlanks(rest));
    return parsed;
}

} // namespace ini::detail
