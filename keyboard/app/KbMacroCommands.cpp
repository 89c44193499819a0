/*
 * Builds a keyboard macro library for one program folder's language, and either runs the macro
 * subcommands on it or counts what it holds. runMacroCommands reads the program paths, loads the
 * keyboard texts and key table, and gives MacroCommandLine a setup of output streams, a text
 * lookup and an event lister; the run's result is the exit status. countMacros takes its folders
 * and language directly and only counts.
 */
#include "keyboard/app/KbMacroCommands.h"

#include "common/keys/MacVkAndText.h"
#include "common/keys/TextTables.h"
#include "common/macros/KbMacroEvents.h"
#include "common/macros/MacroCommandLine.h"
#include "common/macros/MacroLibrary.h"
#include "keyboard/app/KbProgramPaths.h"

namespace kb {

int runMacroCommands(const std::filesystem::path& programDir, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err) {
    // The same folders the window uses: a language setting that is not plain digits never
    // names a folder outside the program folder.
    const ProgramPaths paths = ProgramPaths::read(programDir);
    const std::filesystem::path& languageFolder = paths.languageFolder;
    const keys::TextTables texts = keys::TextTables::loadKeyboard(languageFolder);
    const keys::MacVkAndText keyTable(keys::CallerKind::Keyboard, paths.languageIndex);
    macros::KbMacroLibrary library(languageFolder / "macro", languageFolder / "macroReset", keyTable);

    const macros::EventNaming naming{&keyTable, texts.text(keys::TextList::UniqueName, 74),
                                     texts.text(keys::TextList::UniqueName, 75),
                                     texts.text(keys::TextList::UniqueName, 76)};
    macros::MacroCommandLine<macros::KbGroupFormat>::Setup setup;
    setup.program = "tesselctl";
    setup.out = &out;
    setup.err = &err;
    // The lookup ignores which list is asked for and always reads from the TipText list.
    setup.texts = [&texts](macros::TextList, int entry) { return texts.text(keys::TextList::TipText, entry); };
    // Flattens the lines listed for a macro to their text alone.
    setup.events = [&naming](const macros::KbMacro& macro) {
        std::vector<std::string> lines;
        for (const macros::ListLine& line : macros::listLines(macro, naming))
            lines.push_back(line.text);
        return lines;
    };
    // The lambdas hold texts and naming by reference, so they stay valid only until this function
    // returns; run finishes before then.
    return macros::MacroCommandLine<macros::KbGroupFormat>(library, std::move(setup)).run(args);
}

MacroBindingCheck countMacros(const std::filesystem::path& macroFolder, const std::filesystem::path& factoryFolder,
                              int languageIndex, long group) {
    const keys::MacVkAndText keyTable(keys::CallerKind::Keyboard, languageIndex);
    macros::KbMacroLibrary library(macroFolder, factoryFolder, keyTable);
    library.loadGroupList();
    library.loadMacroNames();
    MacroBindingCheck check;
    check.groups = library.groupCount();
    // The long group is range-checked before it is narrowed to int, so a value beyond int never
    // wraps into range; with 3 groups, group 3 or -1 leaves macros at 0.
    if (group >= 0 && group < check.groups)
        check.macros = static_cast<int>(library.macroNames(static_cast<int>(group)).size());
    return check;
}

} // namespace kb
