#pragma once

#include "common/keys/TextTables.h"
#include "keyboard/app/KbKeyAssignment.h"
#include "keyboard/app/KbKeyNames.h"
#include "keyboard/app/KbLighting.h"
#include "keyboard/app/KbProgramPaths.h"
#include "keyboard/app/KbProfileStore.h"
#include "keyboard/app/KbSettings.h"
#include "keyboard/app/KbWarning.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kb {

// The keyboard program's settings side, assembled for one program folder: paths, language
// texts, key labels, the layout file, the current profile and the derived key state. The
// main window and the command-line tool both start from it.
class KbAppModel {
public:
    explicit KbAppModel(std::filesystem::path programFolder);
    KbAppModel(const KbAppModel&) = delete;
    KbAppModel& operator=(const KbAppModel&) = delete;

    // Reads everything the start-up reads (no device traffic), the three steps below in
    // order. A warning means the settings file names no valid current profile or count.
    KbWarning startUp();

    // The window runs the same steps with the keyboard search between them:
    // the language folder and its texts,
    void loadLanguage();
    // the start-up keys and the current profile (the key-map mode always starts at 1); the
    // warning is kept until the window has looked for the keyboard,
    KbWarning loadCurrentProfile();
    // and, once the profile keys are valid, the layout file and the derived key state.
    void loadKeyState();

    // The names of the macros of every group (macro folder of the language), so that keys
    // holding a macro slot code show the macro's name. Run at start-up and after a language
    // switch.
    void loadMacroNames();
    // The name of a key function as the user sees it: macro slot codes by their macro's name.
    std::string functionName(int code) const { return m_names.codeName(code, &m_settings.macroSlots); }

    // The Fn-function list of the language (FnSel of skin_main.ini, 26 entries).
    std::vector<std::string> fnSelList() const;

    // The language switch: writes VER_SEL (5 or 1 from the window's buttons) and reads the
    // language folder, its texts, the key labels and the macro names again.
    KbWarning switchLanguage(int verSel);

    // Drops the unsaved edits of the current profile: reads it again from config.ini and
    // derives the changed-key flags anew.
    void reloadCurrentProfile();

    // The labels of the keyboard picture's keys: the captions (field 5) of BUTTONPOS
    // 0-159 of KB.ini, each the name of the key's factory function.
    static std::vector<std::string> loadKeyLabels(const std::filesystem::path& kbIni);

    KbSettings& settings() { return m_settings; }
    const KbSettings& settings() const { return m_settings; }
    KbKeyNames& names() { return m_names; }
    const KbKeyNames& names() const { return m_names; }
    KbKeyAssignment& keys() { return m_keys; }
    const KbKeyAssignment& keys() const { return m_keys; }
    KbLighting& lighting() { return m_lighting; }
    KbProfileStore& store() { return m_store; }
    const KbProfileStore& store() const { return m_store; }
    const keys::TextTables& texts() const { return m_texts; }
    std::vector<std::string> tipTexts() const;
    std::vector<std::string> uniqueNames() const;
    std::string warningText(const KbWarning& warning) const;

    const ProgramPaths& paths() const { return m_paths; }
    const std::filesystem::path& programFolder() const { return m_paths.programFolder; }
    const std::filesystem::path& skinRoot() const { return m_paths.skinFolder; }
    const std::filesystem::path& languageFolder() const { return m_paths.languageFolder; }
    const std::filesystem::path& macroFolder() const { return m_paths.macroFolder; }
    int languageIndex() const { return m_paths.languageIndex; }

private:
    ProgramPaths m_paths;
    keys::TextTables m_texts;
    KbSettings m_settings;
    KbKeyNames m_names;
    KbKeyAssignment m_keys;
    KbLighting m_lighting;
    KbProfileStore m_store;
};

} // namespace kb
