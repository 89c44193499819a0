/*
 * Reads records from one parsed skin ini file. The constructor loads the document and takes the
 * variant's policy. read() fetches a value cut to the policy width, splits it, and hands any
 * problem to the optional sink. SkinReadRecord opens a file for a single record.
 */
#include "common/skin/SkinRecordFile.h"

#include "common/keys/TextRecord.h"

#include <string>

namespace skin {

SkinRecordFile::SkinRecordFile(std::filesystem::path file, SkinReadVariant variant,
                               SkinReportSink* sink)
    : m_file(std::move(file)), m_policy(skinReadPolicy(variant)), m_sink(sink),
      m_document(ini::IniDocument::load(m_file)) {
    if (!m_document.exists() && m_policy.reportsMissing && m_sink != nullptr)
        m_sink->report(SkinProblem::MissingFile, m_file, -1);
}

SkinFields SkinRecordFile::read(std::string_view section, int key) const {
    const std::string value =
        m_document.readString(section, std::to_string(key), "", m_policy.valueChars);
    keys::RecordFields record = keys::splitRecord(value);
    if (m_policy.checksCommas && record.tooManyCommas && m_sink != nullptr)
        m_sink->report(SkinProblem::TooManyCommas, m_file, key);
    return record.fields;
}

std::string SkinRecordFile::readWhole(std::string_view section, int key, size_t maxChars) const {
    return m_document.readString(section, std::to_string(key), "", maxChars);
}

SkinFields SkinReadRecord(const std::filesystem::path& file, std::string_view section, int key,
                          SkinReadVariant variant, SkinReportSink* sink) {
    return SkinRecordFile(file, variant, sink).read(section, key);
}

} // namespace skin
