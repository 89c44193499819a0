// macrogen: writes the macro folders that come with both programs into the program folders of
// the build. Usage: macrogen KEYBOARD_PROGRAM_FOLDER MOUSE_PROGRAM_FOLDER
//
// Each macro folder has a factory copy beside it (macroReset), from which the programs' reset
// command restores the user's folder. The factory copies and constMacro.dat are written anew
// at every build; a user's macro folder is only created when it does not exist yet, so a
// rebuild never throws away macros the user made.
#include "common/keys/LanguageFolder.h"
#include "common/macros/ConstMacroTable.h"
#include "common/macros/GroupListFile.h"
#include "common/macros/MacroFolder.h"
#include "tools/macrogen/MacroSetWriter.h"

#include <iostream>

namespace {

namespace fs = std::filesystem;
using macrogen::MacroSetWriter;

using FolderWriter = bool (*)(const fs::path&, const std::vector<macrogen::GroupSpec>&,
                              const keys::MacVkAndText&, std::string&);

// Writes macroReset afresh and gives the folder a macro folder from it when it has none.
bool writeMacroFolders(const fs::path& textFolder, const std::vector<macrogen::GroupSpec>& groups,
                       const keys::MacVkAndText& keys, FolderWriter write) {
    const fs::path reset = textFolder / "macroReset";
    const fs::path user = textFolder / "macro";
    std::string error;
    if (fs::exists(reset) && !macros::MacroFolder::removeTree(reset))
        error = "cannot clear " + reset.string();
    const bool needsUserFolder = !fs::exists(user / macros::GroupListFile::kFileName);
    if (error.empty() && write(reset, groups, keys, error) && needsUserFolder) {
        std::error_code created;
        fs::create_directories(user, created);
        if (created || !macros::MacroFolder::copyTree(reset, user))
            error = "cannot fill " + user.string();
    }
    if (!error.empty())
        std::cerr << "macrogen: " << error << "\n";
    return error.empty();
}

bool writeKeyboard(const fs::path& programFolder) {
    bool ok = true;
    for (int language = 0; language < keys::kLanguageCount; ++language) {
        const fs::path folder =
            programFolder / std::to_string(language) / "skins" / keys::LanguageFolderName(language);
        const keys::MacVkAndText layout(keys::CallerKind::Keyboard, language);
        ok = writeMacroFolders(folder, macrogen::keyboardGroups(keys::languageCode(language)),
                               layout, MacroSetWriter::writeKeyboardFolder) &&
             ok;
    }
    return ok;
}

bool writeMouse(const fs::path& programFolder) {
    bool ok = true;
    for (const bool english : {false, true}) {
        const fs::path folder = programFolder / "skins" / keys::mouseTextFolderName(english);
        const keys::MacVkAndText layout(keys::CallerKind::Mouse, keys::mouseLayoutIndex(english));
        ok = writeMacroFolders(folder, macrogen::mouseGroups(!english), layout,
                               MacroSetWriter::writeMouseFolder) &&
             ok;
    }
    const keys::MacVkAndText chinese(keys::CallerKind::Mouse, keys::mouseLayoutIndex(false));
    const keys::MacVkAndText english(keys::CallerKind::Mouse, keys::mouseLayoutIndex(true));
    std::string error;
    if (!MacroSetWriter::writeConstantMacros(programFolder / macros::ConstMacroTable::kFileName,
                                             macrogen::constantMacros(), {&english, &chinese},
                                             error)) {
        std::cerr << "macrogen: " << error << "\n";
        ok = false;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: macrogen KEYBOARD_PROGRAM_FOLDER MOUSE_PROGRAM_FOLDER\n";
        return 2;
    }
    const bool keyboard = writeKeyboard(argv[1]);
    const bool mouse = writeMouse(argv[2]);
    return keyboard && mouse ? 0 : 1;
}
