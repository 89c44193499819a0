#pragma once

#include "mouse/app/MouseProfile.h"
#include "mouse/app/ProductInfo.h"
#include "mouse/device/MouseModels.h"
#include "platform/ini/IniFile.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace mouse {

// Where Load takes a profile from: the user's section "Config" + n or the factory preset.
enum class ProfileSource { Saved, Preset };

// The result of a store operation that touches files the user chose.
struct StoreResult {
    bool ok = true;
    std::string error; // for the user
};

// When a change of the whole settings file is written: at once, or together with the next
// "apply profile" (a reset or an import that is sent to the mouse right away then lands in
// config.ini in one write with the record of what was sent).
enum class WriteTime { Now, WithNextApply };

// The numbered profiles of config.ini and the current one in memory. Section "Config" + n
// holds profile n (1-5), "Config6" what was last sent to the mouse, "CfgReset" + n and
// "CfgReset_EN5" the factory presets. The profile is shared by the window thread and the
// action thread (which follows DPI and report-rate changes): every access holds the lock.
class ProfileStore {
public:
    static constexpr int kSentSection = 6;

    ProfileStore(std::filesystem::path configFile, const ProductInfo& product, MouseModel model,
                 bool english);

    const std::filesystem::path& configFile() const { return m_configFile; }
    void setModel(MouseModel model);
    // The language decides which factory preset profile 5 takes.
    void setEnglish(bool english);
    MouseModel model() const;
    int currentNumber() const;
    void setCurrentNumber(int number);

    MouseProfile profile() const;
    void setProfile(const MouseProfile& profile);
    // Changes the profile in place under the lock.
    void update(const std::function<void(MouseProfile&)>& change);

    void load(int number, ProfileSource source);
    ini::WriteResult write(int number);
    // The button codes of the current profile and "CurConfig".
    ini::WriteResult shortWrite();
    ini::WriteResult levelWrite(int number);
    ini::WriteResult rateWrite(int number);
    ini::WriteResult writeCurrentNumber();
    // After "apply profile": "CurConfig", the profile's own section and, when every report
    // reached the mouse, the record of the settings last sent, in one write.
    ini::WriteResult writeApplied(bool sent);

    // The store's side of the main window's controls; none of them sends to the mouse.
    void switchTo(int number);
    void discard();
    ini::WriteResult save();
    // Factory values for profile 1 and presets for 2-5, then the current profile reloaded.
    // The caller applies the profile afterwards.
    void reset(WriteTime when = WriteTime::Now);
    StoreResult exportTo(const std::filesystem::path& target);
    // Takes a whole settings file in place of config.ini, keeping the old one as
    // config_backup.ini. A file that is not a settings file of this program is refused and
    // nothing changes. The caller applies the profile afterwards.
    StoreResult importFrom(const std::filesystem::path& source, WriteTime when = WriteTime::Now);

    // The DPI index key of a model ("DPI_E_SET", ...), empty when the model has none.
    static std::string dpiIndexKey(MouseModel model);
    static std::string sectionName(int number) { return "Config" + std::to_string(number); }

private:
    std::string presetSection(int number) const;
    void readSection(const ini::IniDocument& config, const std::string& section);
    void writeSection(ini::IniDocument& config, int number) const;
    ini::WriteResult change(const std::function<void(ini::IniDocument&)>& edit);

    std::filesystem::path m_configFile;
    const ProductInfo& m_product;
    mutable std::recursive_mutex m_mutex;
    MouseProfile m_profile;
    MouseModel m_model;
    bool m_english; // guarded by m_mutex after construction
    int m_current = 0;
    std::optional<ini::IniDocument> m_pending; // written by the next writeApplied
};

} // namespace mouse
