/*
 * Splits a comma-separated record value into seven string fields and reads the two record shapes
 * built on it: text records keep field 1, and layout records turn fields 1-4 into integers and
 * take field 5 as the caption.
 */
#include "common/keys/TextRecord.h"

#include "platform/ini/IniFile.h"

#include <string_view>

namespace keys {

RecordFields splitRecord(std::string_view value) {
    RecordFields record;
    // Commas are counted only as far as seven: that is all the answer needs, and a long
    // value is not walked byte by byte.
    int commas = 0;
    for (size_t at = value.find(','); at != std::string_view::npos && commas <= 6;
         at = value.find(',', at + 1))
        ++commas;
    record.tooManyCommas = commas > 6;
    if (commas == 0) {
        record.fields[0] = std::string(value);
        return record;
    }
    // Signed positions let previous start at -1, before the first byte, and let next be -1 when no
    // comma follows; a field of length zero or less stays empty.
    const long length = static_cast<long>(value.size());
    long previous = -1;
    for (int field = 0; field <= 5; ++field) {
        long next = -1;
        if (previous + 1 < length) {
            const size_t found = value.find(',', static_cast<size_t>(previous + 1));
            next = found == std::string_view::npos ? -1 : static_cast<long>(found);
        }
        const long fieldLength = next - previous - 1;
        if (fieldLength > 0)
            record.fields[field] = std::string(value.substr(previous + 1, fieldLength));
        if (field == 5)
            record.fields[6] = std::string(value.substr(static_cast<size_t>(next + 1)));
        // A missing comma sets previous back to -1, so the next search restarts at byte 0: for
        // "t,Hi," fields 0 and 1 are "t" and "Hi", fields 3 and 4 repeat them, and field 6 is the
        // whole value.
        previous = next;
    }
    return record;
}

std::string readRecordText(std::string_view value) { return splitRecord(value).fields[1]; }

LayoutRecord readLayoutRecord(std::string_view value) {
    RecordFields record = splitRecord(value);
    LayoutRecord layout;
    layout.x = static_cast<int>(ini::toInt(record.fields[1]));
    layout.y = static_cast<int>(ini::toInt(record.fields[2]));
    layout.width = static_cast<int>(ini::toInt(record.fields[3]));
    layout.height = static_cast<int>(ini::toInt(record.fields[4]));
    layout.caption = std::move(record.fields[5]);
    return layout;
}

} // namespace keys
