/*
 * Pins down how IniDocument reads one fixed text. Section and key names match ignoring case and
 * surrounding blanks, and the first match wins. Enclosing quotes are stripped, and values are cut
 * to a width counted in UTF-16 units without splitting a surrogate pair. Integers are parsed with
 * clamping. Further tests check that malformed UTF-8 reads back as replacement characters, that a
 * short read keeps what cutting the whole value keeps, and that the UTF-8 and UTF-16 helpers
 * convert both ways.
 */
#include "platform/ini/IniFile.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// "ä" is one UTF-16 unit in two bytes, "€" one unit in three bytes, "𝄞" two units in four.
constexpr std::string_view kSettings = "; comment=not a key\n"
                                       "outside=before any section\n"
                                       "[Init]\n"
                                       "CurConfig=3\n"
                                       "curconfig=9\n"
                                       "  Spaced Key  =   padded value   \n"
                                       "Quoted=\"  inner blanks kept  \"\n"
                                       "HalfQuoted=\"open\n"
                                       "Inner=a \"b\" c\n"
                                       "Empty=\n"
                                       "Line without equals sign\n"
                                       "Equals=a=b\n"
                                       "Number= -42xyz\n"
                                       "Long=1234567\n"
                                       "Big=99999999999\n"
                                       "Wide=\xC3\xA4\xE2\x82\xAC\xF0\x9D\x84\x9Ex\n"
                                       "[init]\n"
                                       "Second=only in the second Init section\n"
                                       "[ Spaced Section ]  trailing text\n"
                                       "k=v\n"
                                       "[Other]\n"
                                       "CurConfig=7";

// One readString call: its arguments and the exact string it must return; name labels a failure.
struct ReadCase {
    const char* name;
    std::string_view section;
    std::string_view key;
    std::string_view defaultValue;
    size_t maxChars;
    std::string_view expected;
};

// A second header with the same name is not merged into the first, so Second stays unreachable.
// Keys before any header and comment lines cannot be found even with an empty section name. A
// default is cut to the width like a found value.
constexpr ReadCase kReadCases[] = {
    {"plain", "Init", "CurConfig", "d", 99, "3"},
    {"section and key ignore case", "INIT", "CURCONFIG", "d", 99, "3"},
    {"first of two keys wins", "Init", "curconfig", "d", 99, "3"},
    {"key of a later section", "Other", "CurConfig", "d", 99, "7"},
    {"only the first matching section counts", "Init", "Second", "d", 99, "d"},
    {"missing key gives default", "Init", "Missing", "fallback", 99, "fallback"},
    {"missing section gives default", "Nowhere", "CurConfig", "", 99, ""},
    {"default is cut too", "Init", "Missing", "abcdef", 3, "abc"},
    {"blanks around key and value", "Init", "Spaced Key", "d", 99, "padded value"},
    {"blanks around the requested names", " Init ", " Spaced Key ", "d", 99, "padded value"},
    {"enclosing quotes removed", "Init", "Quoted", "d", 99, "  inner blanks kept  "},
    {"a single quote stays", "Init", "HalfQuoted", "d", 99, "\"open"},
    {"inner quotes stay", "Init", "Inner", "d", 99, "a \"b\" c"},
    {"empty value is not the default", "Init", "Empty", "d", 99, ""},
    {"line without '=' is no key", "Init", "Line without equals sign", "d", 99, "d"},
    {"value after the first '='", "Init", "Equals", "d", 99, "a=b"},
    {"comment is no key", "", "; comment", "d", 99, "d"},
    {"key outside any section", "", "outside", "d", 99, "d"},
    {"blanks inside brackets", "spaced section", "k", "d", 99, "v"},
    {"last line without line end", "Other", "CurConfig", "d", 99, "7"},
    {"width cuts the value", "Init", "Long", "d", 4, "1234"},
    {"width zero reads nothing", "Init", "CurConfig", "d", 0, ""},
    {"width 1: two-byte character", "Init", "Wide", "d", 1, "\xC3\xA4"},
    {"width 2: three-byte character", "Init", "Wide", "d", 2, "\xC3\xA4\xE2\x82\xAC"},
    {"width 3: no half of a surrogate pair", "Init", "Wide", "d", 3, "\xC3\xA4\xE2\x82\xAC"},
    {"width 4: the pair fits", "Init", "Wide", "d", 4, "\xC3\xA4\xE2\x82\xAC\xF0\x9D\x84\x9E"},
    {"width 5: all", "Init", "Wide", "d", 5, "\xC3\xA4\xE2\x82\xAC\xF0\x9D\x84\x9Ex"},
};

TEST(IniRead, LookupTable) {
    const ini::IniDocument document = ini::IniDocument::fromText(kSettings);
    for (const ReadCase& c : kReadCases) {
        EXPECT_EQ(document.readString(c.section, c.key, c.defaultValue, c.maxChars), c.expected)
            << c.name;
    }
}

