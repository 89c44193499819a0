/*
 * A seeded Generator builds random INI text from fixed pools of names, values and other lines.
 * IniDocument and the reference LineScanDocument both parse that text, then get the same random
 * writes, key deletions and section deletions. After each step expectSameAnswers asks both
 * documents every query over the same pools. The trail string records the seed and each change, so
 * a failure message is enough to replay it. The test stops at the first failing step.
 */
#include "platform/ini/IniFile.h"
#include "tests/platform/ini/reference/LineScanDocument.h"

#include <array>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

// The indexed document must answer and write exactly as the line-scanning one did, byte for
// byte, on any file and after any sequence of changes. Random files are built from the pieces
// that make lookups hard: names differing only in case, repeated sections and keys, blanks
// around names, quotes, brackets and '=' inside names and values, comments, stray text, CRLF
// and LF, with and without a last line end.

namespace {

using ini::IniDocument;
using ini::reference::LineScanDocument;

// The same pools feed both the generated lines and the queries, so queries hit names that appear
// in the text as well as near misses that differ in case or blanks.
constexpr std::array<std::string_view, 12> kSections = {
    "a", "A", "Config1", "config1", " b ", "Init", "x]y", "", ";c", "[d", "Ü", "new"};
constexpr std::array<std::string_view, 14> kKeys = {
    "k", "K", "key1", "Key1", " k ", "", "name", "[z", "[z]", ";c", "a=b", "x\ny", "ß", "Name"};
constexpr std::array<std::string_view, 12> kValues = {
    "", "v", "\"q\"", " x ", "y]", "[", "=", "é", "\"", "two\nlines", "1\r", "  \"a b\"  "};
constexpr std::array<std::string_view, 6> kOtherLines = {
    "", "   ", "; comment", "stray text", "[unclosed", "\t"};

class Generator {
  public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    // The distribution's bounds are inclusive, hence N - 1; each pool entry is equally likely.
    template <size_t N> std::string_view pick(const std::array<std::string_view, N>& pool) {
        return pool[std::uniform_int_distribution<size_t>(0, N - 1)(m_random)];
    }
    int below(int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(m_random); }

    std::string line() {
        // A header comes one time in four, a key line two in four and another line one in four.
        // One header in five gets text after its closing bracket.
        switch (below(4)) {
        case 0: {
            std::string header = "[" + std::string(pick(kSections)) + "]";
            return below(5) == 0 ? header + " trailing" : header;
        }
        case 1:
        case 2: {
            std::string key(pick(kKeys));
            // Newlines become blanks here because a newline would split the generated line in two.
            // The pools keep them, so writeString in the change loop still receives keys and
            // values that contain newlines.
            std::replace(key.begin(), key.end(), '\n', ' ');
            std::string value(pick(kValues));
            std::replace(value.begin(), value.end(), '\n', ' ');
            return key + (below(3) == 0 ? " = " : "=") + value;
        }
        default:
            return std::string(pick(kOtherLines));
        }
    }

    std::string file() {
        // One line end is chosen per file and used for all of its 0 to 39 lines; half the files
        // also end with it.
        const std::string end = below(2) == 0 ? "\r\n" : "\n";
        std::string text;
        const int lines = below(40);
        for (int index = 0; index < lines; ++index) {
            if (index > 0)
                text += end;
            text += line();
        }
        if (below(2) == 0)
            text += end;
        return text;
    }

