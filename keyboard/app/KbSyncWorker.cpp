#include "keyboard/app/KbSyncWorker.h"

#include "keyboard/device/KbHidLink.h"
#include "platform/os/DeviceLock.h"

#include <future>

namespace kb {

namespace {
// Writes and exchanges of one run, for the progress line: query, header, read-back, four
// lighting blocks, scroll byte, 20 key map columns, two Fn rows, macro area, apply.
constexpr int kProgressSteps = 32;
} // namespace

KbSyncWorker::KbSyncWorker(KbSyncParts parts) : m_parts(std::move(parts)) {}

KbSyncWorker::~KbSyncWorker() {
    requestStop();
    waitUntilIdle();
}

bool KbSyncWorker::startSync() {
    bool expected = false;
    if (!m_busy.compare_exchange_strong(expected, true))
        return false;
    if (m_thread.joinable())
        m_thread.join(); // the previous run has ended (busy was clear)
    m_stop = false;
    m_devicePath = m_parts.link.devicePath(); // read here: the link belongs to the caller's thread
    m_thread = std::thread([this] { run(); });
    return true;
}

void KbSyncWorker::waitUntilIdle() {
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return !m_busy.load(); });
    }
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

KbSyncResult KbSyncWorker::lastResult() const {
    std::lock_guard lock(m_mutex);
    return m_result;
}

void KbSyncWorker::raise(const KbWarning& warning) {
    if (m_warn && warning)
        m_warn(warning);
}

void KbSyncWorker::progress(const char* what) {
    ++m_stepsDone;
    if (m_progress)
        m_progress(m_stepsDone, kProgressSteps, what);
}

bool KbSyncWorker::keyboardGone() const { return m_stop.load() || !m_parts.link.isOpen(); }

// One write sequence; false when the keyboard has gone (or the program ends) and the run
// must end without writing more.
bool KbSyncWorker::writeBlock(int address, const uint8_t* bytes, int count) {
    if (keyboardGone())
        return false;
    m_parts.link.writeBytes(address, bytes, count);
    return !keyboardGone();
}

void KbSyncWorker::run() {
    // A tool or another program writing this keyboard ends its sequence before ours begins:
    // two interleaved memory writes leave a mix of both profiles in the keyboard.
    const platform::DeviceLock deviceLock(m_devicePath);
    KbSyncResult result;
    result.end = runSteps(result);
    finish(result);
}

void KbSyncWorker::finish(const KbSyncResult& result) {
    {
        std::lock_guard lock(m_mutex);
        m_result = result;
        m_busy = false; // step 19
    }
    m_idle.notify_all();
}

KbSyncResult::End KbSyncWorker::runSteps(KbSyncResult& result) {
    KbSettings& settings = m_parts.settings;
    m_stepsDone = 0;
    if (m_parts.saveSelectedMacro) // step 1
        m_parts.saveSelectedMacro();
    KbDeviceBlocks::enableAllModes(settings);                // step 2
    result.macroKeys = m_parts.keys.buildDeviceKeyMap();     // step 3
    // Step 4: the profile as it stands now is saved while the keyboard answers the settings
    // query, so the file's fsync does not lengthen the run.
    auto saving = std::async(std::launch::async, [this, snapshot = settings] {
        return m_parts.store.saveCurrentProfile(snapshot);
    });
    const auto end = writeToKeyboard(result);
    raise(saving.get());
    return end;
}

