#include "common/keys/LanguageFolder.h"
#include "common/keys/MacVkAndText.h"
#include "common/keys/TextTables.h"
#include "common/macros/KbMacroEvents.h"
#include "common/macros/MacroCommandLine.h"
#include "common/macros/MacroLibrary.h"
#include "keyboard/cli/CliContext.h"
#include "platform/ini/IniFile.h"

namespace cli {

// The macro groups of the current language's macro folder, for scripts and tests. A refused
// operation prints the program's warning text and changes nothing (exit status 1).
int runMacro(CliContext& context, const std::vector<std::string>& args) {
    const std::string languageText =
        ini::readString(context.programDir / "config" / "config.ini", "Init", "VER_SEL", "", 4);
    const int language = static_cast<int>(ini::toInt(languageText));
    const std::filesystem::path languageFolder =
        context.programDir / languageText / "skins" / keys::LanguageFolderName(language);
    const keys::TextTables texts = keys::TextTables::loadKeyboard(languageFolder);
    const keys::MacVkAndText keyTable(keys::CallerKind::Keyboard, language);
    macros::KbMacroLibrary library(languageFolder / "macro", languageFolder / "macroReset",
                                   keyTable);

    const macros::EventNaming naming{&keyTable, texts.text(keys::TextList::UniqueName, 74),
                                     texts.text(keys::TextList::UniqueName, 75),
                                     texts.text(keys::TextList::UniqueName, 76)};
    macros::MacroCommandLine<macros::KbGroupFormat>::Setup setup;
    setup.program = "tesselctl";
    setup.out = context.out;
    setup.err = context.err;
    setup.texts = [&texts](macros::TextList, int entry) {
        return texts.text(keys::TextList::TipText, entry);
    };
    setup.events = [&naming](const macros::KbMacro& macro) {
        std::vector<std::string> lines;
        for (const macros::ListLine& line : macros::listLines(macro, naming))
            lines.push_back(line.text);
        return lines;
    };
    return macros::MacroCommandLine<macros::KbGroupFormat>(library, std::move(setup)).run(args);
}

} // namespace cli