  private:
    std::mt19937 m_random;
};

std::string joined(const std::vector<std::string>& names) {
    std::ostringstream out;
    for (const std::string& name : names)
        out << '<' << name << '>';
    return out.str();
}

// Every question a reader can ask, asked of both documents.
void expectSameAnswers(const IniDocument& indexed, const LineScanDocument& scanned,
                       const std::string& trail) {
    // If the texts differ, the later checks would only echo the same mismatch. ASSERT returns from
    // this helper alone, so callers check HasFailure.
    ASSERT_EQ(indexed.text(), scanned.text()) << trail;
    EXPECT_EQ(joined(indexed.sectionNames()), joined(scanned.sectionNames())) << trail;
    for (const std::string_view section : kSections) {
        EXPECT_EQ(indexed.hasSection(section), scanned.hasSection(section)) << trail << section;
        EXPECT_EQ(joined(indexed.keyNames(section)), joined(scanned.keyNames(section)))
            << trail << "keys of [" << section << "]";
        for (const std::string_view key : kKeys) {
            // find returns an optional, so a key with an empty value is told apart from a missing
            // key.
            EXPECT_EQ(indexed.find(section, key), scanned.find(section, key))
                << trail << "[" << section << "] " << key;
            // Width 3 also compares how each document cuts longer values.
            EXPECT_EQ(indexed.readString(section, key, "dflt", 3),
                      scanned.readString(section, key, "dflt", 3))
                << trail << "[" << section << "] " << key;
        }
    }
}

TEST(IniIndexProperty, AnswersAndWritesLikeTheLineScanningDocument) {
    constexpr unsigned kFiles = 600;
    constexpr int kChangesPerFile = 25;
    for (unsigned seed = 1; seed <= kFiles; ++seed) {
        Generator generate(seed);
        const std::string text = generate.file();
        IniDocument indexed = IniDocument::fromText(text);
        LineScanDocument scanned = LineScanDocument::fromText(text);
        std::string trail = "seed " + std::to_string(seed) + ":";
        expectSameAnswers(indexed, scanned, trail);
        // Returns at the first failure, so the output holds one trail rather than failures from
        // every later seed and change.
        if (::testing::Test::HasFailure())
            return;
        for (int change = 0; change < kChangesPerFile; ++change) {
            const std::string section(generate.pick(kSections));
            const std::string key(generate.pick(kKeys));
            // Values 0 to 6 write a key (7 in 10), 7 and 8 delete a key (2 in 10), and 9 deletes a
            // whole section (1 in 10).
            const int kind = generate.below(10);
            if (kind < 7) {
                const std::string value(generate.pick(kValues));
                indexed.writeString(section, key, value);
                scanned.writeString(section, key, value);
                trail += " write[" + section + "]" + key + "=" + value + ";";
            } else if (kind < 9) {
                indexed.deleteKey(section, key);
                scanned.deleteKey(section, key);
                trail += " delete[" + section + "]" + key + ";";
            } else {
                indexed.deleteSection(section);
                scanned.deleteSection(section);
                trail += " delete[" + section + "];";
            }
            expectSameAnswers(indexed, scanned, trail);
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// A profile is written key by key into a new section; many sections follow one another.
TEST(IniIndexProperty, LongRunsOfNewKeysAndSections) {
    // Twelve sections of 60 keys give 720 writes. In addition, key numbers 0, 17, 34 and 51 each
    // write into Init, four per section and 48 in all, and each of those lands in a section that
    // is no longer the last.
    IniDocument indexed = IniDocument::fromText("[Init]\r\nConfgCnt=1\r\n");
    LineScanDocument scanned = LineScanDocument::fromText("[Init]\r\nConfgCnt=1\r\n");
    for (int section = 0; section < 12; ++section) {
        for (int key = 0; key < 60; ++key) {
            const std::string name = "Config" + std::to_string(section);
            const std::string keyName = "Key" + std::to_string(key);
            indexed.writeString(name, keyName, std::to_string(key * section));
            scanned.writeString(name, keyName, std::to_string(key * section));
            // Go back to an earlier section now and then, so keys land in the middle.
            if (key % 17 == 0) {
                indexed.writeString("Init", "Extra" + keyName, name);
                scanned.writeString("Init", "Extra" + keyName, name);
            }
        }
    }
    EXPECT_EQ(indexed.text(), scanned.text());
    // Both lookups use a different case from the one written, so case folding is compared on the
    // grown document.
    EXPECT_EQ(joined(indexed.keyNames("init")), joined(scanned.keyNames("init")));
    EXPECT_EQ(indexed.find("CONFIG7", "key59"), scanned.find("CONFIG7", "key59"));
}

} // namespace
