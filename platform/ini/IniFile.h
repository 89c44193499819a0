#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ini {

// Settings files are read and written key by key, the way the programs have always kept
// them: sections and keys are found without regard to ASCII case, the first match wins, a
// missing file, section or key reads as the caller's default (empty or 0), and the caller
// says how many characters it reads, so a longer value is cut. Texts are UTF-8 in memory;
// "characters" are counted in UTF-16 code units, as the settings files have always been
// measured. Files are read as UTF-16 (with BOM, little or big endian) or UTF-8 (with or
// without BOM) and written back in the encoding they had; a new file is written as UTF-8.
// Every write replaces the file atomically (temporary file beside it, fsync, rename), so a
// crash leaves the old file or the new one, never a part of either.

enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be };

struct WriteResult {
    bool ok = true;
    std::string error; // why the file could not be written, for the user
};

// One parsed INI file held in memory. Reads of many keys go through one document; a write
// changes only the line of its key (or adds it), every other line stays as it was.
class IniDocument {
  public:
    IniDocument() = default;

    // A missing file gives an empty document with exists() false. A file that exists but cannot
    // be read gives an empty document with exists() true and the reason in loadError().
    static IniDocument load(const std::filesystem::path& file);
    static IniDocument fromText(std::string_view utf8Text);
    // The bytes of a file as load() would read them: the encoding comes from the byte order mark.
    static IniDocument fromBytes(std::string_view fileBytes);

    bool exists() const { return m_exists; }
    Encoding encoding() const { return m_encoding; }
    // Why an existing file could not be read (empty when it was read or does not exist). A
    // document whose file could not be read refuses to save, so the file is never replaced by
    // a document that lacks its contents.
    const std::string& loadError() const { return m_loadError; }

    // The value of the first matching key of the first matching section, cut to maxChars
    // characters; defaultValue (also cut) when there is none. maxChars is the number of
    // characters kept: a reader that had a buffer of n characters (with its terminating zero)
    // passes n - 1.
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue, size_t maxChars) const;
    // The value read as text (maxChars as above) and converted like the C library's
    // string-to-integer rule: leading blanks, an optional sign, decimal digits up to the first
    // other character; empty, missing or non-numeric reads as 0.
    long readInt(std::string_view section, std::string_view key, size_t maxChars) const;
    std::optional<std::string> find(std::string_view section, std::string_view key) const;

    // Sets the key's value (adds the section and key at the end where missing). A line break
    // in a section name, key or value becomes a blank: a value can never add lines of its own.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    // Removes the first matching key, or the whole first matching section.
    void deleteKey(std::string_view section, std::string_view key);
    void deleteSection(std::string_view section);

    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(std::string_view section) const;
    bool hasSection(std::string_view section) const;

    std::string text() const;  // the whole file as UTF-8, line ends as stored
    std::string bytes() const; // the whole file as saved, in encoding()
    WriteResult save(const std::filesystem::path& file) const; // atomic, in encoding()

  private:
    // Section and key names match without regard to ASCII case. The index keeps each name as
    // first written and hashes and compares it case-blind, so a lookup makes no lower-case copy.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const;
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(std::string_view left, std::string_view right) const;
    };
    using NameIndex = std::unordered_map<std::string, size_t, NameHash, NameEqual>;

    // Where each section and the first line of each of its keys is, so that a lookup costs a
    // hash and a write touches only what it changes. Line positions of keys count from their
    // section's header, so a line added to one section moves only the headers after it.
    struct SectionIndex {
        size_t header = 0;    // index of the "[name]" line
        size_t lastEntry = 0; // offset from the header of the last key or other text, 0 if none
        NameIndex keys;               // name -> offset of its first line
        std::vector<size_t> keyOrder;                 // offsets of each distinct key, in order
    };
    struct SectionRange {
        size_t position = 0; // in m_sections
        size_t header = 0;   // index of the "[name]" line
        size_t end = 0;      // index of the next section's line, or the end of the file
    };
    std::optional<SectionRange> findSection(std::string_view section) const;
    // The value of the first matching key as the file holds it (a view into its line).
    std::optional<std::string_view> storedValue(std::string_view section, std::string_view key) const;
    std::optional<size_t> findKey(const SectionRange& range, std::string_view key) const;
    // Adds a line and returns where it landed.
    size_t insertLine(size_t index, std::string line);
    void eraseLines(size_t first, size_t last);
    void appendSection(std::string_view section, std::string_view key, std::string_view value);
    void rebuildIndex();
    void indexLine(size_t index);
    void shiftSectionsAfter(size_t position, std::ptrdiff_t lines);

    // The text split at '\n'; a line keeps the '\r' of a CRLF line end. The last entry is what
    // follows the last '\n': empty when the file ends with a line end.
    std::vector<std::string> m_lines;
    Encoding m_encoding = Encoding::Utf8;
    bool m_exists = false;
    bool m_crlf = false; // new lines end in CRLF, as the file's first line does
    std::string m_loadError;
    std::vector<SectionIndex> m_sections;                 // in file order
    NameIndex m_firstSection;                 // name -> position of its first section
};

// One-call forms: each reads (and for writes rewrites) the whole file, like the private-profile
// calls did. Prefer an IniDocument for many keys of one file.
std::string readString(const std::filesystem::path& file, std::string_view section,
                       std::string_view key, std::string_view defaultValue, size_t maxChars);
long readInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
             size_t maxChars);
WriteResult writeString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value);

// Plain decimal conversion as the settings have always been read (see readInt). The settings
// hold 32-bit numbers: a value outside that range gives the nearest end of it.
long toInt(std::string_view text);

// UTF-8 and UTF-16 conversions used by the INI code and by readers of other text files.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);
// Why a text cannot be stored as a value and read back unchanged; empty when it can. The
// reader trims blanks at both ends and takes off surrounding double quotes, a value is one
// line, and texts are UTF-8: a name that breaks one of these would come back as another name.
std::string storedValueProblem(std::string_view text);
// Cuts a UTF-8 text to at most maxChars UTF-16 code units, never inside a character.
std::string cutToChars(std::string_view text, size_t maxChars);

} // namespace ini
