#pragma once

#include "common/keys/MacVkAndText.h"
#include "common/macros/MacroLibrary.h"
#include "mouse/app/ActionWorker.h"
#include "mouse/app/ButtonAssigner.h"
#include "mouse/app/ButtonTable.h"
#include "mouse/app/ConstantMacros.h"
#include "mouse/app/InputReader.h"
#include "mouse/app/LibraryMacroSource.h"
#include "mouse/app/PressFlags.h"
#include "mouse/app/ProductInfo.h"
#include "mouse/app/ProfileSender.h"
#include "mouse/app/ProfileStore.h"
#include "mouse/device/MouseCommands.h"
#include "mouse/device/MouseLink.h"

#include <array>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>

namespace mouse {

// What the session works against; the desktop parts may be null (no display).
struct SessionSetup {
    std::filesystem::path programDir;
    hid::Backend* backend = nullptr;
    platform::Clock* clock = &platform::Clock::system();
    input::InputSynthesizer* synthesizer = nullptr;
    input::PointerSettings* pointer = nullptr;
    ProgramLauncher* launcher = nullptr;
    bool startWorkers = true;
    int profileNumber = 0; // non-zero: use this profile instead of the saved CurConfig
};

struct StartResult {
    bool ok = true;
    std::string error; // for the user when no mouse was found
};

// The mouse side of caliper without its window: reads the product description and the
// start-up keys of config.ini, opens the mouse, runs the first exchange, starts the worker
// threads of the model, loads the current profile, the macros and the constant macros, and
// sends the profile. The window (or caliperctl) calls this and the exit sequence.
class MouseSession {
public:
    explicit MouseSession(SessionSetup setup);
    ~MouseSession();

    // Every start-up step up to and including the first "apply profile".
    StartResult start();
    // The steps before any device exchange (product description, profile number, language).
    void readSettings();
    // Opens the mouse and runs the first exchange; the error names what went wrong.
    StartResult openDevice();
    // Loads the current profile and the macros (no device needed).
    void loadProfileAndMacros();
    SendResult applyProfile();
    // The first step of every "apply profile": the window saves the macro its macro page
    // shows, so that a button playing it gets it as the user sees it. Runs on the thread that
    // applies (the window's).
    void setBeforeApply(std::function<void()> step) { m_beforeApply = std::move(step); }
    // Stops the workers, sends the exit command and gives the desktop back its pointer settings.
    void exitSequence();
    // Arrival and removal of HID nodes; on Removed the caller runs exitSequence and ends.
    MouseLink::ChangeResult handleDeviceChange(const hid::HotplugEvent& event);

    // Switches the interface language: VER_SEL is written, and the macro library of the
    // language's folder takes the old one's place while the worker threads keep running.
    ini::WriteResult switchLanguage(bool english);
    // Reads the macro folder's groups and names again after something else changed them (a
    // command from caliperctl): the buttons bound to macros play what the folder now holds.
    void reloadMacros();

    void startWorkers();
    void stopWorkers();

    // Lets go of the mouse for another program: the worker threads stop and the link closes,
    // so nothing of ours reaches the mouse meanwhile.
    void releaseDevice();
    // Takes the mouse again: the link opens, the workers start, and the current profile (its
    // number too) is read again from the settings (the borrower sent that one) and sent.
    StartResult takeDevice();

    const ProductInfo& product() const { return m_product; }
    ProfileStore& store() { return *m_store; }
    MouseLink& link() { return m_link; }
    MouseCommands& commands() { return m_commands; }
    ButtonTable& buttons() { return m_buttons; }
    ConstantMacros& constantMacros() { return m_constantMacros; }
    PressFlags& flags() { return m_flags; }
    ProfileSender& sender() { return *m_sender; }
    ButtonAssigner& assigner() { return *m_assigner; }
    macros::MouseMacroLibrary& macroLibrary() { return *m_library; }
    InputReader* reader() { return m_reader.get(); }
    bool english() const { return m_english; }
    uint8_t levelByte() const { return m_levelByte; }
    const std::filesystem::path& configFile() const { return m_configFile; }
    std::filesystem::path macroFolder() const;
    void setChangedCallback(std::function<void()> callback);
    // Called from the reader thread when the mouse stops answering for good.
    void setGoneCallback(std::function<void()> callback) { m_gone = std::move(callback); }

    // The key tables of the interface language.
    const keys::MacVkAndText& keyTable() const { return m_keysByLanguage[m_english ? 1 : 0]; }

private:

    SessionSetup m_setup;
    std::filesystem::path m_configFile;
    ProductInfo m_product;
    bool m_english = false;
    uint8_t m_levelByte = 0;
    // Key tables of the two interface languages; the macro library of a language reads
    // through its own table, so a switch changes no table another thread may be using.
    std::array<keys::MacVkAndText, 2> m_keysByLanguage;
    MouseLink m_link;
    MouseCommands m_commands;
    ButtonTable m_buttons;
    ConstantMacros m_constantMacros;
    PressFlags m_flags;
    std::unique_ptr<ProfileStore> m_store;
    std::unique_ptr<macros::MouseMacroLibrary> m_library;
    std::unique_ptr<LibraryMacroSource> m_macroSource;
    std::unique_ptr<ProfileSender> m_sender;
    std::unique_ptr<ButtonAssigner> m_assigner;
    std::unique_ptr<InputReader> m_reader;
    std::unique_ptr<ActionWorker> m_action;
    std::function<void()> m_changed;
    std::function<void()> m_gone;
    std::function<void()> m_beforeApply;
};

} // namespace mouse
