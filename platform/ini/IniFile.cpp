#include "platform/ini/IniFile.h"

#include "platform/ini/FileAccess.h"
#include "platform/ini/FileEncoding.h"
#include "platform/ini/IniLine.h"
#include "platform/ini/SafeFiles.h"
#include "platform/ini/Utf8Decoder.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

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
    // Counted with find (memchr) rather than a loop over every byte: a group file's lines run
    // to thousands of characters, and under the fuzzers' instrumentation the byte loop cost
    // more than the split itself.
    size_t lineCount = 1;
    for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
        ++lineCount;
    std::vector<std::string> lines;
    lines.reserve(lineCount);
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

// FNV-1a over the name with ASCII letters in lower case: names equal without regard to case
// hash the same.
size_t IniDocument::NameHash::operator()(std::string_view name) const {
    uint64_t hash = 0xCBF29CE484222325ULL;
    for (const char character : name) {
        const auto byte = static_cast<unsigned char>(character);
        hash ^= byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
        hash *= 0x100000001B3ULL;
    }
    return static_cast<size_t>(hash);
}

bool IniDocument::NameEqual::operator()(std::string_view left, std::string_view right) const {
    return detail::equalNames(left, right);
}

IniDocument IniDocument::fromText(std::string_view utf8Text) {
    IniDocument document;
    document.m_lines = splitLines(utf8Text);
    document.m_crlf = document.m_lines.size() > 1 && document.m_lines.front().ends_with('\r');
    document.rebuildIndex();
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

void IniDocument::rebuildIndex() {
    m_sections.clear();
    m_firstSection.clear();
    for (size_t index = 0; index < m_lines.size(); ++index)
        indexLine(index);
}

// Takes one line into the index. The line is the last one of its section that the index has
// seen: lines are indexed in file order, and a new key always goes after its section's keys.
void IniDocument::indexLine(size_t index) {
    const IniLine line = detail::parseLine(m_lines[index]);
    if (line.kind == LineKind::Section) {
        m_firstSection.emplace(std::string(line.name), m_sections.size());
        m_sections.push_back(SectionIndex{index, 0, {}, {}});
        return;
    }
    if (m_sections.empty() || m_sections.front().header > index)
        return; // text before the first section is never looked up
    // Reading a file, the line belongs to the last section found so far; a key written into
    // an earlier section is looked up among the headers.
    auto section = std::prev(m_sections.end());
    if (section->header > index) {
        section = std::prev(std::upper_bound(
            m_sections.begin(), m_sections.end(), index,
            [](size_t wanted, const SectionIndex& entry) { return wanted < entry.header; }));
    }
    const size_t offset = index - section->header;
    if (line.kind == LineKind::Key) {
        if (section->keys.emplace(std::string(line.name), offset).second)
            section->keyOrder.push_back(offset);
    }
    if (line.kind == LineKind::Key || line.kind == LineKind::Other)
        section->lastEntry = std::max(section->lastEntry, offset);
}

void IniDocument::shiftSectionsAfter(size_t position, std::ptrdiff_t lines) {
    for (size_t later = position + 1; later < m_sections.size(); ++later)
        m_sections[later].header =
            static_cast<size_t>(static_cast<std::ptrdiff_t>(m_sections[later].header) + lines);
}

std::optional<IniDocument::SectionRange> IniDocument::findSection(std::string_view section) const {
    const auto found = m_firstSection.find(detail::trimBlanks(section));
    if (found == m_firstSection.end())
        return std::nullopt;
    const size_t position = found->second;
    const size_t end =
        position + 1 < m_sections.size() ? m_sections[position + 1].header : m_lines.size();
    return SectionRange{position, m_sections[position].header, end};
}

std::optional<size_t> IniDocument::findKey(const SectionRange& range, std::string_view key) const {
    const SectionIndex& section = m_sections[range.position];
    const auto found = section.keys.find(detail::trimBlanks(key));
    if (found == section.keys.end())
        return std::nullopt;
    return range.header + found->second;
}

std::optional<std::string_view> IniDocument::storedValue(std::string_view section,
                                                        std::string_view key) const {
    const std::optional<SectionRange> range = findSection(section);
    if (!range)
        return std::nullopt;
    const std::optional<size_t> index = findKey(*range, key);
    if (!index)
        return std::nullopt;
    return detail::parseLine(m_lines[*index]).value;
}

std::optional<std::string> IniDocument::find(std::string_view section, std::string_view key) const {
    const std::optional<std::string_view> value = storedValue(section, key);
    if (!value)
        return std::nullopt;
    return detail::wellFormedUtf8(*value);
}

// A macro record holds thousands of characters, and its name is read from the first few: only
// the part that is kept is converted.
std::string IniDocument::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, size_t maxChars) const {
    const std::optional<std::string_view> value = storedValue(section, key);
    return value ? detail::wellFormedUtf8(*value, maxChars) : cutToChars(defaultValue, maxChars);
}

