#pragma once

#include "common/skin/SkinRecord.h"
#include "platform/ini/IniFile.h"

#include <filesystem>
#include <string_view>

namespace skin {

// One skin layout or text file opened for reading records with one reader variant. The file
// is parsed once; each record is read with the variant's buffer width and split into its
// seven fields. A missing file is reported once when it is opened (not once per record, which
// would put the same warning in front of the user for every key of the file) and then reads
// as empty values; a value with more than six commas is reported each time it is read, and
// parsing goes on.
class SkinRecordFile {
public:
    SkinRecordFile(std::filesystem::path file, SkinReadVariant variant,
                   SkinReportSink* sink = nullptr);

    bool exists() const { return m_document.exists(); }
    const std::filesystem::path& path() const { return m_file; }

    SkinFields read(std::string_view section, int key) const;
    // The value whole (cut to the variant's width), for entries that are not split.
    std::string readWhole(std::string_view section, int key, size_t maxChars) const;

private:
    std::filesystem::path m_file;
    SkinReadPolicy m_policy;
    SkinReportSink* m_sink;
    ini::IniDocument m_document;
};

// The one-call form: opens the file, reads one record.
SkinFields SkinReadRecord(const std::filesystem::path& file, std::string_view section, int key,
                          SkinReadVariant variant, SkinReportSink* sink = nullptr);

} // namespace skin
