#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ini::reference {

// The settings document as it was first written: every lookup scans the lines from the top
// and parses each one again. It is slow on big files but plainly right, so the indexed
// document is checked against it and measured against it.
class LineScanDocument {
  public:
    static LineScanDocument fromText(std::string_view utf8Text);

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue, size_t maxChars) const;
    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void deleteKey(std::string_view section, std::string_view key);
    void deleteSection(std::string_view section);
    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(std::string_view section) const;
    bool hasSection(std::string_view section) const;
    std::string text() const;

  private:
    struct SectionRange {
        size_t header = 0;
        size_t end = 0;
    };
    std::optional<SectionRange> findSection(std::string_view section) const;
    std::optional<size_t> findKey(const SectionRange& range, std::string_view key) const;
    void insertLine(size_t index, std::string line);
    void eraseLines(size_t first, size_t last);
    void appendSection(std::string_view section, std::string_view key, std::string_view value);

    std::vector<std::string> m_lines;
    bool m_crlf = false;
};

} // namespace ini::reference
