#pragma once

#include "mouse/app/PressFlags.h"
#include "mouse/app/ProfileStore.h"
#include "mouse/device/MouseLink.h"

#include <functional>
#include <thread>

namespace mouse {

// The kinds of worker pair: models 0, 1 and 3 report every program-handled button by its
// number and the mouse keeps the macros' keys; model 2 reports releases under one code and
// the program does more of the work itself.
enum class WorkerKind { DeviceKeyed, Software };

// The input reader thread: blocks on the mouse's input reports and turns each into the
// flag updates that start and stop what the action thread does. It does nothing else, so no
// report waits on it.
class InputReader {
public:
    InputReader(MouseLink& link, PressFlags& flags, const ProfileStore& store, WorkerKind kind);
    ~InputReader();

    void start();
    // Ends the thread: wakes the blocked read and joins.
    void stop();
    // One report, as the thread handles it (tests drive this directly).
    void handleReport(const uint8_t* report, int length);
    // Called on the reader thread when the mouse is gone (the read failed for good).
    void setGoneCallback(std::function<void()> callback) { m_gone = std::move(callback); }

private:
    void run();
    void press(int code, int state, int macroMode);
    void releaseDeviceKeyed(int mode, int macroMode);
    void toggleHeld(int mode, int macroMode);

    MouseLink& m_link;
    PressFlags& m_flags;
    const ProfileStore& m_store;
    WorkerKind m_kind;
    std::function<void()> m_gone;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
};

} // namespace mouse
