/*
 * Runs the assign and assign-macro commands. Each one checks its arguments, loads the program
 * model, changes one key of the current profile, and saves that profile through the shared save
 * helper. Usage errors return 2; start-up, assignment or save failures return 1.
 */
#include "keyboard/app/KbAppModel.h"
#include "keyboard/app/KbMacroCommands.h"
#include "keyboard/cli/CliContext.h"

namespace cli {

namespace {

// Accepts only numbers from 0 to kKeyCount-1. Both commands return 2 when it refuses.
bool keyIndex(CliContext& context, const std::string& text, long& index) {
    if (parseNumber(text, index) && index >= 0 && index < kb::kKeyCount)
        return true;
    *context.err << "tesselctl: a key index is a number from 0 to 159\n";
    return false;
}

// Given a warning, prints it and returns 1 without saving. Given none, saves the current profile
// and reports the save's own warning, if any.
int save(CliContext& context, kb::KbAppModel& model, const kb::KbWarning& warning) {
    const kb::KbWarning failure = warning ? warning : model.store().saveCurrentProfile();
    if (!failure)
        return 0;
    *context.err << "tesselctl: " << model.warningText(failure) << "\n";
    return 1;
}

} // namespace

// assign KEYINDEX NAME: the key takes the function of that name in the current profile.
int runAssign(CliContext& context, const std::vector<std::string>& args) {
    long index = 0;
    if (args.size() != 2) {
        *context.err << "tesselctl: assign KEYINDEX NAME\n";
        return 2;
    }
    if (!keyIndex(context, args[0], index))
        return 2;
    kb::KbAppModel model(context.programDir);
    // A start-up warning goes through save, so it is printed and nothing is written.
    if (const kb::KbWarning warning = model.startUp())
        return save(context, model, warning);
    // A result of 255 counts as an unknown name unless the name typed is code 255's own name.
    if (model.names().codeFromName(args[1]) == 255 && args[1] != model.names().codeName(255)) {
        *context.err << "tesselctl: no key function is named \"" << args[1] << "\"\n";
        return 2;
    }
    model.keys().assignByName(static_cast<int>(index), args[1]);
    return save(context, model, {});
}

// assign-macro KEYINDEX GROUP MACRO: the key runs macro MACRO of group GROUP (numbers from 0).
int runAssignMacro(CliContext& context, const std::vector<std::string>& args) {
    long index = 0, group = 0, macro = 0;
    if (args.size() != 3 || !parseNumber(args[1], group) || !parseNumber(args[2], macro)) {
        *context.err << "tesselctl: assign-macro KEYINDEX GROUP MACRO\n";
        return 2;
    }
    if (!keyIndex(context, args[0], index))
        return 2;
    kb::KbAppModel model(context.programDir);
    if (const kb::KbWarning warning = model.startUp())
        return save(context, model, warning);
    // Counts the groups, and the macros of the requested group, in the user and factory macro
    // folders. Only the macro number is range-checked here; the group number and both counts go on
    // to assignMacro.
    const kb::MacroBindingCheck found = kb::countMacros(model.macroFolder(), model.paths().factoryMacroFolder,
                                                        model.languageIndex(), group);
    const int groups = found.groups;
    const int macros = found.macros;
    if (macro < 0 || macro >= macros) {
        *context.err << "tesselctl: there is no macro " << macro << " in group " << group << "\n";
        return 2;
    }
    return save(context, model, model.keys().assignMacro(static_cast<int>(index), static_cast<int>(group),
                                                         static_cast<int>(macro), groups, macros));
}

} // namespace cli
