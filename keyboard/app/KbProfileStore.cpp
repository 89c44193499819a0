#include "keyboard/app/KbProfileStore.h"

#include "keyboard/app/KbProfileFile.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/SafeFiles.h"

#include <algorithm>

namespace kb {

namespace {

constexpr size_t kInitValueWidth = 4;
constexpr const char* kInit = "Init";
constexpr int kTipBadCurrentProfile = 53;
constexpr int kTipBadProfileCount = 54;
constexpr const char* kNotAProfile = "This file holds no keyboard profile.";

std::string nameKey(int number) { return "ConfigName" + std::to_string(number); }

KbWarning fromWrite(const ini::WriteResult& result) {
    return result.ok ? KbWarning{} : KbWarning::literal(result.error);
}

} // namespace

KbProfileStore::KbProfileStore(KbSettings& settings, KbKeyAssignment& keys, KbLighting& lighting,
                               std::filesystem::path configFolder)
    : m_settings(settings), m_keys(keys), m_lighting(lighting), m_folder(std::move(configFolder)) {}

std::string KbProfileStore::cleanName(const std::string& text) {
    std::string clean;
    for (unsigned char c : text) {
        if (c >= 0x20 && c != 0x7F)
            clean.push_back(static_cast<char>(c));
    }
    return ini::cutToChars(clean, kNameWidth);
}

KbWarning KbProfileStore::refuseWhileBusy() const {
    if (m_busy && m_busy())
        return KbWarning::literal(kBusyMessage);
    return {};
}

KbWarning KbProfileStore::loadInit() {
    const ini::IniDocument document = ini::IniDocument::load(configFile());
    const int current = static_cast<int>(document.readInt(kInit, "CurConfig", kInitValueWidth));
    if (current < 1 || current > kMaxProfiles)
        return KbWarning::tipText(kTipBadCurrentProfile);
    const int count = static_cast<int>(document.readInt(kInit, "ConfgCnt", kInitValueWidth));
    if (count < 1 || count > kMaxProfiles)
        return KbWarning::tipText(kTipBadProfileCount);
    m_current = current;
    m_count = count;
    m_names.fill({});
    for (int n = 1; n <= count; ++n)
        m_names[n - 1] = document.readString(kInit, nameKey(n), "", kNameWidth);
    return {};
}

void KbProfileStore::loadProfile(const std::filesystem::path& file, int number, ProfileSections sections) {
    const ini::IniDocument document = ini::IniDocument::load(file);
    const int sectionNumber = sections == ProfileSections::WholeFile ? 0 : number;
    KbProfileFile::read(document, KbProfileFile::sectionName(sectionNumber), m_settings);
    m_lighting.applyLoadRule();
}

// The folder lock keeps another process (the window and the tool, or two tools) from
// replacing config.ini between this read and this write.
KbWarning KbProfileStore::writeConfig(const std::function<void(ini::IniDocument&)>& change) {
    std::lock_guard lock(m_fileMutex);
    ini::FolderLock folderLock(m_folder);
    ini::IniDocument document = ini::IniDocument::load(configFile());
    change(document);
    return fromWrite(document.save(configFile()));
}

KbWarning KbProfileStore::saveProfile(const std::filesystem::path& file, int number) {
    const std::string section = KbProfileFile::sectionName(number);
    if (file == configFile())
        return writeConfig([&](ini::IniDocument& document) { KbProfileFile::write(document, section, m_settings); });
    ini::IniDocument document; // an exported profile is a file of its own
    KbProfileFile::write(document, section, m_settings);
    return fromWrite(document.save(file));
}

KbWarning KbProfileStore::saveCurrentProfile(const KbSettings& snapshot) {
    const std::string section = KbProfileFile::sectionName(m_current);
    return writeConfig([&](ini::IniDocument& document) { KbProfileFile::write(document, section, snapshot); });
}

KbWarning KbProfileStore::saveInit() {
    return writeConfig([this](ini::IniDocument& document) {
        document.writeString(kInit, "CurConfig", std::to_string(m_current));
        document.writeString(kInit, "ConfgCnt", std::to_string(m_count));
        for (int n = 1; n <= m_count; ++n)
            document.writeString(kInit, nameKey(n), m_names[n - 1]);
    });
}

void KbProfileStore::loadLayout(const std::filesystem::path& file) { m_keys.setLayout(KbLayout::load(file)); }

void KbProfileStore::afterProfileLoaded() {
    m_keys.computeChangedFlags(ChangedRule::ProfileLoaded);
    m_keys.showKeyMap();
}

bool KbProfileStore::nameTaken(const std::string& name) const {
    for (int n = 1; n <= m_count; ++n)
        if (m_names[n - 1] == name)
            return true;
    return false;
}

KbWarning KbProfileStore::writeInit(const std::string& key, const std::string& value) {
    return writeConfig([&](ini::IniDocument& document) { document.writeString(kInit, key, value); });
}

KbWarning KbProfileStore::switchProfile(int number) {
    if (KbWarning busy = refuseWhileBusy())
        return busy;
    if (number < 1 || number > m_count || number == m_current)
        return {};
    KbWarning warning = saveCurrentProfile();
    m_current = number;
    KbWarning initWarning = writeConfig([this](ini::IniDocument& document) {
        document.writeString(kInit, "CurConfig", std::to_string(m_current));
    });
    loadProfile(configFile(), m_current, ProfileSections::Numbered);
    afterProfileLoaded();
    return warning ? warning : initWarning;
}

// The new profile's sections and the profile list that names it land in config.ini in one
// replacement: a crash leaves either the old list or the new profile complete.
KbWarning KbProfileStore::newProfile() {
    if (KbWarning busy = refuseWhileBusy())
        return busy;
    if (m_count >= kMaxProfiles)
        return KbWarning::tipText(kTipTooManyProfiles);
    if (KbWarning warning = saveCurrentProfile())
        return warning;
    const int previousCount = m_count;
    const int previousCurrent = m_current;
    const KbSettings previousSettings = m_settings;
    ++m_count;
    m_current = m_count;
    std::string name = "Profile" + std::to_string(m_count);
    if (nameTaken(name))
        name += "[1]";
    m_names[m_current - 1] = name;
    loadProfile(resetFile(), 0, ProfileSections::WholeFile);
    m_settings.keyMap = m_keys.factoryMap();
    m_settings.fnFunctions = m_keys.layout().factoryFn;
    KbWarning warning = writeConfig([this](ini::IniDocument& document) {
        KbProfileFile::write(document, KbProfileFile::sectionName(m_current), m_settings);
        document.writeString(kInit, "CurConfig", std::to_string(m_current));
        document.writeString(kInit, "ConfgCnt", std::to_string(m_count));
        document.writeString(kInit, nameKey(m_current), m_names[m_current - 1]);
    });
    if (warning) {
        // Nothing changed on disk: the model goes back to the profile it had.
        m_names[m_current - 1].clear();
        m_count = previousCount;
        m_current = previousCurrent;
        m_settings = previousSettings;
        return warning;
    }
    m_keys.showKeyMap();
    m_keys.clearChangedFlags();
    return {};
}

// Each profile keeps its own settings: the sections of the following profiles move down
// together with their names.
KbWarning KbProfileStore::deleteProfile() {
    if (KbWarning busy = refuseWhileBusy())
        return busy;
    if (m_count <= 1)
        return KbWarning::tipText(kTipLastProfile);
    const int deleted = m_current;
    const int count = m_count;
    for (int n = deleted; n < count; ++n)
        m_names[n - 1] = m_names[n];
    m_names[count - 1].clear();
    --m_count;
    if (deleted == count)
        m_current = deleted - 1;
    KbWarning warning = writeConfig([&](ini::IniDocument& document) {
        for (int n = deleted; n < count; ++n)
            KbProfileFile::copyProfile(document, KbProfileFile::sectionName(n + 1), KbProfileFile::sectionName(n));
        KbProfileFile::removeProfile(document, KbProfileFile::sectionName(count));
        document.deleteKey(kInit, nameKey(count));
        document.writeString(kInit, "CurConfig", std::to_string(m_current));
        document.writeString(kInit, "ConfgCnt", std::to_string(m_count));
        for (int n = 1; n <= m_count; ++n)
            document.writeString(kInit, nameKey(n), m_names[n - 1]);
    });
    loadProfile(configFile(), m_current, ProfileSections::Numbered);
    afterProfileLoaded();
    return warning;
}

KbWarning KbProfileStore::exportProfile(const std::filesystem::path& file) {
    if (KbWarning busy = refuseWhileBusy())
        return busy;
    m_settings.keysMode = 1;
    return saveProfile(file, 0);
}

// The imported settings and the profile's new name are written in one replacement of
// config.ini. The file is read once, with the size and kind checks of every outside file.
KbWarning KbProfileStore::importProfile(const std::filesystem::path& file) {
    if (KbWarning busy = refuseWhileBusy())
        return busy;
    const ini::OutsideFile read = ini::readOutsideFile(file, ini::kProfileFileLimit);
    if (!read.ok)
        return KbWarning::literal(read.error);
    const ini::IniDocument document = ini::IniDocument::fromBytes(read.bytes);
    if (!document.hasSection(KbProfileFile::sectionName(0)))
        return KbWarning::literal(kNotAProfile);
    // The profile takes the file's name when that can be stored as it is; a name another
    // profile has gets "[1]" added, as a new profile's does.
    std::string name = cleanName(file.stem().string());
    if (!ini::storedValueProblem(name).empty())
        name.clear();
    for (int n = 1; n <= m_count && !name.empty(); ++n)
        if (n != m_current && m_names[n - 1] == name) {
            name = cleanName(ini::cutToChars(name, kNameWidth - 3) + "[1]");
            break;
        }
    const KbSettings previousSettings = m_settings;
    const std::string previousName = m_names[m_current - 1];
    if (!name.empty())
        m_names[m_current - 1] = name;
    KbProfileFile::read(document, KbProfileFile::sectionName(0), m_settings);
    m_lighting.applyLoadRule();
    m_keys.showMap(m_settings.keysMode == 1 ? m_settings.keyMap : m_keys.factoryMap());
    m_settings.keysMode = 1;
    KbWarning warning = writeConfig([this](ini::IniDocument& config) {
        config.writeString(kInit, nameKey(m_current), m_names[m_current - 1]);
        KbProfileFile::write(config, KbProfileFile::sectionName(m_current), m_settings);
    });
    if (warning) {
        m_settings = previousSettings;
        m_names[m_current - 1] = previousName;
        m_keys.showKeyMap();
        return warning;
    }
    m_keys.computeChangedFlags(ChangedRule::ProfileLoaded);
    return {};
}

KbWarning KbProfileStore::factoryReset(const std::function<bool()>& startSync) {
    if (KbWarning busy = refuseWhileBusy())
        return busy;
    m_keys.clearChangedFlags();
    loadProfile(resetFile(), 0, ProfileSections::WholeFile);
    m_settings.keysMode = 1;
    m_keys.showKeyMap();
    if (startSync)
        startSync();
    return {};
}

std::string KbProfileStore::rename(const std::string& text) {
    const std::string name = cleanName(text);
    if (name.empty() || name == " ") {
        if (currentName().empty()) {
            m_names[m_current - 1] = KbProfileFile::sectionName(m_current);
            saveInit();
        }
        return currentName();
    }
    // A name that would read back as another (blanks at its ends, quotes around it) is shown
    // while it is typed but not stored.
    if (!nameTaken(name) && ini::storedValueProblem(name).empty()) {
        m_names[m_current - 1] = name;
        saveInit();
    }
    return text;
}

// Only the renamed profile's key is written, and the other names are read from the file under
// its lock, so a rename in another process at the same moment is neither lost nor duplicated.
KbWarning KbProfileStore::renameProfile(int number, const std::string& name) {
    if (number < 1 || number > m_count)
        return KbWarning::literal("There is no profile " + std::to_string(number) + ".");
    const std::string clean = cleanName(name);
    if (clean.empty())
        return KbWarning::literal("The name is empty.");
    // Checked on the name as it will be stored (cut to its width): it must read back the same,
    // or two profiles would end up with one name.
    if (const std::string problem = ini::storedValueProblem(clean);
        !problem.empty())
        return KbWarning::literal("\"" + name + "\" cannot be a profile name: " + problem + ".");
    bool taken = false;
    KbWarning warning = writeConfig([&](ini::IniDocument& document) {
        const int count = static_cast<int>(document.readInt(kInit, "ConfgCnt", kInitValueWidth));
        for (int n = 1; n <= std::min(count, kMaxProfiles); ++n) {
            m_names[n - 1] = document.readString(kInit, nameKey(n), "", kNameWidth);
            taken = taken || (n != number && m_names[n - 1] == clean);
        }
        if (!taken) {
            m_names[number - 1] = clean;
            document.writeString(kInit, nameKey(number), clean);
        }
    });
    if (taken)
        return KbWarning::literal("Another profile is already named \"" + clean + "\".");
    return warning;
}

} // namespace kb
