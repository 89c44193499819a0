#include "platform/ini/IniFile.h"

#include "platform/ini/SafeFiles.h"

#include "platform/ini/FileAccess.h"
#include "platform/ini/FileEncoding.h"
#include "platform/ini/IniLine.h"
#include "platform/ini/Utf8Decoder.h"

#include <algorithm>

namespace ini {
namespace {

using detail::IniLine;
using detail::LineKind;

std::string_view withoutCarriageReturn(std::string_view line) {
    return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
}

// A section name, key or value is one line of the file; a line break inside it would add
// lines (and with them keys) the caller never wrote.
std::string oneLine(std::string_view text) {
    std::string line(text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string_view::npos;
         end = text.find('\n', start)) {
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

} // namespace

IniDocument IniDocument::fromText(std::string_view utf8Text) {
    IniDocument document;
    document.m_lines = splitLines(utf8Text);
    document.m_crlf = document.m_lines.size() > 1 && document.m_lines.front().ends_with('\r');
    return document;
}

IniDocument IniDocument::fromBytes(std::string_view fileBytes) {
    detail::DecodedText decoded = detail::decodeFileBytes(fileBytes);
    IniDocument document = fromText(decoded.text);
    document.m_encoding = decoded.encoding;
    return document;
}

IniDocument IniDocument::load(const std::filesystem::path& file) {
    const detail::ReadResult read = detail::readFileBytes(file);
    IniDocument document;
    if (read.status == detail::ReadStatus::Read) {
        document = fromBytes(read.bytes);
        document.m_exists = true;
    } else if (read.status == detail::ReadStatus::Failed) {
        document.m_exists = true;
        document.m_loadError = read.error;
    }
    return document;
}

std::optional<IniDocument::SectionRange> IniDocument::findSection(std::string_view section) const {
    const std::string_view wanted = detail::trimBlanks(section);
    std::optional<SectionRange> found;
    for (size_t index = 0; index < m_lines.size(); ++index) {
        const IniLine line = detail::parseLine(m_lines[index]);
        if (line.kind != LineKind::Section)
            continue;
        if (found) {
            found->end = index;
            return found;
        }
        if (detail::equalNames(line.name, wanted))
            found = SectionRange{index, m_lines.size()};
    }
    return found;
}

std::optional<size_t> IniDocument::findKey(const SectionRange& range, std::string_view key) const {
    const std::string_view wanted = detail::trimBlanks(key);
    for (size_t index = range.header + 1; index < range.end; ++index) {
        const IniLine line = detail::parseLine(m_lines[index]);
        if (line.kind == LineKind::Key && detail::equalNames(line.name, wanted))
            return index;
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::find(std::string_view section, std::string_view key) const {
    const std::optional<SectionRange> range = findSection(section);
    if (!range)
        return std::nullopt;
    const std::optional<size_t> index = findKey(*range, key);
    if (!index)
        return std::nullopt;
    return detail::wellFormedUtf8(detail::parseLine(m_lines[*index]).value);
}

std::string IniDocument::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, size_t maxChars) const {
    const std::optional<std::string> value = find(section, key);
    return cutToChars(value ? *value : defaultValue, maxChars);
}

long IniDocument::readInt(std::string_view section, std::string_view key, size_t maxChars) const {
    return toInt(readString(section, key, "", maxChars));
}

std::vector<std::string> IniDocument::sectionNames() const {
    std::vector<std::string> names;
    for (const std::string& text : m_lines) {
        const IniLine line = detail::parseLine(text);
        if (line.kind != LineKind::Section)
            continue;
        const bool seen = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return detail::equalNames(name, line.name);
        });
        if (!seen)
            names.emplace_back(line.name);
    }
    for (std::string& name : names)
        name = detail::wellFormedUtf8(name);
    return names;
}

std::vector<std::string> IniDocument::keyNames(std::string_view section) const {
    std::vector<std::string> names;
    const std::optional<SectionRange> range = findSection(section);
    if (!range)
        return names;
    for (size_t index = range->header + 1; index < range->end; ++index) {
        const IniLine line = detail::parseLine(m_lines[index]);
        if (line.kind != LineKind::Key)
            continue;
        const bool seen = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return detail::equalNames(name, line.name);
        });
        if (!seen)
            names.emplace_back(line.name);
    }
    for (std::string& name : names)
        name = detail::wellFormedUtf8(name);
    return names;
}

bool IniDocument::hasSection(std::string_view section) const {
    return findSection(section).has_value();
}

void IniDocument::insertLine(size_t index, std::string line) {
    if (m_crlf)
        line += '\r';
    if (m_lines.empty())
        m_lines.emplace_back();
    if (index < m_lines.size()) {
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
    } else if (m_lines.back().empty()) {
        // The file ends with a line end: the new line goes before the empty rest after it.
        m_lines.insert(m_lines.end() - 1, std::move(line));
    } else {
        // The last line has no line end yet: end it, then add the new line with its own.
        if (m_crlf)
            m_lines.back() += '\r';
        m_lines.push_back(std::move(line));
        m_lines.emplace_back();
    }
}

