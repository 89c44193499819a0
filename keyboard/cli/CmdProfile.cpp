/*
 * Runs the profile subcommand on the program folder's own files. It builds a KbAppModel, starts it
 * up, then picks the action from the first argument, requiring an exact argument count for each.
 * Each store operation returns a warning, and report turns it into the exit status: 0 when there
 * is none, 1 when its text is printed, and 2 for usage errors or a profile number out of range.
 */
#include "keyboard/app/KbAppModel.h"
#include "keyboard/cli/CliContext.h"

#include <functional>
#include <map>

namespace cli {

namespace {

// A warning that tests false means success; otherwise the model's text for it goes to the error
// stream after the tool's prefix.
int report(CliContext& context, const kb::KbAppModel& model, const kb::KbWarning& warning) {
    if (!warning)
        return 0;
    *context.err << "tesselctl: " << model.warningText(warning) << "\n";
    return 1;
}

int list(CliContext& context, kb::KbAppModel& model) {
    const auto& store = model.store();
    // Profiles are numbered from 1 while names() is indexed from 0. With three profiles and
    // profile 2 current, the second line reads "* 2 " and that profile's name.
    for (int n = 1; n <= store.profileCount(); ++n)
        *context.out << (n == store.currentProfile() ? "* " : "  ") << n << " " << store.names()[n - 1] << "\n";
    return 0;
}

int usage(CliContext& context) {
    *context.err << "tesselctl: profile list | switch N | new | delete | rename N NAME | export FILE |"
                    " import FILE | reset\n";
    return 2;
}

} // namespace

// profile ...: the profile operations of the profile menu, on the program folder's files.
// reset loads the factory profile into the current profile; "apply" writes it to the keyboard.
int runProfile(CliContext& context, const std::vector<std::string>& args) {
    // An empty command line is a usage error before the model reads any file.
    if (args.empty())
        return usage(context);
    kb::KbAppModel model(context.programDir);
    // A start-up warning ends the command with status 1 before any action runs.
    if (const kb::KbWarning warning = model.startUp())
        return report(context, model, warning);
    auto& store = model.store();
    const std::string& action = args[0];
    long number = 0;
    if (action == "list" && args.size() == 1)
        return list(context, model);
    if (action == "switch" && args.size() == 2 && parseNumber(args[1], number)) {
        // The range is checked before the narrowing cast, and a number outside 1..profileCount is
        // a usage error (2), not a warning.
        if (number < 1 || number > store.profileCount()) {
            *context.err << "tesselctl: there is no profile " << number << "\n";
            return 2;
        }
        return report(context, model, store.switchProfile(static_cast<int>(number)));
    }
    if (action == "new" && args.size() == 1)
        return report(context, model, store.newProfile());
    if (action == "delete" && args.size() == 1)
        return report(context, model, store.deleteProfile());
    if (action == "rename" && args.size() == 3 && parseNumber(args[1], number))
        return report(context, model, store.renameProfile(static_cast<int>(number), args[2]));
    if (action == "export" && args.size() == 2)
        return report(context, model, store.exportProfile(args[1]));
    if (action == "import" && args.size() == 2)
        return report(context, model, store.importProfile(args[1]));
    if (action == "reset" && args.size() == 1) {
        // The reset has two steps: a failed factoryReset stops before anything is saved, and
        // otherwise the save's warning decides the status.
        if (const kb::KbWarning warning = store.factoryReset({}))
            return report(context, model, warning);
        return report(context, model, store.saveCurrentProfile());
    }
    // An unknown action, a wrong argument count or a number that parseNumber rejects all end here.
    return usage(context);
}

} // namespace cli
