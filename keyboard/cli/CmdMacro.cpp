#include "common/keys/LanguageFolder.h"
#include "common/keys/MacVkAndText.h"
#include "common/keys/TextTables.h"
#include "common/macros/KbMacroEvents.h"
#include "common/macros/MacroCommandLine.h"
#include "common/macros/MacroLibrary.h"
#include "keyboard/app/KbProgramPaths.h"
#include "keyboard/cli/CliContext.h"
#include "platform/ini/IniFile.h"

namespace cli {

// The macro groups of the current language's macro folder, for scripts and tests. A refused
// operation prints the program's warning text and changes nothing (exit status 1).
int runMacro(CliContext& context, const std::vector<std::string>& args) {
    // The same folders the window uses: a language setting that is not plain digits never
    // names a folder outside the program folder.
    const kb::ProgramPaths paths = kb::ProgramPaths::read(context.programDir);
    const int language = paths.languageIndex;
    const std::filesystem::path languageFolder = paths.languageFolder;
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
