/*
 * Runs the actions of mouse button presses on a thread of its own. The thread waits on the shared
 * PressFlags and, for each pending press, handles every button whose device number matches the
 * pressed code. A worker of kind DeviceKeyed applies DPI and report-rate marks and plays button
 * macros, constant macros, consumer keys or a terminal launch. A software worker steps the DPI
 * level, runs functions or plays stored macros through the synthesizer. Each profile change goes
 * through the store, then the changed callback, then a write of that setting for the current
 * profile.
 */
#include "mouse/app/ActionWorker.h"

#include "mouse/app/ButtonFunctionTables.h"
#include "mouse/app/MacroPlayer.h"
#include "mouse/app/SoftwareMacroPlayer.h"

namespace mouse {

ActionWorker::ActionWorker(ActionContext context, WorkerKind kind)
    : m_context(std::move(context)), m_kind(kind) {}

// Stopping joins the thread, so everything the context refers to must outlive the worker.
ActionWorker::~ActionWorker() { stop(); }

void ActionWorker::start() {
    // Call once: assigning to a std::thread that is still joinable ends the program.
    m_thread = std::thread([this] { run(); });
}

void ActionWorker::stop() {
    // Shutdown is requested before the join so that the run loop can leave; stop without start, or
    // a second stop, joins nothing.
    m_context.flags.requestShutdown();
    if (m_thread.joinable())
        m_thread.join();
}

void ActionWorker::run() {
    while (m_context.flags.waitForPress())
        handlePendingPress();
}

void ActionWorker::handlePendingPress() {
    PressFlags& flags = m_context.flags;
    if (flags.pending) {
        const int code = flags.lastCode;
        for (int i = 0; i < m_context.product.buttonCount; ++i) {
            // A button matches when its device number plus 240 equals the code, e.g. device number
            // 5 for code 245; every matching button is handled, not only the first.
            if (m_context.product.deviceButton[static_cast<size_t>(i)] + 240 != code)
                continue;
            if (m_kind == WorkerKind::DeviceKeyed)
                handleDeviceKeyed(i);
            else
                handleSoftware(i);
        }
    }
    // Both flags are cleared after each wake, whether or not a press was pending.
    flags.pending = 0;
    flags.stop = 0;
}

void ActionWorker::handleDeviceKeyed(int button) {
    // The slot's mode is put into the flags before any player is built on those same flags.
    m_context.flags.playingMode = m_context.buttons.slotMode(button);
    const ButtonTable::Marks marks = m_context.buttons.marks(button);
    if (marks.dpi)
        followDpiLevel();
    if (marks.reportRate)
        stepReportRate();
    const int32_t code = m_context.store.profile().buttonCodes[static_cast<size_t>(button)];
    // Codes of 256 and up are macros, 31 to 38 pick a constant macro (31 gives entry 0), others
    // may be consumer keys, and 40 launches a terminal; any remaining code does nothing.
    if (code >= 256) {
        playButtonMacro(button, code);
    } else if (code >= 31 && code <= 38) {
        MacroPlayer player(m_context.commands, m_context.synthesizer, m_context.flags,
                           m_context.clock);
        player.play(m_context.constantMacros.entry(code - 31), RepeatRule::Once);
    } else if (auto usage = consumerUsage(code)) {
        m_context.commands.sendConsumerKey(*usage);
    } else if (code == 40) {
        launch(DesktopAction::Terminal);
    }
}

void ActionWorker::playButtonMacro(int button, int32_t code) {
    // Example: code 770 gives group 2 and index 2. The button's own slot is played only if the
    // index is below the group's macro count, and with no macro source that count is 0.
    const int group = code / 256 - 1;
    const int index = code % 256;
    const int count = m_context.macroSource ? m_context.macroSource->macroCount(group) : 0;
    if (group > 12 || index >= count)
        return;
    MacroPlayer player(m_context.commands, m_context.synthesizer, m_context.flags,
                       m_context.clock);
    player.play(m_context.buttons.slot(button), RepeatRule::ByMode);
}

void ActionWorker::followDpiLevel() {
    const int level = m_context.flags.lastState;
    // The level the mouse reported in lastState becomes the profile's level, then the window
    // repaints and the level is written.
    m_context.store.update([&](MouseProfile& profile) { profile.dpiLevel = level; });
    changed();
    m_context.store.levelWrite(m_context.store.currentNumber());
}

void ActionWorker::stepReportRate() {
    m_context.store.update([](MouseProfile& profile) {
        // Cycles 0, 1, 2, 3 and back to 0; any value above 3 also goes to 0.
        profile.reportRate = static_cast<uint8_t>(profile.reportRate >= 3 ? 0 : profile.reportRate + 1);
    });
    changed();
    m_context.store.rateWrite(m_context.store.currentNumber());
}

void ActionWorker::handleSoftware(int button) {
    const ButtonTable::Marks marks = m_context.buttons.marks(button);
    const int32_t code = m_context.store.profile().buttonCodes[static_cast<size_t>(button)];
    if (marks.softwareDpi != SoftwareDpi::None) {
        softwareDpi(marks.softwareDpi);
    } else if (code < 256) {
        softwareFunction(code);
    } else if (m_context.synthesizer) {
        // Unlike playButtonMacro there is no minus one here: code 770 gives group 3, index 2.
        // Stored macros play only with a synthesizer; without one the press is dropped.
        const int group = code / 256;
        const int index = code % 256;
        m_context.flags.playingMode = m_context.buttons.storeMode(group, index);
        SoftwareMacroPlayer player(*m_context.synthesizer, m_context.flags, m_context.clock);
        player.play(m_context.buttons.storeEntry(group, index));
    }
}

void ActionWorker::softwareDpi(SoftwareDpi function) {
    // A double click is sent as two left clicks, each held 10 ms, 50 ms apart, before the level
    // steps as for the other functions.
    if (function == SoftwareDpi::DoubleClick && m_context.synthesizer) {
        input::InputSynthesizer& synthesizer = *m_context.synthesizer;
        const auto step = [&](int ms) { m_context.clock.sleepFor(std::chrono::milliseconds(ms)); };
        synthesizer.button(input::MouseButton::Left, true);
        step(10);
        synthesizer.button(input::MouseButton::Left, false);
        step(50);
        synthesizer.button(input::MouseButton::Left, true);
        step(10);
        synthesizer.button(input::MouseButton::Left, false);
    }
    int level = 0;
    m_context.store.update([&](MouseProfile& profile) {
        profile.dpiLevel = steppedDpiLevel(function, profile.dpiLevel, profile.dpiEnabled);
        level = profile.dpiLevel;
    });
    // Unlike followDpiLevel, the new level is also sent to the mouse.
    m_context.commands.sendDpiLevelModel2(level);
    changed();
    m_context.store.levelWrite(m_context.store.currentNumber());
}

void ActionWorker::launch(DesktopAction action) {
    // With no launcher (no desktop) a launch does nothing.
    if (m_context.launcher)
        m_context.launcher->launch(action);
}

void ActionWorker::changed() {
    // The callback is optional; an empty one means no window to repaint.
    if (m_context.changed)
        m_context.changed();
}

} // namespace mouse
