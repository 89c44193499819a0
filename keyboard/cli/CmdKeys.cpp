#include "common/keys/LanguageFolder.h"
#include "common/keys/MacVkAndText.h"
#include "common/keys/TextTables.h"
#include "keyboard/app/KbProgramPaths.h"
#include "keyboard/cli/CliContext.h"
#include "platform/ini/IniFile.h"

#include <cstdio>

namespace cli {
namespace {

// The language the keyboard program starts in: VER_SEL of section Init, as its text (the skin
// folder is named by the text as written) and its number (missing reads 0).
std::string configuredLanguageText(const CliContext& context) {
    return ini::readString(context.programDir / "config" / "config.ini", "Init", "VER_SEL", "", 4);
}

// The mouse-button names of the language's text file (interface labels 74, 75, 76).
keys::TextTables languageTexts(const CliContext& context, const std::string& languageText,
                               int language) {
    // The window's folder rule: only a plain number names a folder below the program folder.
    (void)language;
    return keys::TextTables::loadKeyboard(kb::ProgramPaths::build(context.programDir, languageText).languageFolder);
}

std::string hexByte(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value & 0xFFu);
    return text;
}

} // namespace

// One line per device key code 0-255: code, virtual key, device code of the code read as a
// virtual key, and the key's name, all for the keyboard program in the chosen language.
int runKeys(CliContext& context, const std::vector<std::string>& args) {
    long language = 0;
    std::string languageText;
    if (args.empty()) {
        languageText = configuredLanguageText(context);
        language = ini::toInt(languageText);
    } else if (args.size() != 2 || args[0] != "--lang" || !parseNumber(args[1], language)) {
        *context.err << "usage: tesselctl keys [--lang N]\n";
        return 2;
    } else {
        languageText = std::to_string(language);
    }
    const keys::TextTables texts = languageTexts(context, languageText, static_cast<int>(language));
    using keys::TextList;
    const keys::MacVkAndText tables(keys::CallerKind::Keyboard, static_cast<int>(language));
    for (unsigned code = 0; code < 256; ++code) {
        const auto byte = static_cast<uint8_t>(code);
        *context.out << hexByte(code) << '\t' << hexByte(tables.UsageToVk(byte)) << '\t'
                     << hexByte(tables.VkToUsage(byte)) << '\t'
                     << tables.KeyName(byte, texts.text(TextList::UniqueName, 74),
                                                  texts.text(TextList::UniqueName, 75),
                                                  texts.text(TextList::UniqueName, 76)) << '\n';
    }
    return 0;
}

} // namespace cli