void IniDocument::eraseLines(size_t first, size_t last) {
    const bool reachesEnd = last >= m_lines.size();
    if (reachesEnd && m_lines.back().empty())
        last = m_lines.size() - 1; // keep the line end of the line before
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(first),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(std::min(last, m_lines.size())));
    if (reachesEnd && (m_lines.empty() || !m_lines.back().empty()))
        m_lines.emplace_back();
}

void IniDocument::appendSection(std::string_view section, std::string_view key,
                                std::string_view value) {
    const bool hasText = std::any_of(m_lines.begin(), m_lines.end(), [](const std::string& line) {
        return !detail::trimBlanks(line).empty();
    });
    if (hasText) {
        // A blank line between sections, unless the file already ends with one.
        const bool endsBlank = m_lines.back().empty() && m_lines.size() >= 2 &&
                               detail::trimBlanks(m_lines[m_lines.size() - 2]).empty();
        if (!endsBlank)
            insertLine(m_lines.size(), "");
    }
    insertLine(m_lines.size(), "[" + oneLine(section) + "]");
    insertLine(m_lines.size(), oneLine(key) + "=" + oneLine(value));
}

void IniDocument::writeString(std::string_view section, std::string_view key,
                              std::string_view value) {
    const std::string_view trimmedSection = detail::trimBlanks(section);
    const std::string_view trimmedKey = detail::trimBlanks(key);
    const std::optional<SectionRange> range = findSection(trimmedSection);
    if (!range) {
        appendSection(trimmedSection, trimmedKey, value);
        return;
    }
    if (const std::optional<size_t> index = findKey(*range, trimmedKey)) {
        std::string& text = m_lines[*index];
        const bool carriageReturn = text.ends_with('\r');
        const std::string_view line = withoutCarriageReturn(text);
        std::string rewritten(line.substr(0, detail::parseLine(line).valueOffset));
        rewritten += oneLine(value);
        if (carriageReturn)
            rewritten += '\r';
        text = std::move(rewritten);
        return;
    }
    // A new key goes after the section's last key, before blank lines and comments that
    // introduce the next section.
    size_t after = range->header;
    for (size_t index = range->header + 1; index < range->end; ++index) {
        const LineKind kind = detail::parseLine(m_lines[index]).kind;
        if (kind == LineKind::Key || kind == LineKind::Other)
            after = index;
    }
    insertLine(after + 1, oneLine(trimmedKey) + "=" + oneLine(value));
}

void IniDocument::deleteKey(std::string_view section, std::string_view key) {
    const std::optional<SectionRange> range = findSection(section);
    if (!range)
        return;
    if (const std::optional<size_t> index = findKey(*range, key))
        eraseLines(*index, *index + 1);
}

void IniDocument::deleteSection(std::string_view section) {
    if (const std::optional<SectionRange> range = findSection(section))
        eraseLines(range->header, range->end);
}

std::string IniDocument::text() const {
    std::string joined;
    for (size_t index = 0; index < m_lines.size(); ++index) {
        if (index > 0)
            joined += '\n';
        joined += m_lines[index];
    }
    return joined;
}

std::string IniDocument::bytes() const {
    return detail::encodeFileText(text(), m_encoding);
}

WriteResult IniDocument::save(const std::filesystem::path& file) const {
    if (!m_loadError.empty())
        return {false, "Not saved, the file could not be read before: " + m_loadError};
    return detail::writeFileAtomically(file, bytes());
}

std::string readString(const std::filesystem::path& file, std::string_view section,
                       std::string_view key, std::string_view defaultValue, size_t maxChars) {
    return IniDocument::load(file).readString(section, key, defaultValue, maxChars);
}

long readInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
             size_t maxChars) {
    return IniDocument::load(file).readInt(section, key, maxChars);
}

WriteResult writeString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value) {
    // Read, change and replace under the folder's lock: another process's change between
    // the read and the write would otherwise be lost.
    std::filesystem::path folder = file.parent_path();
    FolderLock lock(folder.empty() ? std::filesystem::path(".") : folder);
    IniDocument document = IniDocument::load(file);
    document.writeString(section, key, value);
    return document.save(file);
}

std::string storedValueProblem(std::string_view text) {
    if (utf16ToUtf8(utf8ToUtf16(text)) != text)
        return "it is not valid UTF-8 text";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return "it holds a control character";
    }
    if (!text.empty() && (detail::trimBlanks(text).size() != text.size()))
        return "it begins or ends with a blank";
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return "it is enclosed in double quotes";
    IniDocument document;
    document.writeString("Check", "Value", text);
    if (document.readString("Check", "Value", "", text.size() + 1) != text)
        return "it would not read back as written";
    return {};
}

} // namespace ini
