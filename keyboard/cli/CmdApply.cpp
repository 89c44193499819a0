/*
 * Runs the apply command: it loads the program model from the program folder, switches to another
 * stored profile if one is asked for, opens the keyboard, builds the macro library and its encoder
 * writer, and hands all of these to a KbSyncWorker for one synchronisation. The worker runs on its
 * own thread, so the command starts it and then blocks until it is idle before reading the result.
 * Warnings and progress arrive through handlers that are set before the start, and they print on
 * err.
 */
#include "common/keys/MacVkAndText.h"
#include "common/macros/MacroLibrary.h"
#include "keyboard/app/KbAppModel.h"
#include "keyboard/app/KbMacroEncoderWriter.h"
#include "keyboard/app/KbSyncWorker.h"
#include "keyboard/cli/CliContext.h"
#include "keyboard/device/KbHidLink.h"

namespace cli {

namespace {

// Gives the text for the final progress line; None means the worker never finished a run and shows
// as "not run".
const char* endText(kb::KbSyncResult::End end) {
    switch (end) {
    case kb::KbSyncResult::End::Applied: return "written and applied";
    case kb::KbSyncResult::End::NoKeyboard: return "no keyboard present";
    case kb::KbSyncResult::End::KeyboardLost: return "the keyboard went away";
    case kb::KbSyncResult::End::MacroAreaStopped: return "the macro area did not fit; not applied";
    case kb::KbSyncResult::End::None: break;
    }
    return "not run";
}

} // namespace

// apply [--profile N]: one synchronisation of the current profile (or of profile N, which
// becomes the current profile) into the keyboard.
int runApply(CliContext& context, const std::vector<std::string>& args) {
    long profile = 0;
    // Accepts either no arguments or exactly "--profile N". Without the option, profile stays 0,
    // which means the current profile is kept.
    if (!(args.empty() || (args.size() == 2 && args[0] == "--profile" && parseNumber(args[1], profile)))) {
        *context.err << "tesselctl: apply [--profile N]\n";
        return 2;
    }
    kb::KbAppModel model(context.programDir);
    if (const kb::KbWarning warning = model.startUp()) {
        *context.err << "tesselctl: " << model.warningText(warning) << "\n";
        return 1;
    }
    if (profile != 0) {
        // Profile numbers count from 1 up to profileCount, so 0 or a negative N is refused here.
        if (profile < 1 || profile > model.store().profileCount()) {
            *context.err << "tesselctl: there is no profile " << profile << "\n";
            return 2;
        }
        // A failed switch only prints its warning, and the run goes on with whichever profile is
        // then current.
        if (const kb::KbWarning warning = model.store().switchProfile(static_cast<int>(profile)))
            *context.err << "tesselctl: " << model.warningText(warning) << "\n";
    }
    kb::KbHidLink link(*context.backend);
    if (!openKeyboard(context, link))
        return 1;
    const keys::MacVkAndText keyTable(keys::CallerKind::Keyboard, model.languageIndex());
    macros::KbMacroLibrary library(model.macroFolder(), model.languageFolder() / "macroReset", keyTable);
    library.loadGroupList();
    kb::KbMacroEncoderWriter macroWriter(library);
    // The empty last part leaves saveSelectedMacro unset, so the worker skips saving an open
    // macro.
    kb::KbSyncWorker worker({link, model.settings(), model.keys(), model.store(), &macroWriter, {}});
    bool warned = false;
    worker.setWarningHandler([&](const kb::KbWarning& warning) {
        *context.err << "\ntesselctl: " << model.warningText(warning) << "\n";
        warned = true;
    });
    worker.setProgressHandler([&](int done, int total, const char* what) {
        *context.err << "\rapplying profile " << model.store().currentProfile() << ": " << done << "/" << total
                     << " " << what << "            " << std::flush;
    });
    // A fresh worker is never busy, so this start is not refused. The wait lets the handlers and
    // lastResult be read on this thread.
    worker.startSync();
    worker.waitUntilIdle();
    const kb::KbSyncResult result = worker.lastResult();
    *context.err << "\rapplying profile " << model.store().currentProfile() << ": " << endText(result.end)
                 << "                    \n";
    link.sendRelease();
    // Any warning makes the status 1, even when the profile reached the keyboard and was applied.
    return result.end == kb::KbSyncResult::End::Applied && !warned ? 0 : 1;
}

} // namespace cli