TEST(IniRead, NumbersAndNames) {
    const ini::IniDocument document = ini::IniDocument::fromText(kSettings);
    // Leading blanks and the sign are read, and reading stops at the first non-digit, so " -42xyz"
    // gives -42. The third argument is a width, so for Long only "1234" is parsed.
    EXPECT_EQ(document.readInt("Init", "Number", 9), -42);
    EXPECT_EQ(document.readInt("Init", "Long", 4), 1234); // only the first four characters count
    // 99999999999 exceeds the 32-bit range and is clamped to its maximum.
    EXPECT_EQ(document.readInt("Init", "Big", 99), INT32_MAX);
    EXPECT_EQ(document.readInt("Init", "Missing", 9), 0);
    // find yields an empty string for a present but empty value and nullopt only when the key is
    // absent.
    EXPECT_EQ(document.find("Init", "Empty"), std::optional<std::string>(""));
    EXPECT_EQ(document.find("Init", "Missing"), std::nullopt);

    // Each section appears once, in the spelling of its first header and without surrounding
    // blanks; the later [init] adds no name.
    EXPECT_EQ(document.sectionNames(),
              (std::vector<std::string>{"Init", "Spaced Section", "Other"}));
    // Only the first Init section contributes, the repeated curconfig is listed once under its
    // first spelling, and the line without '=' is no key.
    EXPECT_EQ(document.keyNames("init"),
              (std::vector<std::string>{"CurConfig", "Spaced Key", "Quoted", "HalfQuoted", "Inner",
                                        "Empty", "Equals", "Number", "Long", "Big", "Wide"}));
    EXPECT_TRUE(document.hasSection("OTHER"));
    EXPECT_FALSE(document.hasSection("Missing"));
}

TEST(IniRead, ToInt) {
    struct Case {
        std::string_view text;
        long expected;
    };
    // Optional leading blanks and one sign come first, then decimal digits up to the first other
    // character. No digits gives 0, so "- 5", "--1" and "abc" give 0 and "0x10" stops at 'x'.
    // Results are clamped to the 32-bit range, so 2147483648 gives 2147483647.
    constexpr Case cases[] = {
        {"", 0},
        {"   ", 0},
        {"12", 12},
        {"  \t12", 12},
        {"+7", 7},
        {"-0", 0},
        {"007", 7},
        {"12abc", 12},
        {"abc", 0},
        {"- 5", 0},
        {"0x10", 0},
        {"1 2", 1},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", -2147483648L},
        {"-99999999999999999999999", -2147483648L},
        {"99999999999999999999999", 2147483647},
        {"--1", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini::toInt(c.text), c.expected) << '"' << c.text << '"';
}

TEST(IniRead, MalformedTextComesBackWellFormed) {
    // A file in another code page: the stray byte reads as U+FFFD, and the width still counts
    // it as one character.
    const ini::IniDocument document = ini::IniDocument::fromText("[A]\nname=caf\xE9!\n");
    EXPECT_EQ(document.readString("A", "name", "", 99), "caf\xEF\xBF\xBD!");
    // At width 4, "caf" fills three units and the replacement character fills the fourth, though
    // it takes three bytes in UTF-8.
    EXPECT_EQ(document.readString("A", "name", "", 4), "caf\xEF\xBF\xBD");
}

// A read for a short field converts only what it keeps; it must keep exactly what cutting the
// whole well-formed value keeps, at every width, whatever the bytes around the cut are.
TEST(IniRead, ShortReadsKeepWhatCuttingTheWholeValueKeeps) {
    const char* const values[] = {
        "plain ascii text",
        "caf\xE9 au lait",                       // a stray byte
        "\xC3\xA4\xE2\x82\xAC\xF0\x9D\x84\x9E!", // two, three and four bytes
        "a\xED\xA0\x80z",                        // a single surrogate, generalised form
        "\xF0\x9D\x84",                          // a four-byte character cut short
        "\xC0\xAF\xFF\xFE",                      // overlong form and bytes that never start one
        "x\xF0\x9D\x84\x9E\xF0\x9D\x84\x9Ey",    // two characters of two units each
    };
    for (const char* value : values) {
        const ini::IniDocument document = ini::IniDocument::fromText(std::string("[A]\nk=") + value + "\n");
        const std::string whole = *document.find("A", "k");
        // Widths up to 20 exceed every value's length, so reads of the whole value are compared as
        // well.
        for (size_t width = 0; width <= 20; ++width)
            EXPECT_EQ(document.readString("A", "k", "", width), ini::cutToChars(whole, width))
                << '"' << value << "\" at width " << width;
    }
}

TEST(IniRead, Utf16Conversions) {
    struct Case {
        const char* name;
        std::u16string utf16;
        std::string utf8;
    };
    const Case cases[] = {
        {"ascii", u"abc", "abc"},
        {"two and three bytes", u"\u00E4\u20AC", "\xC3\xA4\xE2\x82\xAC"},
        {"surrogate pair", u"\U0001D11E", "\xF0\x9D\x84\x9E"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini::utf16ToUtf8(c.utf16), c.utf8) << c.name;
        EXPECT_EQ(ini::utf8ToUtf16(c.utf8), c.utf16) << c.name;
    }
    // A high surrogate followed by a non-surrogate becomes one replacement character, and the
    // following unit is kept.
    EXPECT_EQ(ini::utf16ToUtf8(std::u16string(1, u'\xD800') + u"a"), "\xEF\xBF\xBD"
                                                                     "a");
    EXPECT_EQ(ini::utf8ToUtf16("a\xFF"), u"a\uFFFD");
    // The overlong two-byte form yields one replacement character per byte, two in all.
    EXPECT_EQ(ini::utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD"); // overlong form
    // cutToChars counts UTF-16 units: after "ab" one unit is left, too few for a four-byte
    // character, which needs two, so it is dropped. A stray byte counts as one unit and is kept as
    // the raw byte, not replaced.
    EXPECT_EQ(ini::cutToChars("ab\xF0\x9D\x84\x9E", 3), "ab");
    EXPECT_EQ(ini::cutToChars("ab\xFF"
                              "c",
                              3),
              "ab\xFF");
}

} // namespace
