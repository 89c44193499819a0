/*
 * Drives MacroRecorder for both record types. A Recording starts recording on a fresh record and
 * feeds it key downs and ups, while a fake clock reports each step's time in milliseconds since
 * midnight. The checks cover how downs and ups become events, how the pause after each event is
 * measured, and which presses are dropped: auto-repeat, keys held before the start, and presses
 * over the limits. They also cover how start and stop set up and finish the record. Recorded codes
 * are compared after VkToUsage, because the record holds translated codes.
 */
#include "common/macros/MacroRecorder.h"

#include <gtest/gtest.h>
#include <vector>

using namespace macros;

namespace {

// Virtual key codes for A and B.
constexpr uint8_t kA = 0x41, kB = 0x42;

struct Step {
    bool down;
    uint8_t key;
    int time; // ms since midnight when the event arrives
};

// Runs a recording of the steps on a fresh record with a clock that reads each step's time.
template <class Record> struct Recording {
    // The caller kind follows the record type, so each record is translated with its own table.
    keys::MacVkAndText keys{
        std::is_same_v<Record, KbMacro> ? keys::CallerKind::Keyboard : keys::CallerKind::Mouse, 1};
    Record record{};
    int now = 0;
    MacroRecorder<Record> recorder;
    std::vector<MacroNotice> notices;

    // The clock lambda reads now, which run sets before each event, so a measured pause equals the
    // difference of step times. start is called here, so every Recording is ready to take events.
    explicit Recording(RecorderLimits limits) : recorder(keys, limits, [this] { return now; }) {
        recorder.start(record, "Rec");
    }
    void run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            now = step.time;
            const auto result = recorder.keyEvent(step.down, step.key);
            // Only results that carry a notice are kept, in arrival order.
            if (result.notice)
                notices.push_back(result.notice);
        }
    }
};

// The keyboard record keeps an event's code in kind, the mouse record in code.
uint8_t codeOf(const KbMacro& macro, int i) {
    return macro.kind[static_cast<size_t>(i)];
}
uint8_t codeOf(const MouseMacro& macro, int i) {
    return macro.code[static_cast<size_t>(i)];
}

template <class Record>
void expectEvents(const Recording<Record>& rec,
                  const std::vector<std::pair<uint8_t, uint8_t>>& keyAndType,
                  const std::vector<uint16_t>& pauses) {
    // The ASSERT stops the helper before the loop can read past the recorded events.
    ASSERT_EQ(rec.recorder.events(), static_cast<int>(keyAndType.size()));
    for (size_t i = 0; i < keyAndType.size(); ++i) {
        EXPECT_EQ(codeOf(rec.record, static_cast<int>(i)), rec.keys.VkToUsage(keyAndType[i].first))
            << "event " << i;
        EXPECT_EQ(rec.record.type[i], keyAndType[i].second) << "event " << i;
        EXPECT_EQ(rec.record.pause[i], pauses[i]) << "pause after event " << i;
    }
}

} // namespace

