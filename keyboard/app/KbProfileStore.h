#pragma once

#include "keyboard/app/KbKeyAssignment.h"
#include "keyboard/app/KbLighting.h"
#include "keyboard/app/KbSettings.h"
#include "keyboard/app/KbWarning.h"

#include <array>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

namespace ini {
class IniDocument;
}

namespace kb {

// Which sections a profile read uses: "Config%d" of config.ini or the single "Config" of
// reset_config.ini and exported files.
enum class ProfileSections { Numbered, WholeFile };

// The user's keyboard profiles: up to five named profiles in config/config.ini, the factory
// profile in config/reset_config.ini and single exported profiles. Profile operations run on
// the interface thread; the synchronisation saves the current profile from its worker. Every
// write of config.ini reads, changes and replaces the file under one lock, so the two threads
// never lose each other's changes, and an operation that would change the model while a
// synchronisation reads it is refused with a message.
class KbProfileStore {
public:
    static constexpr int kMaxProfiles = 5;
    static constexpr size_t kNameWidth = 19;

    KbProfileStore(KbSettings& settings, KbKeyAssignment& keys, KbLighting& lighting,
                   std::filesystem::path configFolder);

    // Asked before every profile operation: true while a synchronisation runs.
    void setBusyCheck(std::function<bool()> busy) { m_busy = std::move(busy); }

    std::filesystem::path configFile() const { return m_folder / "config.ini"; }
    std::filesystem::path resetFile() const { return m_folder / "reset_config.ini"; }
    std::filesystem::path layoutFile() const { return m_folder / "KBconfig.ini"; }

    // Start-up: CurConfig, ConfgCnt and the profile names. A current profile outside 1-5 gives
    // TipText 53, a profile count outside 1-5 TipText 54.
    KbWarning loadInit();
    void loadProfile(const std::filesystem::path& file, int number, ProfileSections sections);
    KbWarning saveProfile(const std::filesystem::path& file, int number);
    KbWarning saveCurrentProfile() { return saveProfile(configFile(), m_current); }
    // Saves a copy of the model taken by the caller as the current profile (any thread).
    KbWarning saveCurrentProfile(const KbSettings& snapshot);
    KbWarning saveInit();
    void loadLayout(const std::filesystem::path& file);

    // Profile operations (the profile menu and the profile box).
    KbWarning switchProfile(int number);
    KbWarning newProfile();
    KbWarning deleteProfile();
    KbWarning exportProfile(const std::filesystem::path& file);
    KbWarning importProfile(const std::filesystem::path& file);
    // Loads the factory profile and asks startSync to write it to the keyboard.
    KbWarning factoryReset(const std::function<bool()>& startSync);
    // A text change in the profile box; returns what the box shows afterwards.
    std::string rename(const std::string& text);
    KbWarning renameProfile(int number, const std::string& name);

    // Writes one key of the Init section of config.ini (the language choice, for one).
    KbWarning writeInit(const std::string& key, const std::string& value);

    int currentProfile() const { return m_current; }
    int profileCount() const { return m_count; }
    const std::array<std::string, kMaxProfiles>& names() const { return m_names; }
    const std::string& currentName() const { return m_names[m_current - 1]; }

    // A profile name as it can be stored: no control characters, at most 19 characters.
    static std::string cleanName(const std::string& text);

private:
    KbWarning refuseWhileBusy() const;
    bool nameTaken(const std::string& name) const;
    void afterProfileLoaded();
    KbWarning writeConfig(const std::function<void(ini::IniDocument&)>& change);

    KbSettings& m_settings;
    KbKeyAssignment& m_keys;
    KbLighting& m_lighting;
    std::filesystem::path m_folder;
    std::function<bool()> m_busy;
    std::mutex m_fileMutex; // every write of config.ini
    int m_current = 1;
    int m_count = 1;
    std::array<std::string, kMaxProfiles> m_names;
};

} // namespace kb
