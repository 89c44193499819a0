#pragma once

#include "keyboard/app/KbDeviceBlocks.h"
#include "keyboard/app/KbKeyAssignment.h"
#include "keyboard/app/KbMacroAreaWriter.h"
#include "keyboard/app/KbProfileStore.h"
#include "keyboard/app/KbSettings.h"
#include "keyboard/app/KbWarning.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace kb {

class KbHidLink;

// What a synchronisation needs from the rest of the program.
struct KbSyncParts {
    KbHidLink& link;
    KbSettings& settings;
    KbKeyAssignment& keys;
    KbProfileStore& store;
    KbMacroAreaWriter* macroWriter = nullptr;  // none: the macro area is left alone
    std::function<void()> saveSelectedMacro;   // the macro page's open macro into its file
};

// How the last run ended.
struct KbSyncResult {
    enum class End { None, NoKeyboard, KeyboardLost, MacroAreaStopped, Applied };
    End end = End::None;
    int settingsBase = 0;
    int macroKeys = 0;
};

// Writes the whole current profile into the keyboard on a worker thread of its own. Only
// one run at a time: startSync does nothing while a run is busy. Warnings go to the warning
// handler, called on the worker thread; the window shows them on its own thread and returns
// once the user has answered, and the worker waits for that.
class KbSyncWorker {
public:
    using WarningHandler = std::function<void(const KbWarning&)>;
    // Progress: steps done of the total, and what is being written.
    using ProgressHandler = std::function<void(int done, int total, const char* what)>;

    explicit KbSyncWorker(KbSyncParts parts);
    ~KbSyncWorker();
    KbSyncWorker(const KbSyncWorker&) = delete;
    KbSyncWorker& operator=(const KbSyncWorker&) = delete;

    void setWarningHandler(WarningHandler handler) { m_warn = std::move(handler); }
    void setProgressHandler(ProgressHandler handler) { m_progress = std::move(handler); }

    // Starts one run unless one is busy; true when a run was started.
    bool startSync();
    bool isBusy() const { return m_busy.load(); }
    // Blocks until the current run (if any) has ended.
    void waitUntilIdle();
    // Asks a running synchronisation to end after its current write (program exit).
    void requestStop() { m_stop = true; }
    KbSyncResult lastResult() const;

    // The lighting mode the last run recorded (the current mode number of program 1).
    int recordedMode() const { return m_recordedMode; }
    // Bits 5 and 4 of block 1 byte 0 as the keyboard last reported them.
    uint8_t keptBits() const { return m_keptBits; }

private:
    void run();
    KbSyncResult::End runSteps(KbSyncResult& result);
    KbSyncResult::End writeToKeyboard(KbSyncResult& result);
    KbSyncResult::End writeMacroArea(int base, int macroKeys);
    bool writeBlock(int address, const uint8_t* bytes, int count);
    bool keyboardGone() const;
    void raise(const KbWarning& warning);
    void progress(const char* what);
    void finish(const KbSyncResult& result);

    KbSyncParts m_parts;
    WarningHandler m_warn;
    ProgressHandler m_progress;
    std::thread m_thread;
    std::string m_devicePath; // of the run going on, for the device lock
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_idle;
    KbSyncResult m_result;
    int m_recordedMode = 0;
    uint8_t m_keptBits = 0;
    int m_stepsDone = 0;
};

} // namespace kb
