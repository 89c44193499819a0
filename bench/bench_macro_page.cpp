// The macro page: showing a macro of 275 events (550 list lines, filled with the list's
// drawing switched off) and the work done for each recorded key event (the event taken into
// the record and the list refilled), each against a plain QListWidget filled with the same
// number of lines in the same run.
#include "common/keys/MacVkAndText.h"
#include "common/macropage/gui/MacroPageView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace {

namespace fs = std::filesystem;

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::random_device device;
    const fs::path root =
        fs::temp_directory_path() / ("tc-bench-macropage-" + std::to_string(device()));
    fs::create_directories(root / "macro");
    std::ofstream(root / "macro" / "macroGrp.ini") << "[MACRO_GROUP_NUM]\nmacGrpNum=0\n";

    const keys::MacVkAndText keyTable(keys::CallerKind::Keyboard, 1);
    macros::KbMacroLibrary library(root / "macro", root / "reset", keyTable);
    library.loadGroupList();
    library.newGroup("Bench");
    library.newMacro("Long");
    macros::KbMacro& record = library.record(0);
    record.eventCount = macros::KbMacro::kMaxEvents;
    for (int i = 0; i < macros::KbMacro::kMaxEvents; ++i) {
        record.kind[static_cast<size_t>(i)] = static_cast<uint8_t>(4 + (i / 2) % 26);
        record.type[static_cast<size_t>(i)] = i % 2 == 0 ? macros::type::Down : macros::type::Up;
        record.pause[static_cast<size_t>(i)] = static_cast<uint16_t>(10 + i);
    }
    library.saveMacro(0);
    library.loadMacroNames();

    macropage::KbMacroPageModel model(library, macropage::MacroPageRules::keyboard());
    model.setRecorder(keyTable, [] { return 0; });
    model.resetList();
    model.click(0);
    model.click(0);
    model.click(1);

    QWidget window;
    window.resize(1100, 600);
    macropage::MacroPageView::Hooks hooks;
    hooks.naming = [&] { return macros::EventNaming{&keyTable, "Left", "Right", "Middle"}; };
    macropage::MacroPageView view(skin::PopupProgram::Keyboard, window, hooks);
    view.place({40, 150, 300, 300}, {360, 150, 360, 300}, {900, 280, 160, 28});
    view.setVisible(true);
    window.show();
    view.setState(&model);

    QListWidget plain(&window);
    plain.setGeometry(360, 150, 360, 300);
    const std::vector<macros::ListLine> lines = model.eventLines(hooks.naming());

    constexpr int kRounds = 40;
    std::vector<double> shown, baseline;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        view.refreshEvents();
        QCoreApplication::processEvents();
        shown.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        plain.clear();
        for (const macros::ListLine& line : lines)
            plain.addItem(QString::fromStdString(line.text));
        QCoreApplication::processEvents();
        baseline.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::printf(
        "show a macro of %d events (%d lines): median %.2f ms (plain list %.2f ms, ratio %.2f)\n",
        macros::KbMacro::kMaxEvents, view.eventList().count(), percentile(shown, 0.5),
        percentile(baseline, 0.5), percentile(shown, 0.5) / percentile(baseline, 0.5));

    // Recording: 1000 synthetic key events, each taken into the record and the list refilled as
    // the page does for a key of the grab. The keyboard keeps at most 100 events per recording,
    // so the recording restarts whenever it is full.
    std::vector<double> perEvent;
    model.toggleRecording();
    for (int i = 0; i < 1000; ++i) {
        if (i % 100 == 0) {
            model.toggleRecording();
            model.toggleRecording();
        }
        const auto key = static_cast<uint8_t>(0x41 + (i / 2) % 26);
        QElapsedTimer timer;
        timer.start();
        model.recordKey(i % 2 == 0, key);
        view.refreshEvents();
        view.eventList().setCurrentRow(view.eventList().count() - 1);
        QCoreApplication::processEvents();
        perEvent.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    model.toggleRecording();
    std::printf(
        "recorded key event to its line shown: median %.3f ms, p99 %.3f ms (over %zu events)\n",
        percentile(perEvent, 0.5), percentile(perEvent, 0.99), perEvent.size());

    std::error_code error;
    fs::remove_all(root, error);
    return 0;
}
