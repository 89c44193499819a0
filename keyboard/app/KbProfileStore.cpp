#include "keyboard/app/KbProfileStore.h"

#include "keyboard/app/KbProfileFile.h"
#include "platform/ini/IniFile.h"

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

KbWarning KbProfileStore::writeConfig(const std::function<void(ini::IniDocument&)>& change) {
    std::lock_guard lock(m_fileMutex);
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

KbWarning KbProfileStore::newProfile() {
    if (KbWarning busy = refuseWhileBusy())
        return busy;
    if (m_count >= kMaxProfiles)
        return KbWarning::tipText(kTipTooManyProfiles);
    if (KbWarning warning = saveCurrentProfile())
        return warning;
    ++m_count;
    m_current = m_count;
    std::string name = "Profile" + std::to_string(m_count);
    if (nameTaken(name))
        name += "[1]";
    m_names[m_current - 1] = name;
    KbWarning warning = saveInit();
    loadProfile(resetFile(), 0, ProfileSections::WholeFile);
    m_settings.keyMap = m_keys.factoryMap();
    m_keys.showKeyMap();
    m_settings.fnFunctions = m_keys.layout().factoryFn;
    m_keys.clearChangedFlags();
    KbWarning saveWarning = saveCurrentProfile();
    return warning ? warning : saveWarning;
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

KbWarning KbProfileStore::importProfile(const std::filesystem::path& file) {
    if (KbWarning busy = refuseWhileBusy())
        return busy;
    const ini::IniDocument document = ini::IniDocument::load(file);
    if (!document.exists() || !document.loadError().empty() || !document.hasSection(KbProfileFile::sectionName(0)))
        return KbWarning::literal(kNotAProfile);
    const std::string name = cleanName(file.stem().string());
    if (!name.empty())
        m_names[m_current - 1] = name;
    KbWarning warning = writeConfig([this](ini::IniDocument& config) {
        config.writeString(kInit, nameKey(m_current), m_names[m_current - 1]);
    });
    loadProfile(file, 0, ProfileSections::WholeFile);
    m_keys.showMap(m_settings.keysMode == 1 ? m_settings.keyMap : m_keys.factoryMap());
    m_settings.keysMode = 1;
    m_keys.computeChangedFlags(ChangedRule::ProfileLoaded);
    KbWarning saveWarning = saveCurrentProfile();
    return warning ? warning : saveWarning;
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
    if (!nameTaken(name)) {
        m_names[m_current - 1] = name;
        saveInit();
    }
    return text;
}

KbWarning KbProfileStore::renameProfile(int number, const std::string& name) {
    const std::string clean = cleanName(name);
    if (number < 1 || number > m_count)
        return KbWarning::literal("There is no profile " + std::to_string(number) + ".");
    if (clean.empty() || clean == " " || nameTaken(clean))
        return KbWarning::literal("The name is empty or another profile has it.");
    m_names[number - 1] = clean;
    return saveInit();
}

} // namespace kb
