#include "mouse/app/ProfileStore.h"

#include "mouse/app/SettingsFileCheck.h"

#include <algorithm>
#include <system_error>

namespace mouse {
namespace {

std::string decimal(long value) { return std::to_string(value); }

// Copies a whole file so that the target is either the old file or the complete new one.
StoreResult copyWhole(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::path temporary = to;
    temporary += ".part";
    std::filesystem::copy_file(from, temporary, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (!error)
        std::filesystem::rename(temporary, to, error);
    if (error) {
        std::filesystem::remove(temporary);
        return {false, "Cannot copy " + from.string() + " to " + to.string() + ": " +
                           error.message()};
    }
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

ini::WriteResult ProfileStore::write(int number) {
    ini::IniDocument config = ini::IniDocument::load(m_configFile);
    std::lock_guard lock(m_mutex);
    writeSection(config, number);
    return config.save(m_configFile);
}

ini::WriteResult ProfileStore::shortWrite() {
    ini::IniDocument config = ini::IniDocument::load(m_configFile);
    std::lock_guard lock(m_mutex);
    const std::string section = sectionName(m_current);
    for (int i = 0; i < m_product.buttonCount; ++i)
        config.writeString(section, "K" + decimal(i),
                           decimal(m_profile.buttonCodes[static_cast<size_t>(i)]));
    config.writeString("Init", "CurConfig", decimal(m_current));
    return config.save(m_configFile);
}

ini::WriteResult ProfileStore::levelWrite(int number) {
    ini::IniDocument config = ini::IniDocument::load(m_configFile);
    std::lock_guard lock(m_mutex);
    config.writeString(sectionName(number), "DPI_LEVEL", decimal(m_profile.dpiLevel));
    return config.save(m_configFile);
}

ini::WriteResult ProfileStore::rateWrite(int number) {
    ini::IniDocument config = ini::IniDocument::load(m_configFile);
    std::lock_guard lock(m_mutex);
    config.writeString(sectionName(number), "USB_SPEED", decimal(m_profile.reportRate));
    return config.save(m_configFile);
}

ini::WriteResult ProfileStore::writeCurrentNumber() {
    ini::IniDocument config = ini::IniDocument::load(m_configFile);
    config.writeString("Init", "CurConfig", decimal(currentNumber()));
    return config.save(m_configFile);
}

void ProfileStore::switchTo(int number) {
    std::lock_guard lock(m_mutex);
    shortWrite();
    m_current = number;
    load(number, ProfileSource::Saved);
}

// The settings last sent to the mouse become current again, at the DPI level the mouse is at.
void ProfileStore::setEnglish(bool english) {
    std::lock_guard lock(m_mutex);
    m_english = english;
}

void ProfileStore::discard() {
    std::lock_guard lock(m_mutex);
    levelWrite(kSentSection);
    load(kSentSection, ProfileSource::Saved);
    write(m_current);
}

ini::WriteResult ProfileStore::save() { return write(currentNumber()); }

void ProfileStore::reset() {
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
    write(1);
    for (int number = 5; number >= 2; --number) {
        load(number, ProfileSource::Preset);
        write(number);
    }
    load(m_current, ProfileSource::Saved);
}

StoreResult ProfileStore::exportTo(const std::filesystem::path& target) {
    if (auto written = shortWrite(); !written.ok)
        return {false, written.error};
    return copyWhole(m_configFile, target);
}

StoreResult ProfileStore::importFrom(const std::filesystem::path& source) {
    if (StoreResult check = checkSettingsFile(source); !check.ok)
        return check;
    const std::filesystem::path backup = m_configFile.parent_path() / "config_backup.ini";
    if (std::filesystem::exists(m_configFile)) {
        if (StoreResult kept = copyWhole(m_configFile, backup); !kept.ok)
            return kept;
    }
    if (StoreResult copied = copyWhole(source, m_configFile); !copied.ok)
        return copied;
    std::lock_guard lock(m_mutex);
    load(m_current, ProfileSource::Saved);
    if (auto written = shortWrite(); !written.ok)
        return {false, written.error};
    return {};
}

} // namespace mouse
