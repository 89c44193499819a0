/*
 * Runs the reader thread, which blocks on input reports with no timeout and passes each non-empty
 * report to handleReport. It ends on a failed read, calling the gone callback unless a stop was
 * requested. handleReport sorts reports by their first byte (6) and their code byte into presses
 * and releases, and writes only PressFlags, to which the action thread reacts.
 */
#include "mouse/app/InputReader.h"

#include <vector>

namespace mouse {

InputReader::InputReader(MouseLink& link, PressFlags& flags, const ProfileStore& store,
                         WorkerKind kind)
    : m_link(link), m_flags(flags), m_store(store), m_kind(kind) {}

InputReader::~InputReader() { stop(); }

void InputReader::start() {
    // Cleared before the thread starts, so a stop left over from an earlier run does not end the
    // new loop at once.
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
}

void InputReader::stop() {
    m_stopping = true;
    // m_stopping is set first, so the failure of the read woken here is not reported as the mouse
    // being gone. Without the wake, join would wait for the next report.
    m_link.interruptInput();
    if (m_thread.joinable())
        m_thread.join();
}

void InputReader::run() {
    // The buffer is at least 64 bytes even when the link reports a shorter input report length.
    std::vector<uint8_t> report(std::max<size_t>(m_link.inputReportLength(), 64), 0);
    while (!m_stopping) {
        const int count = m_link.readInput(report.data(), report.size(), -1);
        if (count < 0) {
            if (!m_stopping && m_gone)
                m_gone();
            return;
        }
        if (count > 0)
            handleReport(report.data(), count);
    }
}

void InputReader::handleReport(const uint8_t* report, int length) {
    const int macroMode = m_store.profile().macroMode;
    const int mode = m_flags.playingMode.load();
    const bool ours = length >= 3 && report[0] == 6;
    if (!ours) {
        // Model 2 counts any other report as a change of the held button.
        if (m_kind == WorkerKind::Software)
            toggleHeld(mode, macroMode);
        return;
    }
    const int code = report[1];
    // Codes from 0xF1 up are presses. On DeviceKeyed, a state byte of 0x80 under such a code is a
    // release.
    if (code >= 0xF1) {
        if (m_kind == WorkerKind::DeviceKeyed && report[2] == 0x80)
            releaseDeviceKeyed(mode, macroMode);
        else
            press(code, report[2], macroMode);
        return;
    }
    if (m_kind == WorkerKind::Software)
        releaseDeviceKeyed(mode, macroMode); // model 2 reports every release as 0xF0 or below
    else
        toggleHeld(mode, macroMode);
}

void InputReader::press(int code, int state, int macroMode) {
    m_flags.held = 1;
    // Only a press that arrives while nothing is pending is recorded and wakes the action thread.
    // A further press during a pending one only asks to stop, and only when macroMode is 0.
    if (!m_flags.pending) {
        // A stop request left over from an earlier release means nothing for this press.
        m_flags.stop = 0;
        m_flags.lastCode = code;
        m_flags.lastState = state;
        m_flags.pending = 1;
        m_flags.wakeAction();
    } else if (macroMode == 0) {
        m_flags.stop = 1;
    }
}

void InputReader::releaseDeviceKeyed(int mode, int macroMode) {
    m_flags.held = 0;
    if ((mode & 2) || macroMode != 0)
        m_flags.stop = 1;
}

void InputReader::toggleHeld(int mode, int macroMode) {
    m_flags.held = m_flags.held ? 0 : 1;
    // held flips on every such report. Stop is requested when playing-mode bit 1 is set or
    // macroMode is nonzero; otherwise it is requested only when a press is pending and the button
    // has just become held again.
    if ((mode & 2) || macroMode != 0)
        m_flags.stop = 1;
    else if (m_flags.pending && m_flags.held)
        m_flags.stop = 1;
}

} // namespace mouse
