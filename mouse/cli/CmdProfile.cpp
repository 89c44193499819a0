/*
 * Handles the profile verbs on config.ini: switch, save, discard and export work on the file and
 * open the mouse only to learn its model, while reset and import need the mouse because the
 * changed profile is sent at once. For reset and import the file write is held back for
 * applyProfile, so config.ini is written in the same step as the send.
 */
#include "mouse/cli/MouseCliContext.h"

namespace mousecli {
namespace {

// Opens the mouse only to learn its model (the profile's DPI keys depend on it); the
// file-only operations go on without a mouse.
void learnModel(CliContext& context, mouse::MouseSession& session) {
    if (!session.openDevice().ok)
        *context.err << "caliperctl: no mouse found; DPI levels are left as they are in the file\n";
}

// Returns the exit status: 0 when the mouse opened, 1 after printing why it did not.
int needMouse(CliContext& context, mouse::MouseSession& session) {
    const mouse::StartResult opened = session.openDevice();
    if (!opened.ok)
        *context.err << "caliperctl: " << opened.error << "\n";
    return opened.ok ? 0 : 1;
}

// Maps a store result to an exit status, printing the error on failure or the done message on
// success.
int report(CliContext& context, const mouse::StoreResult& result, const std::string& done) {
    if (!result.ok) {
        *context.err << "caliperctl: " << result.error << "\n";
        return 1;
    }
    *context.out << done << "\n";
    return 0;
}

} // namespace

int runProfile(CliContext& context, const std::vector<std::string>& args) {
    const std::string verb = args.empty() ? "" : args[0];
    const bool takesValue = verb == "switch" || verb == "export" || verb == "import";
    const bool plain = verb == "save" || verb == "discard" || verb == "reset";
    // switch, export and import take exactly one value, and save, discard and reset take none;
    // anything else, including no verb, is a usage error.
    if (!(takesValue && args.size() == 2) && !(plain && args.size() == 1)) {
        *context.err << "caliperctl: usage: profile switch N|save|discard|reset|export FILE|import FILE\n";
        return 2;
    }
    mouse::MouseSession session(context.setup(false));
    session.readSettings();
    mouse::ProfileStore& store = session.store();
    if (verb == "switch") {
        long number = 0;
        // Only profiles 1 to 4 can be chosen here, unlike apply, which accepts 1 to 5.
        if (!parseNumber(args[1], number) || number < 1 || number > 4) {
            *context.err << "caliperctl: profile switch takes a profile number from 1 to 4\n";
            return 2;
        }
        learnModel(context, session);
        store.load(store.currentNumber(), mouse::ProfileSource::Saved);
        store.switchTo(static_cast<int>(number));
        store.writeCurrentNumber();
        *context.out << "profile " << number << " is current (not yet sent to the mouse)\n";
        return 0;
    }
    if (verb == "save" || verb == "discard" || verb == "export") {
        learnModel(context, session);
        store.load(store.currentNumber(), mouse::ProfileSource::Saved);
        if (verb == "save") {
            const ini::WriteResult written = store.save();
            return report(context, {written.ok, written.error}, "profile saved");
        }
        if (verb == "discard") {
            store.discard();
            *context.out << "profile " << store.currentNumber()
                         << " holds the settings last sent to the mouse\n";
            return 0;
        }
        return report(context, store.exportTo(args[1]), "settings exported to " + args[1]);
    }
    if (int status = needMouse(context, session); status != 0)
        return status;
    session.loadProfileAndMacros();
    if (verb == "reset") {
        store.reset(mouse::WriteTime::WithNextApply);
    } else if (mouse::StoreResult imported = store.importFrom(args[1], mouse::WriteTime::WithNextApply);
               !imported.ok) {
        return report(context, imported, "");
    }
    // If the send fails, the store already holds the new settings, so the message says they
    // reached the profile but not the mouse, and the exit status is 1.
    if (const mouse::SendResult sent = session.applyProfile(); !sent.ok) {
        *context.err << "caliperctl: " << (verb == "reset" ? "factory settings restored" : "settings imported")
                     << " into the profile, but " << sent.error << "\n";
        return 1;
    }
    *context.out << (verb == "reset" ? "factory settings restored" : "settings imported")
                 << " and sent to the mouse\n";
    return 0;
}

} // namespace mousecli
