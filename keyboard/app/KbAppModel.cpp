/*
 * Assembles the keyboard settings model for one program folder and runs its load chain. The chain
 * clears stale temporaries, reads the language paths and texts, loads the current profile, then
 * reads the layout file and derives key labels, factory map, changed flags and macro names. The
 * key assignment, lighting and store are constructed with the settings (and names) members
 * declared before them. Language switches and profile reloads rerun parts of this chain.
 */
#include "keyboard/app/KbAppModel.h"

#include "common/keys/LanguageFolder.h"
#include "common/keys/MacVkAndText.h"
#include "common/macros/MacroLibrary.h"
#include "common/keys/TextRecord.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/SafeFiles.h"

namespace kb {

namespace {
// Width passed to readString for each BUTTONPOS value, equal to the 259 of the keyboard reader
// variants.
constexpr size_t kRecordWidth = 259;
} // namespace

KbAppModel::KbAppModel(std::filesystem::path programFolder)
    : m_paths(ProgramPaths::build(programFolder, {})),
      m_keys(m_settings, m_names),
      m_lighting(m_settings),
      m_store(m_settings, m_keys, m_lighting, programFolder / "config") {}

std::vector<std::string> KbAppModel::loadKeyLabels(const std::filesystem::path& kbIni) {
    const ini::IniDocument document = ini::IniDocument::load(kbIni);
    // One label per key index, so the result always has kKeyCount entries in index order.
    std::vector<std::string> labels(kKeyCount);
    for (int i = 0; i < kKeyCount; ++i) {
        const std::string value = document.readString("BUTTONPOS", std::to_string(i), "", kRecordWidth);
        // Field 0 is a free label for whoever edits the file; the caption (field 5) names
        // the key's factory function, which is how a key finds its matrix position.
        labels[i] = keys::splitRecord(value).fields[5];
    }
    return labels;
}

std::vector<std::string> KbAppModel::tipTexts() const {
    std::vector<std::string> list;
    for (int i = 0; i < m_texts.size(keys::TextList::TipText); ++i)
        list.push_back(m_texts.text(keys::TextList::TipText, i));
    return list;
}

std::vector<std::string> KbAppModel::uniqueNames() const {
    std::vector<std::string> list;
    for (int i = 0; i < m_texts.size(keys::TextList::UniqueName); ++i)
        list.push_back(m_texts.text(keys::TextList::UniqueName, i));
    return list;
}

std::string KbAppModel::warningText(const KbWarning& warning) const {
    std::string text = warning.resolve(tipTexts(), uniqueNames());
    // Only tip-text warnings get this fallback. For example, entry 25 with no text gives "(message
    // 25)"; other warnings may come back empty.
    if (text.empty() && warning.list == KbWarning::List::TipText)
        text = "(message " + std::to_string(warning.entry) + ")";
    return text;
}

KbWarning KbAppModel::startUp() {
    // Temporary files a killed program left beside config.ini go first.
    ini::removeStaleTemporaries(m_paths.programFolder / "config");
    loadLanguage();
    // A profile warning ends start-up early: loadKeyState does not run, and the caller receives
    // the warning.
    if (KbWarning warning = loadCurrentProfile())
        return warning;
    loadKeyState();
    return {};
}

void KbAppModel::loadLanguage() {
    // The paths are read afresh from the program folder before the texts, since the texts come
    // from the language folder those paths name.
    m_paths = ProgramPaths::read(m_paths.programFolder);
    m_texts = keys::TextTables::loadKeyboard(m_paths.languageFolder);
    std::vector<std::string> keyFunctions;
    for (int i = 0; i < m_texts.size(keys::TextList::KeyFunction); ++i)
        keyFunctions.push_back(m_texts.text(keys::TextList::KeyFunction, i));
    // The names are rebuilt from the newly loaded texts, so m_texts must be replaced first.
    m_names = KbKeyNames(std::move(keyFunctions), uniqueNames());
}

KbWarning KbAppModel::loadCurrentProfile() {
    const KbWarning warning = m_store.loadInit();
    // The profile is read only when loadInit gives no warning, but keysMode is set to 1 either
    // way.
    if (!warning)
        m_store.loadProfile(m_store.configFile(), m_store.currentProfile(), ProfileSections::Numbered);
    m_settings.keysMode = 1;
    return warning;
}

void KbAppModel::loadMacroNames() {
    const keys::MacVkAndText keyTable(keys::CallerKind::Keyboard, m_paths.languageIndex);
    macros::KbMacroLibrary library(m_paths.macroFolder, m_paths.factoryMacroFolder, keyTable);
    library.loadGroupList();
    library.loadMacroNames();
    // The name table is indexed group * 12 + macro, as the slot bindings count.
    constexpr int kMacrosPerGroup = 12;
    // For example, 3 groups give 36 names. A group with fewer than 12 macros leaves empty names,
    // and macros past the twelfth are not named.
    std::vector<std::string> names(static_cast<size_t>(library.groupCount() * kMacrosPerGroup));
    for (int group = 0; group < library.groupCount(); ++group) {
        const std::vector<std::string>& macros = library.macroNames(group);
        for (int macro = 0; macro < kMacrosPerGroup && macro < static_cast<int>(macros.size()); ++macro)
            names[static_cast<size_t>(group * kMacrosPerGroup + macro)] = macros[static_cast<size_t>(macro)];
    }
    m_names.setMacroNames(std::move(names));
}

std::vector<std::string> KbAppModel::fnSelList() const {
    constexpr int kFnSelCount = 26;
    constexpr size_t kFnSelWidth = 19;
    const ini::IniDocument file = ini::IniDocument::load(m_paths.languageFolder / "skin_main.ini");
    std::vector<std::string> list;
    for (int entry = 0; entry < kFnSelCount; ++entry)
        list.push_back(file.readString("FnSel", std::to_string(entry), "", kFnSelWidth));
    return list;
}

void KbAppModel::reloadCurrentProfile() {
    m_store.loadProfile(m_store.configFile(), m_store.currentProfile(), ProfileSections::Numbered);
    // After the reload, the ProfileLoaded rule recomputes flags for all keys, but only when
    // keysMode is 1.
    m_keys.computeChangedFlags(ChangedRule::ProfileLoaded);
    m_keys.showKeyMap();
}

KbWarning KbAppModel::switchLanguage(int verSel) {
    // The write warning is returned only after the reload, which runs whether or not the write
    // succeeded.
    const KbWarning warning = m_store.writeInit("VER_SEL", std::to_string(verSel));
    loadLanguage();
    // The new language's picture names the same keys; the factory functions stay, and so do
    // the user's assignments and their changed flags.
    m_keys.setLabels(loadKeyLabels(m_paths.languageFolder / "KB.ini"));
    m_keys.computeFactoryMap();
    loadMacroNames();
    return warning;
}

void KbAppModel::loadKeyState() {
    m_store.loadLayout(m_store.layoutFile());
    // Labels come before the factory map, and the factory map before the changed flags, because
    // each step reads the previous one's result.
    m_keys.setLabels(loadKeyLabels(m_paths.languageFolder / "KB.ini"));
    m_keys.computeFactoryMap();
    m_keys.computeChangedFlags(ChangedRule::StartUp);
    m_keys.showKeyMap();
    loadMacroNames();
}

} // namespace kb
