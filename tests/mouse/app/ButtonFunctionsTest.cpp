#include "mouse/app/ActionWorker.h"
#include "mouse/app/ButtonAssigner.h"
#include "mouse/app/InputReader.h"
#include "mouse/app/ProfileSender.h"
#include "platform/input/FakeInput.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// A fake clock that lets a test act at a moment of the macro's time line (a release of the
// button 100 ms after the press, say), as the input reader would.
class ScriptedClock final : public platform::Clock {
public:
    TimePoint now() const override { return m_inner.now(); }
    void sleepUntil(TimePoint deadline) override {
        m_inner.sleepUntil(deadline);
        if (m_at && now() - m_start >= *m_at) {
            m_at.reset();
            m_action();
        }
    }
    void at(Duration after, std::function<void()> action) {
        m_start = now();
        m_at = after;
        m_action = std::move(action);
    }

private:
    platform::FakeClock m_inner;
    TimePoint m_start{};
    std::optional<Duration> m_at;
    std::function<void()> m_action;
};

class FakeMacros final : public mouse::MacroSource {
public:
    macros::MouseMacro loadMacro(int group, int index) const override {
        return group == 0 && index < static_cast<int>(macros.size()) ? macros[static_cast<size_t>(index)]
                                                                      : macros::MouseMacro{};
    }
    int macroCount(int group) const override { return group == 0 ? static_cast<int>(macros.size()) : 0; }
    std::vector<macros::MouseMacro> macros;
};

class FakeLauncher final : public mouse::ProgramLauncher {
public:
    bool launch(mouse::DesktopAction action) override {
        started.push_back(action);
        return true;
    }
    std::vector<mouse::DesktopAction> started;
};

// A macro of key presses: each entry is (code, type, pause).
macros::MouseMacro macro(uint8_t mode, std::vector<std::tuple<uint8_t, uint8_t, uint16_t>> events,
                         uint16_t repeats = 1) {
    macros::MouseMacro result{};
    result.mode = mode;
    result.repeatCount = repeats;
    result.eventCount = static_cast<uint8_t>(events.size());
    for (size_t j = 0; j < events.size(); ++j) {
        result.code[j] = std::get<0>(events[j]);
        result.type[j] = std::get<1>(events[j]);
        result.pause[j] = std::get<2>(events[j]);
    }
    return result;
}

