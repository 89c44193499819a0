#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace mouse {

// The flags the input reader thread and the action thread share. Each is one atomic word;
// the reader sets the pending press and the stop request, the action thread clears them.
// Instead of both threads looking at the flags every few milliseconds, the reader wakes the
// action thread as soon as it sets a pending press, and an idle program sleeps.
struct PressFlags {
    std::atomic<int> pending{0};
    std::atomic<int> lastCode{0};   // byte 1 of the report that set the pending press
    std::atomic<int> lastState{0};  // byte 2 of that report: the new DPI level on DPI presses
    std::atomic<int> stop{0};
    std::atomic<int> held{0};
    std::atomic<int> playingMode{0}; // mode byte of the macro of the button being handled
    std::atomic<int> shutdown{0};

    // Reader side: a new press is waiting.
    void wakeAction() {
        { std::lock_guard lock(m_mutex); }
        m_wake.notify_all();
    }
    // Action side: blocks until a press is pending or the workers stop. True for a press.
    bool waitForPress() {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [&] { return pending.load() != 0 || shutdown.load() != 0; });
        return shutdown.load() == 0;
    }
    void requestShutdown() {
        shutdown = 1;
        wakeAction();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
};

} // namespace mouse