long IniDocument::readInt(std::string_view section, std::string_view key, size_t maxChars) const {
    return toInt(readString(section, key, "", maxChars));
}

std::vector<std::string> IniDocument::sectionNames() const {
    std::vector<std::string> names;
    for (size_t position = 0; position < m_sections.size(); ++position) {
        const IniLine line = detail::parseLine(m_lines[m_sections[position].header]);
        // A name is listed where it first appears.
        if (m_firstSection.find(line.name)->second == position)
            names.push_back(detail::wellFormedUtf8(line.name));
    }
    return names;
}

std::vector<std::string> IniDocument::keyNames(std::string_view section) const {
    std::vector<std::string> names;
    const std::optional<SectionRange> range = findSection(section);
    if (!range)
        return names;
    for (const size_t offset : m_sections[range->position].keyOrder)
        names.push_back(
            detail::wellFormedUtf8(detail::parseLine(m_lines[range->header + offset]).name));
    return names;
}

bool IniDocument::hasSection(std::string_view section) const {
    return findSection(section).has_value();
}

size_t IniDocument::insertLine(size_t index, std::string line) {
    if (m_crlf)
        line += '\r';
    if (m_lines.empty())
        m_lines.emplace_back();
    if (index < m_lines.size()) {
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
        return index;
    }
    if (m_lines.back().empty()) {
        // The file ends with a line end: the new line goes before the empty rest after it.
        m_lines.insert(m_lines.end() - 1, std::move(line));
        return m_lines.size() - 2;
    }
    // The last line has no line end yet: end it, then add the new line with its own.
    if (m_crlf)
        m_lines.back() += '\r';
    m_lines.push_back(std::move(line));
    m_lines.emplace_back();
    return m_lines.size() - 2;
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
    const bool hasText = !m_sections.empty() ||
                         std::any_of(m_lines.begin(), m_lines.end(), [](const std::string& line) {
                             return !detail::trimBlanks(line).empty();
                         });
    if (hasText) {
        // A blank line between sections, unless the file already ends with one.
        const bool endsBlank = m_lines.back().empty() && m_lines.size() >= 2 &&
                               detail::trimBlanks(m_lines[m_lines.size() - 2]).empty();
        if (!endsBlank)
            insertLine(m_lines.size(), "");
    }
    // Lines added at the end move no section; the blank line belongs to the last section and
    // is nothing the index keeps.
    indexLine(insertLine(m_lines.size(), "[" + oneLine(section) + "]"));
    indexLine(insertLine(m_lines.size(), oneLine(key) + "=" + oneLine(value)));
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
        // A value can turn a line like "[a=" into a section header ("[a=b]"); then the
        // sections are no longer where the index says.
        if (detail::parseLine(text).kind != LineKind::Key)
            rebuildIndex();
        return;
    }
    // A new key goes after the section's last key, before blank lines and comments that
    // introduce the next section.
    const size_t after = range->header + m_sections[range->position].lastEntry;
    const size_t index = insertLine(after + 1, oneLine(trimmedKey) + "=" + oneLine(value));
    shiftSectionsAfter(range->position, 1);
    // A key name can make a line of another kind ("[x]" is a section header, ";x" a comment).
    if (detail::parseLine(m_lines[index]).kind == LineKind::Section)
        rebuildIndex();
    else
        indexLine(index);
}

// Deleting is rare (a profile or a lock flag at a time): the index is simply made anew.
void IniDocument::deleteKey(std::string_view section, std::string_view key) {
    const std::optional<SectionRange> range = findSection(section);
    if (!range)
        return;
    if (const std::optional<size_t> index = findKey(*range, key)) {
        eraseLines(*index, *index + 1);
        rebuildIndex();
    }
}

void IniDocument::deleteSection(std::string_view section) {
    if (const std::optional<SectionRange> range = findSection(section)) {
        eraseLines(range->header, range->end);
        rebuildIndex();
    }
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