class ButtonFunctionsTest : public ::testing::Test {
protected:
    void start(int model) {
        action.reset();
        reader.reset();
        store.reset();
        commands.reset();
        link.reset();
        backend.reset();
        flags.shutdown = 0;
        dir = fs::temp_directory_path() /
              ("mouse_buttons_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(fs::path(TC_SOURCE_DIR) / "assets/mouse/config.ini", dir / "config.ini");
        product = mouse::ProductInfo::read(ini::IniDocument::load(dir / "config.ini"));
        sim::SimMouse::Options options;
        options.model = model;
        simMouse = std::make_shared<sim::SimMouse>(options);
        backend = std::make_unique<sim::SimBackend>(clock);
        backend->addDevice(simMouse);
        link = std::make_unique<mouse::MouseLink>(*backend, clock);
        ASSERT_TRUE(link->open());
        commands = std::make_unique<mouse::MouseCommands>(*link);
        store = std::make_unique<mouse::ProfileStore>(dir / "config.ini", product, model, true);
        store->setCurrentNumber(1);
        store->load(1, mouse::ProfileSource::Saved);
        kind = model == 2 ? mouse::WorkerKind::Software : mouse::WorkerKind::DeviceKeyed;
        reader = std::make_unique<mouse::InputReader>(*link, flags, *store, kind);
        action = std::make_unique<mouse::ActionWorker>(
            mouse::ActionContext{flags, product, *store, buttons, constants, &macroSource,
                                 *commands, &desktop, &launcher, clock, {}},
            kind);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Gives button i the code and sends the button map, as "apply profile" does.
    void bind(int button, int32_t code) {
        store->update([&](mouse::MouseProfile& p) { p.buttonCodes[static_cast<size_t>(button)] = code; });
        mouse::ProfileSender sender(*store, *commands, product, buttons, &macroSource, &desktop);
        sender.sendButtonMap(store->profile());
        backend->clearLog();
    }
    void report(uint8_t code, uint8_t state) {
        const uint8_t bytes[8] = {6, code, state, 0, 0, 0, 0, 0};
        reader->handleReport(bytes, 8);
    }
    // Press of button i (device button i + 1) and the action thread's handling of it.
    void press(int button, uint8_t state = 0) {
        report(static_cast<uint8_t>(0xF1 + button), state);
        action->handlePendingPress();
    }
    std::vector<Bytes> sent() {
        std::vector<Bytes> frames;
        for (const auto& logged : backend->log())
            if (logged.kind == sim::LoggedReport::Kind::SetFeature)
                frames.push_back(logged.bytes);
        return frames;
    }
    int keyPresses(uint8_t key) {
        int count = 0;
        for (const Bytes& frame : sent())
            if (frame[1] == 0x15 && frame[2] == key)
                ++count;
        return count;
    }

    fs::path dir;
    ScriptedClock clock;
    mouse::ProductInfo product;
    std::shared_ptr<sim::SimMouse> simMouse;
    std::unique_ptr<sim::SimBackend> backend;
    std::unique_ptr<mouse::MouseLink> link;
    std::unique_ptr<mouse::MouseCommands> commands;
    std::unique_ptr<mouse::ProfileStore> store;
    mouse::PressFlags flags;
    mouse::ButtonTable buttons;
    mouse::ConstantMacros constants;
    FakeMacros macroSource;
    input::FakeInput desktop;
    FakeLauncher launcher;
    mouse::WorkerKind kind{};
    std::unique_ptr<mouse::InputReader> reader;
    std::unique_ptr<mouse::ActionWorker> action;
};

// The question comes exactly when the change could take the last primary button away: the
// button being changed holds code 1 and no other button does. Changing any other button,
// or one of two primary buttons, asks nothing.
TEST_F(ButtonFunctionsTest, PrimaryButtonQuestion) {
    start(0);
    mouse::ButtonAssigner assigner(*store, product);
    using Codes = std::array<int32_t, mouse::MouseProfile::kMaxButtons>;
    struct Case {
        const char* name;
        Codes codes;
        int button;
        bool asks;
    };
    const Case cases[] = {
        {"one of two primary buttons", {1, 1, 3, 4, 5, 6, 15, 16}, 0, false},
        {"a button beside two primary buttons", {1, 1, 3, 4, 5, 6, 15, 16}, 5, false},
        {"the only primary button", {2, 1, 3, 4, 5, 6, 15, 16}, 1, true},
        {"another button beside the only primary button", {2, 1, 3, 4, 5, 6, 15, 16}, 5, false},
        {"the only primary button is the last one", {2, 3, 3, 4, 5, 6, 15, 1}, 7, true},
        {"no primary button at all", {2, 3, 3, 4, 5, 6, 15, 16}, 2, false},
    };
    for (const Case& c : cases) {
        store->update([&](mouse::MouseProfile& p) { p.buttonCodes = c.codes; });
        EXPECT_EQ(assigner.needsConfirmation(c.button), c.asks) << c.name;
        bool asked = false;
        const auto result = assigner.assign(c.button, 6, [&] { return asked = true, false; });
        EXPECT_EQ(asked, c.asks) << c.name;
        EXPECT_EQ(result, c.asks ? mouse::ButtonAssigner::Result::Cancelled
                                 : mouse::ButtonAssigner::Result::Assigned)
            << c.name;
        EXPECT_EQ(store->profile().buttonCodes[static_cast<size_t>(c.button)],
                  c.asks ? c.codes[static_cast<size_t>(c.button)] : 6)
            << c.name << ": a refusal leaves the button as it was";
    }
    EXPECT_FALSE(assigner.needsConfirmation(8)) << "no such button";
    EXPECT_EQ(assigner.assign(8, 6, [] { return true; }), mouse::ButtonAssigner::Result::NoSuchButton);
}

// After a confirmed change the primary button moves to the next button, or stays on the
// last button when that one was changed.
TEST_F(ButtonFunctionsTest, PrimaryButtonMovesOnOrStays) {
    start(0);
    mouse::ButtonAssigner assigner(*store, product);
    const auto yes = [] { return true; };
    store->update([](mouse::MouseProfile& p) { p.buttonCodes = {2, 1, 3, 4, 5, 6, 15, 16}; });
    EXPECT_EQ(assigner.assign(1, 6, yes), mouse::ButtonAssigner::Result::Assigned);
    EXPECT_EQ(store->profile().buttonCodes[1], 6);
    EXPECT_EQ(store->profile().buttonCodes[2], 1) << "the next button takes the primary button";
    store->update([](mouse::MouseProfile& p) { p.buttonCodes = {2, 3, 3, 4, 5, 6, 15, 1}; });
    EXPECT_EQ(assigner.assign(7, 6, yes), mouse::ButtonAssigner::Result::Assigned);
    EXPECT_EQ(store->profile().buttonCodes[7], 1) << "the last button keeps it";
    store->update([](mouse::MouseProfile& p) { p.buttonCodes = {2, 3, 3, 4, 5, 6, 15, 16}; });
    EXPECT_EQ(assigner.assign(2, 4, yes), mouse::ButtonAssigner::Result::Assigned);
    EXPECT_EQ(store->profile().buttonCodes[3], 1) << "a profile without one gets it back";
}

TEST_F(ButtonFunctionsTest, ConsumerKeyAndProgramsOnModel0) {
    start(0);
    bind(3, 28);
    press(3);
    const auto frames = sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Bytes(frames[0].begin(), frames[0].begin() + 4), (Bytes{0x07, 0x17, 0x00, 0xE2}));
    bind(4, 40);
    press(4);
    EXPECT_EQ(launcher.started, std::vector<mouse::DesktopAction>{mouse::DesktopAction::Terminal});
    EXPECT_EQ(flags.pending, 0);
}

TEST_F(ButtonFunctionsTest, FollowsTheMouseDpiLevelAndReportRate) {
    start(1);
    bind(5, 6);  // DPI switch by the mouse
    bind(6, 14); // report rate
    press(5, 2);
    EXPECT_EQ(store->profile().dpiLevel, 2);
    EXPECT_EQ(ini::readString(dir / "config.ini", "Config1", "DPI_LEVEL", "", 10), "2");
    store->update([](mouse::MouseProfile& p) { p.reportRate = 3; });
    press(6);
    EXPECT_EQ(store->profile().reportRate, 0);
    EXPECT_EQ(ini::readString(dir / "config.ini", "Config1", "USB_SPEED", "", 10), "0");
}

TEST_F(ButtonFunctionsTest, HeldMacroStopsAtTheRelease) {
    start(0);
    macroSource.macros = {macro(2, {{0x04, 1, 20}, {0x04, 2, 3}})}; // 20 ms + 15 ms a round
    bind(3, 256);
    clock.at(std::chrono::milliseconds(100), [&] { report(0xF4, 0x80); });
    press(3);
    // Rounds of 35 ms start at 0, 35 and 70 ms; the release seen at 105 ms ends the macro
    // before the fourth round.
    EXPECT_EQ(keyPresses(0x04), 3);
    const auto frames = sent();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[frames.size() - 2][1], 0x16); // release all: buttons, then keys
    EXPECT_EQ(frames.back(), (Bytes{0x07, 0x15, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ButtonFunctionsTest, SecondPressStopsOrIsIgnoredByMacroMode) {
    for (int macroMode : {0, 1}) {
        start(0);
        store->update([&](mouse::MouseProfile& p) { p.macroMode = macroMode; });
        macroSource.macros = {macro(1, {{0x05, 1, 50}, {0x05, 2, 50}}, 5)};
        bind(3, 256);
        clock.at(std::chrono::milliseconds(120), [&] {
            report(0xF4, 0x80);
            report(0xF4, 0x00); // a second press while the macro plays
        });
        press(3);
        // Macro mode 0: the release does nothing, the second press stops the macro.
        // Macro mode 1: the release stops it, the second press is not taken.
        EXPECT_EQ(keyPresses(0x05), 2) << "macro mode " << macroMode;
        EXPECT_EQ(flags.pending, 0);
    }
}

TEST_F(ButtonFunctionsTest, MacroRules) {
    start(0);
    macros::MouseMacro shortPause = macro(2, {{0x06, 1, 3}, {0x06, 2, 3}});
    constants.setEntry(0, shortPause); // code 31: played once whatever its mode
    bind(2, 31);
    const auto before = clock.now();
    press(2);
    EXPECT_EQ(keyPresses(0x06), 1);
    EXPECT_EQ(clock.now() - before, std::chrono::milliseconds(15 + 15 + 20)); // + release all

    macroSource.macros = {macro(0, {{0x07, 1, 20}})};
    bind(4, 256 + 1); // macro index 1 of a group of one macro: not played
    backend->clearLog();
    press(4);
    EXPECT_TRUE(sent().empty());
    bind(4, macros::MouseMacro{}.mode == 0 ? 256 : 0);
    macroSource.macros[0].repeatCount = 0;
    macroSource.macros[0].mode = 1; // repeat count 0 plays nothing
    bind(4, 256);
    press(4);
    EXPECT_EQ(keyPresses(0x07), 0);
}

TEST_F(ButtonFunctionsTest, Model2SoftwareFunctions) {
    start(2);
    bind(3, 31); // Ctrl + C
    press(3);
    EXPECT_EQ(desktop.events(), (std::vector<std::string>{"key E0 down", "key 06 down", "key 06 up",
                                                           "key E0 up"}));
    bind(4, 38);
    press(4);
    EXPECT_EQ(launcher.started, std::vector<mouse::DesktopAction>{mouse::DesktopAction::LockSession});
    // DPI up from level 0 with level 1 disabled goes to level 2 and is sent in the model 2 form.
    store->update([](mouse::MouseProfile& p) {
        p.dpiLevel = 0;
        p.dpiEnabled = {1, 0, 1, 1};
    });
    commands->sendLightingMode(0);
    commands->fillModel2LevelCodes({0, 1, 2, 4});
    bind(5, 15);
    press(5);
    EXPECT_EQ(store->profile().dpiLevel, 2);
    const Bytes last = sent().back();
    EXPECT_EQ(Bytes(last.begin(), last.begin() + 4), (Bytes{0x07, 0x09, 0x02, (3 + 8) * 16}));
}

TEST_F(ButtonFunctionsTest, Model2HeldMacroStopsAtTheRelease) {
    start(2);
    macroSource.macros = {macro(2, {{0x04, 1, 30}, {0xF0, 1, 10}, {0x04, 2, 10}})};
    bind(3, 256);
    clock.at(std::chrono::milliseconds(100), [&] { report(0xF0, 0x80); });
    press(3);
    const auto events = desktop.events();
    int presses = 0;
    for (const auto& line : events)
        presses += line == "key 04 down";
    // Pauses of 30, 15 and 15 ms: the second round starts at 60 ms and the release is seen
    // after its second event (105 ms); the left button and the key it still holds are let go.
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
              (std::vector<std::string>{"button left up", "key 04 up"}))
        << ::testing::PrintToString(events);
    EXPECT_FALSE(desktop.isButtonDown(input::MouseButton::Left));
}

} // namespace
