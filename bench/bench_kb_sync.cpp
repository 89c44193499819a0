// Wall time of a full keyboard synchronisation against the simulated keyboard on the real
// clock, as a ratio to the sum of the waits the protocol itself requires (200 ms after the
// settings query, 4 ms for the read-back, 12 ms per write sequence, 10 ms after apply). Goal:
// at most 1.05. Also prints the number of reports each run sends.
#include "common/keys/MacVkAndText.h"
#include "common/macros/MacroLibrary.h"
#include "keyboard/app/KbAppModel.h"
#include "keyboard/app/KbMacroEncoderWriter.h"
#include "keyboard/app/KbSyncWorker.h"
#include "keyboard/device/KbHidLink.h"
#include "sim/SimBackend.h"
#include "sim/SimKeyboard.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Creates any missing parent folders, then truncates and writes; the temporary stream flushes and
// closes at the end of the statement.
void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Rebuilt from nothing on each run. The company and keyboard names in config.ini are the ones main
// passes to identityFromText.
fs::path makeProgramFolder() {
    const fs::path root = fs::temp_directory_path() / "bench_kb_sync";
    fs::remove_all(root);
    writeText(root / "config" / "config.ini",
              "[Init]\nKBCOMPANY_NAME=Tessel Works\nKB_NAME=TK-104 RGB\nCurConfig=1\nVER_SEL=1\nConfgCnt=1\n"
              "ConfigName1=Bench\n");
    std::string layout = "[KBconfig]\n";
    // 160 entries named row_column: p = 47 gives "2_7=51".
    for (int p = 0; p < 160; ++p)
        layout += std::to_string(p / 20) + "_" + std::to_string(p % 20) + "=" + std::to_string(4 + p % 100) + "\n";
    writeText(root / "config" / "KBconfig.ini", layout);
    writeText(root / "1" / "skins" / "1_INI_EN" / "KbIndexText.ini", "[TipText]\n23=t,No keyboard,\n");
    return root;
}

// Twenty macros of 24 key events each (12 presses with pauses) in two groups.
void makeMacros(const fs::path& macroFolder, const keys::MacVkAndText& keyTable) {
    fs::create_directories(macroFolder);
    writeText(macroFolder / "macroGrp.ini", "[MACRO_GROUP_NUM]\nmacGrpNum=0\n");
    // The group list must be loaded before newGroup can add to it.
    macros::KbMacroLibrary library(macroFolder, macroFolder / ".." / "macroReset", keyTable);
    library.loadGroupList();
    for (int group = 0; group < 2; ++group) {
        library.newGroup("Bench" + std::to_string(group));
        for (int m = 0; m < 10; ++m) {
            library.newMacro("Macro" + std::to_string(m));
            macros::KbMacro& macro = library.record(m);
            macro.repeatCount = 1;
            macro.eventCount = 24;
            for (int e = 0; e < 24; ++e) {
                // Events alternate between type 1 and type 2, and kind rises every two events:
                // events 0 and 1 use kind 4, and events 22 and 23 use kind 15.
                macro.type[e] = e % 2 == 0 ? 1 : 2;
                macro.kind[e] = static_cast<uint8_t>(4 + e / 2);
                macro.pause[e] = 50;
            }
        }
        // Each group is saved to its file before the next newGroup opens another.
        library.saveGroup(library.groupFile(library.openGroup()));
    }
}

// Wall time against the protocol's own waits for one sync, plus the number of reports logged.
struct Figures {
    double wallMs = 0;
    double requiredMs = 0;
    size_t reports = 0;
};

Figures measure(kb::KbAppModel& model, kb::KbHidLink& link, sim::SimBackend& backend, kb::KbMacroAreaWriter* writer) {
    // A fresh worker each time. The log is cleared so it holds only this sync's reports.
    kb::KbSyncWorker worker({link, model.settings(), model.keys(), model.store(), writer, {}});
    backend.clearLog();
    const auto start = std::chrono::steady_clock::now();
    worker.startSync();
    // Blocks until the sync has finished, so end marks its completion.
    worker.waitUntilIdle();
    const auto end = std::chrono::steady_clock::now();
    Figures figures;
    figures.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    const auto log = backend.log();
    figures.reports = log.size();
    figures.requiredMs = 200 + 4 + 10; // query, read-back, apply
    // Each feature report with these two bytes adds one 12 ms write sequence: five such reports
    // give 214 + 60 = 274 ms.
    for (const auto& report : log)
        if (report.kind == sim::LoggedReport::Kind::SetFeature && report.bytes.size() > 2 && report.bytes[1] == 0x18 &&
            report.bytes[2] == 0x09)
            figures.requiredMs += 12; // every program frame belongs to one write sequence
    return figures;
}

} // namespace

int main() {
    const fs::path root = makeProgramFolder();
    kb::KbAppModel model(root);
    // A true result from startUp is treated as failure.
    if (model.startUp()) {
        std::fprintf(stderr, "bench_kb_sync: the program folder could not be read\n");
        return 1;
    }
    const keys::MacVkAndText keyTable(keys::CallerKind::Keyboard, model.languageIndex());
    makeMacros(model.macroFolder(), keyTable);

    sim::SimBackend backend;
    const kb::IdentityString identity = kb::identityFromText("Tessel Works", "TK-104 RGB");
    sim::SimKeyboard::Options options;
    options.memoryTop = 16383;
    options.identity.assign(identity.begin(), identity.end());
    backend.addDevice(std::make_shared<sim::SimKeyboard>(options));
    kb::KbHidLink link(backend);
    // The identity check is on only for open, so the simulated keyboard must report the same
    // identity for open to succeed.
    link.setIdentityString(identity);
    link.setIdentityCheck(true);
    if (!link.open()) {
        std::fprintf(stderr, "bench_kb_sync: the simulated keyboard did not open\n");
        return 1;
    }
    link.setIdentityCheck(false);

    // A second library over the same folder loads what makeMacros saved, so the writer sees both
    // groups and their names.
    macros::KbMacroLibrary library(model.macroFolder(), model.languageFolder() / "macroReset", keyTable);
    library.loadGroupList();
    library.loadMacroNames();
    kb::KbMacroEncoderWriter writer(library);

    const Figures plain = measure(model, link, backend, &writer);
    // Key k gets group k / 10 and macro k % 10: key 13 gets group 1, macro 3. The first measure
    // ran before any key had a macro.
    for (int key = 0; key < 20; ++key)
        model.keys().assignMacro(key, key / 10, key % 10, library.groupCount(), 10);
    const Figures withMacros = measure(model, link, backend, &writer);

    std::printf("sync without macros: wall/required waits %.3f (%.1f ms / %.1f ms), %zu reports\n",
                plain.wallMs / plain.requiredMs, plain.wallMs, plain.requiredMs, plain.reports);
    std::printf("sync with 20 macros: wall/required waits %.3f (%.1f ms / %.1f ms), %zu reports\n",
                withMacros.wallMs / withMacros.requiredMs, withMacros.wallMs, withMacros.requiredMs,
                withMacros.reports);
    // The release is sent before the scratch folder is removed.
    link.sendRelease();
    fs::remove_all(root);
    return 0;
}