KbSyncResult::End KbSyncWorker::writeToKeyboard(KbSyncResult& result) {
    KbSettings& settings = m_parts.settings;
    KbHidLink& link = m_parts.link;
    if (m_stop)
        return KbSyncResult::End::KeyboardLost;
    const int base = link.querySettingsBase();               // steps 5 and 7
    progress("settings base");
    // A keyboard that stopped answering during the query went away (a closed link below
    // was never there).
    if (link.deviceLost())
        return KbSyncResult::End::KeyboardLost;
    if (!link.keyboardPresent() || !link.isOpen()) {         // step 6
        raise(KbWarning::tipText(kTipNoKeyboard));
        return KbSyncResult::End::NoKeyboard;
    }
    result.settingsBase = base;
    const Block header = KbDeviceBlocks::header(base);       // step 8
    if (!writeBlock(kHeaderAddress, header.data(), 8))
        return KbSyncResult::End::KeyboardLost;
    progress("header");
    const KbLightingSend send = KbDeviceBlocks::lightingSend(settings, m_recordedMode); // step 9
    if (keyboardGone())
        return KbSyncResult::End::KeyboardLost;
    const std::vector<uint8_t> readBack = link.readBytes(base, 1); // step 10
    if (keyboardGone())
        return KbSyncResult::End::KeyboardLost;
    m_keptBits = static_cast<uint8_t>((readBack.empty() ? 0 : readBack[0]) & 0x30);
    progress("lighting");
    const Block block1 = KbDeviceBlocks::lightingBlock1(settings, m_keptBits, send); // step 11
    const Block block2 = KbDeviceBlocks::lightingBlock2(settings, send);
    settings.reactLedRecord = settings.reactionType;
    const Block programs23{};
    const Block program1 = KbDeviceBlocks::lightingProgram1(settings, send, base);
    for (const auto& [offset, block] : {std::pair{kLightingBlock1Offset, &block1}, {kLightingBlock2Offset, &block2},
                                        {kLightingPrograms23Offset, &programs23}, {kLightingProgram1Offset, &program1}}) {
        if (!writeBlock(base + offset, block->data(), 8))
            return KbSyncResult::End::KeyboardLost;
        progress("lighting");
    }
    const uint8_t scroll = KbDeviceBlocks::scrollByte(settings); // step 12
    if (!writeBlock(base + kScrollOffset, &scroll, 1))
        return KbSyncResult::End::KeyboardLost;
    progress("scroll");
    for (int column = 0; column < kMatrixColumns; ++column) { // step 13
        const Block block = KbDeviceBlocks::keyMapColumn(m_parts.keys.deviceKeyMap(), column);
        if (!writeBlock(base + kKeyMapOffset + 8 * column, block.data(), 8))
            return KbSyncResult::End::KeyboardLost;
        progress("key map");
    }
    for (int row = 0; row < 2; ++row) { // step 14
        const Block block = KbDeviceBlocks::fnRow(settings, row);
        if (!writeBlock(base + (row == 0 ? kFnRow1Offset : kFnRow2Offset), block.data(), 8))
            return KbSyncResult::End::KeyboardLost;
        progress("Fn row");
    }
    if (const auto end = writeMacroArea(base, result.macroKeys); end != KbSyncResult::End::None)
        return end;
    progress("macros");
    if (keyboardGone())
        return KbSyncResult::End::KeyboardLost;
    link.apply(); // step 17
    // The apply frames are the last reports of the run: a keyboard pulled out during them
    // never switched to the new settings.
    if (keyboardGone())
        return KbSyncResult::End::KeyboardLost;
    progress("apply");
    m_recordedMode = settings.ledMode; // step 18
    return KbSyncResult::End::Applied;
}

// Steps 15 and 16: the macro area, for as many slots as there are macro keys. None when
// the run goes on to apply.
KbSyncResult::End KbSyncWorker::writeMacroArea(int base, int macroKeys) {
    if (macroKeys == 0 || !m_parts.macroWriter)
        return KbSyncResult::End::None;
    const KbSettings& settings = m_parts.settings;
    KbMacroAreaJob job;
    job.bindings = settings.macroSlots;
    job.slotCount = macroKeys;
    job.directoryAddress = base + kMacroAreaOffset;
    job.memoryTop = m_parts.link.memoryTop();
    job.lightingMode = settings.ledMode;
    bool lost = false;
    const auto writeChunk = [&](int address, const uint8_t* bytes, int count) {
        lost = lost || !writeBlock(address, bytes, count);
    };
    const KbMacroAreaOutcome outcome =
        m_parts.macroWriter->write(job, writeChunk, [this](const KbWarning& w) { raise(w); });
    if (lost)
        return KbSyncResult::End::KeyboardLost;
    if (outcome == KbMacroAreaOutcome::Stopped)
        return KbSyncResult::End::MacroAreaStopped;
    return KbSyncResult::End::None;
}

} // namespace kb
