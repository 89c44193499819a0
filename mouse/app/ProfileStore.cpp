#include "mouse/app/ProfileStore.h"

#include "mouse/app/SettingsFileCheck.h"
#include "platform/ini/SafeFiles.h"

#include <algorithm>
#include <system_error>

namespace mouse {
namespace {

std::string decimal(long value) { return std::to_string(value); }

// Copies a whole file so that the target is either the old file or the complete new one:
// the source is read with the checks of every outside file, the target replaced atomically
// (a fresh temporary name each time, so nothing planted beside the target is written through).
StoreResult copyWhole(const std::filesystem::path& from, const std::filesystem::path& to) {
    const ini::OutsideFile read = ini::readOutsideFile(from, ini::kSettingsFileLimit);
    if (!read.ok)
        return {false, "Cannot copy: " + read.error};
    if (const ini::WriteResult written = ini::writeFileAtomically(to, read.bytes); !written.ok)
        return {false, written.error};
    return {};
}

} // namespace

ProfileStore::ProfileStore(std::filesystem::path configFile, const ProductInfo& product,
                           MouseModel model, bool english)
    : m_configFile(std::move(configFile)), m_product(product), m_model(model),
      m_english(english) {}

void ProfileStore::setModel(MouseModel model) {
    std::lock_guard lock(m_mutex);
    m_model = model;
}

MouseModel ProfileStore::model() const {
    std::lock_guard lock(m_mutex);
    return m_model;
}

int ProfileStore::currentNumber() const {
    std::lock_guard lock(m_mutex);
    return m_current;
}

void ProfileStore::setCurrentNumber(int number) {
    std::lock_guard lock(m_mutex);
    m_current = number;
}

MouseProfile ProfileStore::profile() const {
    std::lock_guard lock(m_mutex);
    return m_profile;
}

void ProfileStore::setProfile(const MouseProfile& profile) {
    std::lock_guard lock(m_mutex);
    m_profile = profile;
}

void ProfileStore::update(const std::function<void(MouseProfile&)>& change) {
    std::lock_guard lock(m_mutex);
    change(m_profile);
}

std::string ProfileStore::dpiIndexKey(MouseModel model) {
    switch (settingsModel(model)) {
    case 0:
        return "DPI_E_SET";
    case 1:
        return "DPI_F_SET";
    case 2:
        return "DPI_C_SET";
    default:
        return {};
    }
}

std::string ProfileStore::presetSection(int number) const {
    if (number == 5 && m_english)
        return "CfgReset_EN5";
    return "CfgReset" + std::to_string(number);
}

void ProfileStore::load(int number, ProfileSource source) {
    const ini::IniDocument config = ini::IniDocument::load(m_configFile);
    std::lock_guard lock(m_mutex);
    readSection(config, source == ProfileSource::Preset ? presetSection(number)
                                                        : sectionName(number));
}

void ProfileStore::readSection(const ini::IniDocument& config, const std::string& section) {
    MouseProfile& p = m_profile;
    auto read4 = [&](const std::string& key) { return config.readInt(section, key, 4); };
    for (int i = 0; i < m_product.buttonCount; ++i)
        p.buttonCodes[static_cast<size_t>(i)] = static_cast<int32_t>(read4("K" + decimal(i)));
    read4("WHEEL_STATUS"); // kept in the file for older versions; its value means nothing
    p.macroMode = static_cast<int32_t>(read4("MACRO_MODE2"));
    p.dpiLevel = static_cast<int32_t>(read4("DPI_LEVEL"));
    const std::string indexKey = dpiIndexKey(m_model);
    for (int j = 0; j < 4; ++j) {
        const size_t level = static_cast<size_t>(j);
        if (!indexKey.empty())
            p.dpiIndex[level] =
                static_cast<uint8_t>(config.readInt(section, indexKey + decimal(j), 9));
        p.dpiEnabled[level] = config.readInt(section, "DPI_SET_EN" + decimal(j), 9) != 0 ? 1 : 0;
    }
    p.lightingMode = static_cast<uint8_t>(read4("LED_STATUS"));
    p.pointerSpeed = static_cast<uint8_t>(read4("DPI_SPEED"));
    p.wheelSpeed = static_cast<uint8_t>(read4("WHEEL_SPEED"));
    p.reportRate = static_cast<uint8_t>(read4("USB_SPEED"));
    p.fireTime = std::max(static_cast<uint32_t>(read4("FIRE_TIME")), MouseProfile::kMinFireTime);
}

void ProfileStore::writeSection(ini::IniDocument& config, int number) const {
    const MouseProfile& p = m_profile;
    const std::string section = sectionName(number);
    auto put = [&](const std::string& key, long value) {
        config.writeString(section, key, decimal(value));
    };
    for (int i = 0; i < m_product.buttonCount; ++i)
        put("K" + decimal(i), p.buttonCodes[static_cast<size_t>(i)]);
    put("DPI_LEVEL", p.dpiLevel);
    put("WHEEL_STATUS", 0);
    put("MACRO_MODE2", p.macroMode);
    const std::string indexKey = dpiIndexKey(m_model);
    for (int j = 0; j < 4; ++j) {
        const size_t level = static_cast<size_t>(j);
        if (!indexKey.empty())
            put(indexKey + decimal(j), p.dpiIndex[level]);
        put("DPI_SET_EN" + decimal(j), p.dpiEnabled[level] ? 1 : 0);
    }
    put("LED_STATUS", p.lightingMode);
    put("DPI_SPEED", p.pointerSpeed);
    put("WHEEL_SPEED", p.wheelSpeed);
    put("USB_SPEED", p.reportRate);
    // Written as the signed 32-bit decimal the file has always held; Load reads it back as
    // unsigned, so a negative value keeps its meaning.
    put("FIRE_TIME", static_cast<int32_t>(p.fireTime));
}

// Every change of config.ini reads, changes and replaces it under the folder's lock, so the
// window, caliperctl and a second copy never lose one another's changes.
// The store's lock comes first, the folder's second, everywhere: the action thread and the
// window thread both write, and the other order would let them wait on each other.
ini::WriteResult ProfileStore::change(const std::function<void(ini::IniDocument&)>& edit) {
    std::lock_guard lock(m_mutex);
    ini::FolderLock folderLock(m_configFile.parent_path());
    ini::IniDocument config = ini::IniDocument::load(m_configFile);
    edit(config);
    return config.save(m_configFile);
}

ini::WriteResult ProfileStore::write(int number) {
    return change([&](ini::IniDocument& config) { writeSection(config, number); });
}

ini::WriteResult ProfileStore::shortWrite() {
    return change([&](ini::IniDocument& config) {
        const std::string section = sectionName(m_current);
        for (int i = 0; i < m_product.buttonCount; ++i)
            config.writeString(section, "K" + decimal(i),
                               decimal(m_profile.buttonCodes[static_cast<size_t>(i)]));
        config.writeString("Init", "CurConfig", decimal(m_current));
    });
}

ini::WriteResult ProfileStore::levelWrite(int number) {
    return change([&](ini::IniDocument& config) {
        config.writeString(sectionName(number), "DPI_LEVEL", decimal(m_profile.dpiLevel));
    });
}

ini::WriteResult ProfileStore::rateWrite(int number) {
    return change([&](ini::IniDocument& config) {
        config.writeString(sectionName(number), "USB_SPEED", decimal(m_profile.reportRate));
    });
}

ini::WriteResult ProfileStore::writeCurrentNumber() {
    return change([&](ini::IniDocument& config) {
        config.writeString("Init", "CurConfig", decimal(m_current));
    });
}

ini::WriteResult ProfileStore::writeApplied(bool sent) {
    return change([&](ini::IniDocument& config) {
        if (m_pending) {
            config = std::move(*m_pending);
            m_pending.reset();
        }
        config.writeString("Init", "CurConfig", decimal(m_current));
        if (sent)
            writeSection(config, kSentSection);
        writeSection(config, m_current);
    });
}

void ProfileStore::switchTo(int number) {
    std::lock_guard lock(m_mutex);
    shortWrite();
    m_current = number;
    load(number, ProfileSource::Saved);
}

void ProfileStore::setEnglish(bool english) {
    std::lock_guard lock(m_mutex);
    m_english = english;
}

// The settings last sent to the mouse become current again, at the DPI level the mouse is at.
// One write: a crash leaves the profile as it was or replaced by the settings last sent.
void ProfileStore::discard() {
    std::lock_guard lock(m_mutex);
    change([&](ini::IniDocument& config) {
        config.writeString(sectionName(kSentSection), "DPI_LEVEL", decimal(m_profile.dpiLevel));
        readSection(config, sectionName(kSentSection));
        writeSection(config, m_current);
    });
}

ini::WriteResult ProfileStore::save() { return write(currentNumber()); }

void ProfileStore::reset(WriteTime when) {
    std::lock_guard lock(m_mutex);
    MouseProfile& p = m_profile;
    for (int i = 0; i < m_product.buttonCount; ++i)
        p.buttonCodes[static_cast<size_t>(i)] = m_product.defaultCode[static_cast<size_t>(i)];
    p.dpiLevel = 0;
    switch (m_model) {
    case 0:
        p.dpiIndex = {3, 5, 6, 8};
        break;
    case 1:
        p.dpiIndex = {5, 10, 13, 16};
        break;
    case 2:
        p.dpiIndex = {0, 1, 2, 4};
        break;
    default:
        break; // model 3 keeps its levels
    }
    p.dpiEnabled = {1, 1, 1, 1};
    p.lightingMode = 0;
    p.pointerSpeed = 5;
    p.wheelSpeed = 2;
    p.fireTime = 50;
    p.reportRate = 2;
    // All five profiles are replaced in one write of config.ini: a crash leaves the old
    // profiles or the factory ones, never a mix.
    const auto resetSections = [&](ini::IniDocument& config) {
        writeSection(config, 1);
        for (int number = 5; number >= 2; --number) {
            readSection(config, presetSection(number));
            writeSection(config, number);
        }
        readSection(config, sectionName(m_current));
    };
    if (when == WriteTime::Now) {
        change(resetSections);
        return;
    }
    ini::IniDocument config = ini::IniDocument::load(m_configFile);
    resetSections(config);
    m_pending = std::move(config);
}

StoreResult ProfileStore::exportTo(const std::filesystem::path& target) {
    if (auto written = shortWrite(); !written.ok)
        return {false, written.error};
    return copyWhole(m_configFile, target);
}

// The chosen file is read once (regular files of settings size only) and checked; the old
// config.ini is kept as config_backup.ini, then config.ini is replaced in one step by the
// imported settings with the current profile number, so nothing is written on a refusal and a
// crash leaves the old settings or the imported ones.
StoreResult ProfileStore::importFrom(const std::filesystem::path& source, WriteTime when) {
    const ini::OutsideFile read = ini::readOutsideFile(source, ini::kSettingsFileLimit);
    if (!read.ok)
        return {false, "Cannot import: " + read.error + ". Your settings are unchanged."};
    if (StoreResult check = checkSettingsFile(source, read.bytes); !check.ok)
        return check;
    std::lock_guard lock(m_mutex);
    ini::FolderLock folderLock(m_configFile.parent_path());
    const std::filesystem::path backup = m_configFile.parent_path() / "config_backup.ini";
    std::error_code error;
    if (std::filesystem::exists(m_configFile, error)) {
        if (StoreResult kept = copyWhole(m_configFile, backup); !kept.ok)
            return kept;
    }
    ini::IniDocument imported = ini::IniDocument::fromBytes(read.bytes);
    readSection(imported, sectionName(m_current));
    const std::string section = sectionName(m_current);
    for (int i = 0; i < m_product.buttonCount; ++i)
        imported.writeString(section, "K" + decimal(i),
                             decimal(m_profile.buttonCodes[static_cast<size_t>(i)]));
    imported.writeString("Init", "CurConfig", decimal(m_current));
    if (when == WriteTime::WithNextApply) {
        m_pending = std::move(imported);
        return {};
    }
    if (const ini::WriteResult written = imported.save(m_configFile); !written.ok)
        return {false, written.error};
    return {};
}

} // namespace mouse
