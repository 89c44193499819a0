#pragma once

#include "common/macropage/MacroEventMenu.h"
#include "common/macros/MacroNotice.h"
#include "common/macros/MacroRecorder.h"

namespace macropage {

// What differs between the macro pages of the two programs.
struct MacroPageRules {
    // The playback mode in which a macro repeats a number of times; only in this mode the
    // repeat field is enabled.
    int countingMode = 0;
    // Whether every change of the repeat field is taken and saved at once (keyboard), or the
    // field is only corrected and its value taken when the macro is left (mouse).
    bool repeatSavedAtOnce = true;
    // Whether choosing a mode other than the counting one sets the repeat count to 1 (keyboard).
    bool otherModesResetCount = true;
    // Whether the mode buttons are toggles that fall back to mode 0 when pressed again (mouse).
    bool modeButtonsToggle = false;
    // Whether a click in the list ends a recording with the full stop steps, counting and saving
    // what was recorded (keyboard), or only drops the recording (mouse).
    bool listClickSavesRecording = true;
    // The warning of a press refused while recording.
    macros::MacroNotice recordingBusy;
    // The macro menu's rename in a locked group (keyboard); none where groups are never locked.
    macros::MacroNotice lockedRename;
    // Recording in a locked group (keyboard).
    macros::MacroNotice lockedRecord;
    macros::RecorderLimits limits;
    // The event menus of the program and whether a double click on a pause line edits it.
    EventMenuSet eventMenus = EventMenuSet::Keyboard;
    bool doubleClickEditsPause = true;

    static MacroPageRules keyboard() {
        MacroPageRules rules;
        rules.recordingBusy = macros::MacroNotice::tipText(27);
        rules.lockedRename = macros::MacroNotice::tipText(83);
        rules.lockedRecord = macros::MacroNotice::tipText(82);
        rules.limits = macros::RecorderLimits::keyboard();
        return rules;
    }
    static MacroPageRules mouse() {
        MacroPageRules rules;
        rules.countingMode = 1;
        rules.repeatSavedAtOnce = false;
        rules.otherModesResetCount = false;
        rules.modeButtonsToggle = true;
        rules.listClickSavesRecording = false;
        rules.recordingBusy = macros::MacroNotice::tipName(26);
        rules.limits = macros::RecorderLimits::mouse();
        rules.eventMenus = EventMenuSet::Mouse;
        rules.doubleClickEditsPause = false;
        return rules;
    }
};

} // namespace macropage
