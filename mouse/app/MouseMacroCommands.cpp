/*
 * Builds the macro command line over the mouse macro library and runs it with the given arguments.
 * The language comes from VER_SEL in config.ini in the program folder. It picks the text folder
 * under skins, its text tables, the key table layout, and the macro and macroReset folders the
 * library reads. The command line gets its tip texts and a per-macro event listing through
 * callbacks set on its Setup, and the status of run is returned unchanged.
 */
#include "mouse/app/MouseMacroCommands.h"

#include "common/keys/LanguageFolder.h"
#include "common/keys/MacVkAndText.h"
#include "common/keys/TextTables.h"
#include "common/macros/MacroCommandLine.h"
#include "common/macros/MacroLibrary.h"
#include "common/macros/MouseMacroEvents.h"
#include "platform/ini/IniFile.h"

namespace mouse {

int runMacroCommands(const std::filesystem::path& programDir, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err) {
    const ini::IniDocument config = ini::IniDocument::load(programDir / "config.ini");
    const bool english = keys::mouseUsesEnglish(config.readInt("Init", "VER_SEL", 4));
    const std::filesystem::path textFolder = programDir / "skins" / keys::mouseTextFolderName(english);
    const keys::TextTables texts = keys::TextTables::loadMouse(textFolder, english);
    const keys::MacVkAndText keyTable(keys::CallerKind::Mouse, keys::mouseLayoutIndex(english));
    macros::MouseMacroLibrary library(textFolder / "macro", textFolder / "macroReset", keyTable);

    const macros::EventNaming naming{&keyTable, texts.text(keys::TextList::UniqueName, 37),
                                     texts.text(keys::TextList::UniqueName, 38),
                                     texts.text(keys::TextList::UniqueName, 39)};
    macros::MacroCommandLine<macros::MouseGroupFormat>::Setup setup;
    setup.program = "caliperctl";
    setup.out = &out;
    setup.err = &err;
    // The TextList argument the command line passes is ignored; every entry is looked up in the
    // TipName list.
    setup.texts = [&texts](macros::TextList, int entry) { return texts.text(keys::TextList::TipName, entry); };
    // Each macro is listed through listLines with the naming built above, and only each line's
    // text is kept.
    setup.events = [&naming](const macros::MouseMacro& macro) {
        std::vector<std::string> lines;
        for (const macros::ListLine& line : macros::listLines(macro, naming))
            lines.push_back(line.text);
        return lines;
    };
    return macros::MacroCommandLine<macros::MouseGroupFormat>(library, std::move(setup)).run(args);
}

} // namespace mouse