TEST(MacroRecorder, KeyOrderPausesAutoRepeatAndKeysHeldBeforeTheStart) {
    // Type 1 is a down and type 2 an up. Each pause runs to the next event's time. When a
    // recording holds more than one event, its last event gets a pause of 1 on the keyboard; a
    // single event keeps 0.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::pair<uint8_t, uint8_t>> events;
        std::vector<uint16_t> kbPauses; // the mouse's newest pause is 30 instead of 1
    };
    // Auto-repeated downs and ups of keys not recorded as down are dropped. Across midnight the
    // clock wraps: 100 ms to 86,400,000 plus 50 gives 150. A gap of 120,000 ms is stored as 65535.
    const Case cases[] = {
        {"A down, B down, A up, B up",
         {{true, kA, 1000}, {true, kB, 1100}, {false, kA, 1250}, {false, kB, 1300}},
         {{kA, 1}, {kB, 1}, {kA, 2}, {kB, 2}},
         {100, 150, 50, 1}},
        {"a held key repeats its down",
         {{true, kA, 0}, {true, kA, 30}, {true, kA, 60}, {false, kA, 90}},
         {{kA, 1}, {kA, 2}},
         {90, 1}},
        {"a key down before the start",
         {{false, kA, 0}, {true, kB, 10}, {false, kA, 20}, {false, kB, 40}},
         {{kB, 1}, {kB, 2}},
         {30, 1}},
        {"across midnight",
         {{true, kA, 86'399'900}, {false, kA, 50}},
         {{kA, 1}, {kA, 2}},
         {150, 1}},
        {"two minutes", {{true, kA, 0}, {false, kA, 120'000}}, {{kA, 1}, {kA, 2}}, {65535, 1}},
        {"one event", {{true, kA, 500}}, {{kA, 1}}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recording<KbMacro> kb(RecorderLimits::keyboard());
        kb.run(c.steps);
        expectEvents(kb, c.events, c.kbPauses);
        Recording<MouseMacro> mouse(RecorderLimits::mouse());
        mouse.run(c.steps);
        std::vector<uint16_t> mousePauses = c.kbPauses;
        // Only when there are at least two events does the mouse's last pause become 30.
        if (mousePauses.size() > 1)
            mousePauses.back() = 30;
        expectEvents(mouse, c.events, mousePauses);
    }
}

TEST(MacroRecorder, EventLimitsOfEachProgram) {
    // Pairs of down and up on changing keys: no auto-repeat, downs within their limit.
    auto pairs = [](int count) {
        std::vector<Step> steps;
        for (int i = 0; i < count; ++i) {
            const auto key = static_cast<uint8_t>(kA + i % 20);
            steps.push_back({true, key, i * 10});
            steps.push_back({false, key, i * 10 + 5});
        }
        return steps;
    };
    // 52 pairs give 104 events. The keyboard keeps 100, and stop returns that count and stores it
    // in the record.
    Recording<KbMacro> kb(RecorderLimits::keyboard());
    kb.run(pairs(52));
    EXPECT_EQ(kb.recorder.events(), 100) << "the 101st event and later are dropped";
    EXPECT_TRUE(kb.notices.empty()) << "silently";
    EXPECT_EQ(kb.recorder.stop(), 100);
    EXPECT_EQ(kb.record.eventCount, 100);

    Recording<MouseMacro> mouse(RecorderLimits::mouse());
    // 109 pairs give 218 events: 216 are kept, and each of the two dropped events brings a TipName
    // entry 24 notice.
    mouse.run(pairs(109));
    EXPECT_EQ(mouse.recorder.events(), 216);
    ASSERT_EQ(mouse.notices.size(), 2u) << "the limit message for each further key";
    EXPECT_EQ(mouse.notices[0].list, TextList::TipName);
    EXPECT_EQ(mouse.notices[0].entry, 24);
}

TEST(MacroRecorder, KeyDownLimitAndTheNineHeldKeys) {
    // These limits allow three downs. A, B and A are kept, B's second down is dropped together
    // with its up, and A's up still lands as event 5.
    Recording<KbMacro> limited({20, 3, 1, {}});
    limited.run({{true, kA, 0},
                 {false, kA, 1},
                 {true, kB, 2},
                 {false, kB, 3},
                 {true, kA, 4},
                 {true, kB, 5},
                 {false, kB, 6},
                 {false, kA, 7}});
    EXPECT_EQ(limited.recorder.events(), 6) << "the fourth down and its up are dropped";
    EXPECT_EQ(limited.record.type[5], type::Up);

    Recording<KbMacro> held(RecorderLimits::keyboard());
    std::vector<Step> steps;
    // Ten keys go down with no up between them, against the keyboard's limit of nine held keys.
    for (int i = 0; i < 10; ++i)
        steps.push_back({true, static_cast<uint8_t>(kA + i), i});
    steps.push_back({false, static_cast<uint8_t>(kA + 9), 20});
    steps.push_back({false, kA, 21});
    held.run(steps);
    EXPECT_EQ(held.recorder.events(), 10)
        << "nine downs, the tenth key and its up dropped, A's up kept";
    EXPECT_EQ(codeOf(held.record, 9), held.keys.VkToUsage(kA));
}

TEST(MacroRecorder, StartResetsTheRecordByEachProgramsRule) {
    keys::MacVkAndText kbKeys(keys::CallerKind::Keyboard, 1);
    KbMacro kb{};
    kb.mode = 0x0E;
    kb.repeatCount = 9;
    kb.eventCount = 5;
    kb.pause[3] = 77;
    // The clock always reads 0, since no pause is checked here.
    MacroRecorder<KbMacro> kbRecorder(kbKeys, RecorderLimits::keyboard(), [] { return 0; });
    kbRecorder.start(kb, "Take");
    EXPECT_EQ(kb.mode, 0x0E) << "the keyboard keeps the mode byte";
    EXPECT_EQ(kb.repeatCount, 1);
    EXPECT_EQ(kb.eventCount, 0);
    EXPECT_EQ(kb.pause[3], 0);
    // start sets the second extra header byte to 10.
    EXPECT_EQ(kb.extraHeader[1], 10);
    EXPECT_EQ(kb.nameText(), "Take");

    keys::MacVkAndText mouseKeys(keys::CallerKind::Mouse, 1);
    MouseMacro mouse{};
    mouse.mode = 2;
    mouse.repeatCount = 9;
    MacroRecorder<MouseMacro> mouseRecorder(mouseKeys, RecorderLimits::mouse(), [] { return 0; });
    mouseRecorder.start(mouse, "Take");
    EXPECT_EQ(mouse.mode, 0) << "the mouse starts in mode 0";
    EXPECT_EQ(mouse.repeatCount, 1);
    // Down A, up A and down B make three events, and B is still held when recording stops.
    mouseRecorder.keyEvent(true, kA);
    mouseRecorder.keyEvent(false, kA);
    mouseRecorder.keyEvent(true, kB);
    EXPECT_EQ(mouse.eventCount, 0) << "counted only when the recording stops";
    EXPECT_EQ(mouseRecorder.stop(), 3);
    EXPECT_EQ(mouse.eventCount, 3);
    EXPECT_FALSE(mouseRecorder.keyEvent(false, kB).recorded) << "nothing after the stop";
}
