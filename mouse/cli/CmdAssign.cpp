/*
 * Handles assign: it loads the current saved profile, lets the button assigner put a code on a
 * button, saves the profile to the file and prints every button's code; nothing is sent to the
 * mouse until apply.
 */
#include "mouse/cli/MouseCliContext.h"

namespace mousecli {

int runAssign(CliContext& context, const std::vector<std::string>& args) {
    long button = 0, code = 0;
    // A third argument counts only when it is --yes; any other third word fails the usage check
    // below.
    const bool confirmed = args.size() == 3 && args[2] == "--yes";
    // Codes are limited to 0 through 0x7FFFFFFF, so the cast to int32_t keeps the value.
    if ((args.size() != 2 && !confirmed) || !parseNumber(args[0], button) ||
        !parseNumber(args[1], code) || code < 0 || code > 0x7FFFFFFF) {
        *context.err << "caliperctl: usage: assign BUTTON CODE [--yes]\n";
        return 2;
    }
    mouse::MouseSession session(context.setup(false));
    session.readSettings();
    if (!session.openDevice().ok)
        *context.err << "caliperctl: no mouse found; DPI levels are left as they are in the file\n";
    mouse::ProfileStore& store = session.store();
    store.load(store.currentNumber(), mouse::ProfileSource::Saved);
    bool asked = false;
    // Buttons are numbered from 1 for the user and from 0 for the assigner. The callback runs only
    // when the assigner asks for confirmation; it records that it was asked and answers with
    // whether --yes was given.
    const auto result = session.assigner().assign(static_cast<int>(button) - 1,
                                                  static_cast<int32_t>(code), [&] {
                                                      asked = true;
                                                      return confirmed;
                                                  });
    if (result == mouse::ButtonAssigner::Result::NoSuchButton) {
        *context.err << "caliperctl: the mouse has buttons 1 to " << session.product().buttonCount
                     << "\n";
        return 2;
    }
    if (result == mouse::ButtonAssigner::Result::Cancelled) {
        *context.err << "caliperctl: button " << button
                     << " is the only primary button (code 1); changing it moves the primary "
                        "button to another button. Add --yes to go on.\n";
        return 3;
    }
    if (const ini::WriteResult written = store.save(); !written.ok) {
        *context.err << "caliperctl: " << written.error << "\n";
        return 1;
    }
    const mouse::MouseProfile profile = store.profile();
    *context.out << "profile " << store.currentNumber() << ":";
    for (int i = 0; i < session.product().buttonCount; ++i)
        *context.out << " " << profile.buttonCodes[static_cast<size_t>(i)];
    *context.out << (asked ? " (confirmed)" : "") << " - send it with: caliperctl apply\n";
    return 0;
}

} // namespace mousecli
