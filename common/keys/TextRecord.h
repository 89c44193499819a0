#pragma once

#include <array>
#include <string>
#include <string_view>

namespace keys {

// One value of a layout or text file split into its seven fields. Every field is written
// with a comma after it ("12=btn,35,410,96,28,Profile 1,"); text after the last comma is never
// a field of its own. The split follows the layout files' long-standing rule, including its
// odd corner: once no further comma is found the search starts again at the beginning of the
// value, so the fields after the last complete one repeat the leading fields.
struct RecordFields {
    std::array<std::string, 7> fields;
    bool tooManyCommas = false; // more than six commas: a format error the reader reports
};

RecordFields splitRecord(std::string_view value);

// Field 1 of a text record, the interface text ("t,Hi," -> "Hi"; "Hi" -> "").
std::string readRecordText(std::string_view value);

// A layout record's rectangle (fields 1-4, read as integers the C library way) and caption
// (field 5).
struct LayoutRecord {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string caption;
};

LayoutRecord readLayoutRecord(std::string_view value);

} // namespace keys
