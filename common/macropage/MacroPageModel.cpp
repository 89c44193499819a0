/*
 * Page model shared by the keyboard and mouse macro pages, instantiated for both group formats. It
 * keeps a flat list of lines built from the macro library (a line per group, plus macro lines
 * under expanded groups), the selected line, the index of the macro on show inside the library's
 * open group, the repeat field's text, the recorder and a pending key capture. Before the shown
 * macro is left, another group is loaded or a group-wide action runs, leaveMacro writes the shown
 * macro. m_rules holds the behaviours in which the two programs differ.
 */
#include "common/macropage/MacroPageModel.h"

#include "common/macros/KbMacroEvents.h"
#include "common/macros/MouseMacroEvents.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

namespace macropage {

// Groups A (expanded, two macros) and B give four lines: A, its macros 0 and 1, then B. A
// selection past the new end is dropped.
template <class Format> void MacroPageModel<Format>::rebuild() {
    m_lines.clear();
    for (int group = 0; group < m_library.groupCount(); ++group) {
        const bool open = m_expanded[static_cast<size_t>(group)];
        m_lines.push_back({true, group, -1, m_library.groupNames()[static_cast<size_t>(group)],
                           open ? kOpenGroupIcon : kGroupIcon});
        if (!open)
            continue;
        const auto& names = m_library.macroNames(group);
        for (size_t macro = 0; macro < names.size(); ++macro)
            m_lines.push_back({false, group, static_cast<int>(macro), names[macro], kMacroIcon});
    }
    if (m_selected >= static_cast<int>(m_lines.size()))
        m_selected = kNoLine;
}

template <class Format> void MacroPageModel<Format>::resetList() {
    m_expanded.fill(false);
    m_selected = kNoLine;
    m_macro = -1;
    rebuild();
}

template <class Format> void MacroPageModel<Format>::selectFirstGroup() {
    rebuild();
    m_selected = m_lines.empty() ? kNoLine : 0;
}

template <class Format>
typename MacroPageModel<Format>::Click MacroPageModel<Format>::click(int line) {
    // A running recording ends before the click is handled: with listClickSavesRecording it is
    // stopped and saved through toggleRecording, and stopRecording is told which of the two
    // happened.
    if (m_recording) {
        if (m_rules.listClickSavesRecording) {
            toggleRecording();
        } else {
            // The mouse only lets go of the keyboard: what was recorded is neither counted
            // nor saved.
            if (m_recorder)
                m_recorder->stop();
            if (Record* record = currentRecord())
                record->eventCount = 0;
            m_recording = false;
        }
        if (stopRecording)
            stopRecording(m_rules.listClickSavesRecording);
    }
    if (line < 0 || line >= static_cast<int>(m_lines.size()))
        return Click::OutOfRange;
    const Line target = m_lines[static_cast<size_t>(line)];
    // A click on the line already selected expands or collapses a group, and does nothing on a
    // macro.
    if (line == m_selected) {
        if (!target.isGroup)
            return Click::Ignored;
        bool& flag = m_expanded[static_cast<size_t>(target.group)];
        flag = !flag;
        rebuild();
        return Click::Toggled;
    }
    m_selected = line;
    // A group line that is not the open group only becomes selected; selecting the open group's
    // line writes and hides its shown macro.
    if (target.isGroup) {
        if (target.group != m_library.openGroup())
            return Click::GroupSelected;
        leaveMacro();
        m_macro = -1;
        return Click::EventsCleared;
    }
    if (target.group != m_library.openGroup()) {
        // The macro on show belongs to the group about to be replaced: whatever the program
        // keeps of it is written before the records are read over.
        leaveMacro();
        m_macro = -1;
        m_library.loadGroup(target.group);
    } else if (target.macro != m_macro) {
        leaveMacro();
    }
    setCurrent(target.macro);
    return Click::MacroShown;
}

template <class Format>
typename MacroPageModel<Format>::Menu MacroPageModel<Format>::menuFor(int line) const {
    // A click below the lines of an empty list still gets the group menu, whose NewGroup entry
    // needs no line.
    if (line < 0 || line >= static_cast<int>(m_lines.size()))
        return m_lines.empty() ? Menu::Group : Menu::None;
    return m_lines[static_cast<size_t>(line)].isGroup ? Menu::Group : Menu::Macro;
}

template <class Format> void MacroPageModel<Format>::setCurrent(int macro) {
    m_macro = macro;
    // The repeat field follows the record's count; an index with no record leaves the field text
    // as it was.
    if (const Record* record = currentRecord())
        m_fieldText = std::to_string(record->repeatCount);
}

template <class Format>
const typename MacroPageModel<Format>::Record* MacroPageModel<Format>::currentRecord() const {
    return hasMacro() ? &m_library.record(m_macro) : nullptr;
}

template <class Format>
typename MacroPageModel<Format>::Record* MacroPageModel<Format>::currentRecord() {
    return hasMacro() ? &m_library.record(m_macro) : nullptr;
}

template <class Format>
std::vector<macros::ListLine>
MacroPageModel<Format>::eventLines(const macros::EventNaming& naming) const {
    const Record* record = currentRecord();
    if (!record || locked())
        return {};
    // Only the copy takes the recorder's running count, so the record itself is untouched while
    // the list refreshes.
    if (m_recording && m_recorder) {
        // What has been recorded so far; the count is set when the recording stops.
        Record shown = *record;
        shown.eventCount = static_cast<decltype(shown.eventCount)>(m_recorder->events());
        return macros::listLines(shown, naming);
    }
    return macros::listLines(*record, naming);
}

template <class Format> int MacroPageModel<Format>::mode() const {
    const Record* record = currentRecord();
    // The mode lives in the low two bits of the record's mode byte.
    return record ? (record->mode & 3) : 0;
}

template <class Format>
typename MacroPageModel<Format>::RepeatField MacroPageModel<Format>::repeatField() const {
    const Record* record = currentRecord();
    // Outside the counting mode the field is disabled and reads "1"; with repeatSavedAtOnce it
    // shows the saved count, otherwise the text being typed.
    if (!record || locked() || mode() != m_rules.countingMode)
        return {false, "1"};
    if (m_rules.repeatSavedAtOnce)
        return {true, std::to_string(record->repeatCount)};
    return {true, m_fieldText};
}

template <class Format> void MacroPageModel<Format>::pressMode(int newMode) {
    Record* record = currentRecord();
    if (!record || m_recording || newMode < 0 || newMode > 2)
        return;
    // With toggling buttons a second press of the active mode returns to mode 0.
    if (m_rules.modeButtonsToggle && mode() == newMode)
        newMode = 0;
    // Only the two mode bits change: a byte of 0x05 pressed to mode 2 becomes 0x06.
    record->mode = static_cast<uint8_t>((record->mode & ~3) | newMode);
    if (m_rules.otherModesResetCount && newMode != m_rules.countingMode)
        record->repeatCount = 1;
    m_fieldText = std::to_string(record->repeatCount);
}

template <class Format>
int MacroPageModel<Format>::clampRepeat(std::string_view text, bool lowerBound) {
    long value = 0;
    bool digits = false;
    // Only leading digits count, so "12ab" gives 12; the running value is held at 1000000 so a
    // long digit string cannot overflow, and the result is capped at 65535.
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        digits = true;
        value = std::min<long>(value * 10 + (c - '0'), 1000000);
    }
    // No digits, or zero, give 1 when a lower bound is asked for and 0 otherwise.
    if (!digits || value < 1)
        return lowerBound ? 1 : 0;
    return static_cast<int>(std::min<long>(value, 65535));
}

template <class Format>
std::string MacroPageModel<Format>::repeatEdited(std::string_view text,
                                                 macros::MacroNotice* saveResult) {
    Record* record = currentRecord();
    if (!record || locked() || mode() != m_rules.countingMode)
        return "1";
    // The count is clamped to 1-65535, stored, and saved only when it changed; the save's notice
    // reaches the caller through saveResult.
    if (m_rules.repeatSavedAtOnce) {
        const int value = clampRepeat(text, true);
        const bool changed = record->repeatCount != value;
        record->repeatCount = static_cast<uint16_t>(value);
        m_fieldText = std::to_string(value);
        if (changed) {
            macros::MacroNotice saved = m_library.saveMacro(m_macro);
            if (saveResult)
                *saveResult = saved;
        }
        return m_fieldText;
    }
    // The mouse's field keeps what is typed, only a count above the device's limit is
    // corrected at once; the value is taken when the macro is left.
    const int value = clampRepeat(text, false);
    // "70000" turns into "65535"; anything lower, even text with letters, is kept as typed.
    m_fieldText = value >= 65535 ? std::string("65535") : std::string(text);
    return m_fieldText;
}

template <class Format> macros::MacroNotice MacroPageModel<Format>::leaveMacro() {
    Record* record = currentRecord();
    // A locked group is never written: its file must stay as it was signed.
    if (!record || locked())
        return {};
    // Without repeatSavedAtOnce the typed field text becomes the count here, at least 1.
    if (!m_rules.repeatSavedAtOnce && mode() == m_rules.countingMode)
        record->repeatCount = static_cast<uint16_t>(clampRepeat(m_fieldText, true));
    return m_library.saveMacro(m_macro);
}

// Saves the shown macro as it is, without taking the field text into its count.
template <class Format> macros::MacroNotice MacroPageModel<Format>::saveCurrent() {
    if (!hasMacro() || locked())
        return {};
    return m_library.saveMacro(m_macro);
}

template <class Format> bool MacroPageModel<Format>::openGroup(int group) {
    if (group < 0 || group >= m_library.groupCount())
        return false;
    if (group != m_library.openGroup()) {
        leaveMacro();
        m_macro = -1;
        m_library.loadGroup(group);
    }
    // True only when the library reports the group open afterwards, so a failed load gives false.
    return m_library.openGroup() == group;
}

template <class Format> void MacroPageModel<Format>::selectLine(int group, int macro) {
    m_selected = kNoLine;
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].group == group && m_lines[i].macro == macro)
            m_selected = static_cast<int>(i);
}

template <class Format>
CommandResult MacroPageModel<Format>::groupCommand(int entry, int line,
                                                   std::string_view defaultName,
                                                   const std::filesystem::path& file) {
    if (m_recording)
        return {};
    // Without a line (-1 or past the end) group is -1; only NewGroup, ResetAll and Import do
    // anything then.
    const bool onLine = line >= 0 && line < static_cast<int>(m_lines.size());
    const int group = onLine ? m_lines[static_cast<size_t>(line)].group : -1;
    CommandResult result;
    switch (entry) {
    case groupmenu::NewGroup: {
        // The shown macro is written first; once the group is added none is on show.
        leaveMacro();
        result.notice = m_library.newGroup(defaultName);
        if (!result.notice) {
            m_macro = -1;
            // The new group is the last one; it starts collapsed and selected, and its line is
            // returned for in-place renaming.
            const int added = m_library.groupCount() - 1;
            m_expanded[static_cast<size_t>(added)] = false;
            rebuild();
            selectLine(added, -1);
            result.renameLine = m_selected;
        }
        break;
    }
    case groupmenu::NewMacro:
        // Only on a group's line: the empty list has no group to put it in.
        if (!onLine || !openGroup(group))
            return {};
        result.notice = m_library.newMacro(defaultName);
        if (!result.notice) {
            m_expanded[static_cast<size_t>(group)] = true;
            rebuild();
            selectLine(group, m_library.macroCount() - 1);
            setCurrent(m_library.macroCount() - 1);
        }
        break;
    case groupmenu::DeleteGroup: {
        if (!onLine)
            return {};
        // Deleting the open group drops the shown macro without writing it.
        if (group == m_library.openGroup())
            m_macro = -1;
        const int before = m_library.groupCount();
        result.notice = m_library.deleteGroup(group);
        if (m_library.groupCount() < before) {
            // When a group went, the expansion flags after it move down a slot: with three slots,
            // deleting group 1 of [a, b, c] leaves [a, c, false].
            for (size_t g = static_cast<size_t>(group); g + 1 < m_expanded.size(); ++g)
                m_expanded[g] = m_expanded[g + 1];
            m_expanded.back() = false;
            m_selected = kNoLine;
        }
        rebuild();
        break;
    }
    case groupmenu::ResetAll:
        // Everything is reset without writing the shown macro; names are reloaded and every group
        // collapsed.
        m_macro = -1;
        result.notice = m_library.resetAllGroups();
        m_library.loadMacroNames();
        resetList();
        break;
    case groupmenu::Rename:
        if (onLine)
            result.renameLine = line;
        break;
    case groupmenu::Import:
        if (file.empty())
            return {};
        result.notice = m_library.importGroup(file);
        // Imported names appear after the reload; expansion flags stay as they were.
        m_library.loadMacroNames();
        rebuild();
        break;
    case groupmenu::Export:
        if (!onLine || file.empty() || !openGroup(group))
            return {};
        leaveMacro(); // what the page shows is what leaves
        result.notice = m_library.exportGroup(file);
        break;
    default:
        break;
    }
    return result;
}

template <class Format> CommandResult MacroPageModel<Format>::macroCommand(int entry, int line) {
    if (m_recording || line < 0 || line >= static_cast<int>(m_lines.size()))
        return {};
    const PageLine target = m_lines[static_cast<size_t>(line)];
    // Only macro lines; opening their group writes the shown macro when it belongs to another
    // group.
    if (target.isGroup || !openGroup(target.group))
        return {};
    CommandResult result;
    if (entry == macromenu::Rename) {
        // In a locked group the rename is refused with the lockedRename notice when the rules give
        // one.
        if (m_library.openGroupLocked() && m_rules.lockedRename)
            result.notice = m_rules.lockedRename;
        else
            result.renameLine = line;
    } else if (entry == macromenu::Delete) {
        // The shown index is adjusted before the delete so it keeps naming the same macro: showing
        // 4 and deleting 2 leaves 3; deleting the shown one hides it.
        if (m_macro == target.macro)
            m_macro = -1;
        else if (m_macro > target.macro)
            --m_macro;
        result.notice = m_library.deleteMacro(target.macro);
        rebuild();
        if (m_selected != kNoLine && m_selected >= static_cast<int>(m_lines.size()))
            m_selected = kNoLine;
    }
    return result;
}

template <class Format>
macros::MacroNotice MacroPageModel<Format>::renamed(int line, std::string_view newName) {
    if (line < 0 || line >= static_cast<int>(m_lines.size()))
        return {};
    const PageLine target = m_lines[static_cast<size_t>(line)];
    macros::MacroNotice notice;
    // A group is renamed directly; a macro needs its group open. Names are reloaded and the list
    // rebuilt whatever the notice.
    if (target.isGroup) {
        notice = m_library.renameGroup(target.group, newName);
    } else if (openGroup(target.group)) {
        // The shown macro's other changes go with the rename.
        if (m_macro == target.macro)
            leaveMacro();
        notice = m_library.renameMacro(target.macro, newName);
    }
    m_library.loadMacroNames();
    rebuild();
    return notice;
}

template <class Format>
void MacroPageModel<Format>::setRecorder(const keys::MacVkAndText& keys, macros::TimeOfDay clock) {
    // Replaces any earlier recorder; the new one records against the rules' limits with the given
    // clock.
    m_recorder =
        std::make_unique<macros::MacroRecorder<Record>>(keys, m_rules.limits, std::move(clock));
}

template <class Format> macros::MacroNotice MacroPageModel<Format>::toggleRecording() {
    // Stopping: the field text is resynced from the count the recording left, then the macro is
    // saved.
    if (m_recording) {
        m_recording = false;
        if (m_recorder)
            m_recorder->stop();
        m_fieldText =
            currentRecord() ? std::to_string(currentRecord()->repeatCount) : std::string("1");
        return saveCurrent();
    }
    Record* record = currentRecord();
    if (!record || !m_recorder)
        return {};
    // A locked group refuses recording only when the rules give a lockedRecord notice.
    if (locked() && m_rules.lockedRecord)
        return m_rules.lockedRecord;
    // The selected line's text names the recording, otherwise the record's own name.
    const std::string name = m_selected >= 0 && m_selected < static_cast<int>(m_lines.size())
                                 ? m_lines[static_cast<size_t>(m_selected)].text
                                 : record->nameText();
    m_recorder->start(*record, name);
    m_fieldText = "1";
    m_recording = true;
    return {};
}

template <class Format>
bool MacroPageModel<Format>::recordKey(bool down, uint8_t virtualKey, macros::MacroNotice* notice) {
    if (!m_recording || !m_recorder)
        return false;
    const auto result = m_recorder->keyEvent(down, virtualKey);
    // The notice is passed on whether or not the key was recorded.
    if (notice)
        *notice = result.notice;
    return result.recorded;
}

template <class Format>
EventResult MacroPageModel<Format>::eventCommand(const EventCommand& command, int selectedLine,
                                                 bool ledAllowed) {
    Record* record = currentRecord();
    if (!record || m_recording || locked())
        return {};
    EventResult result = runEventCommand(*record, command, selectedLine, ledAllowed);
    // The capture remembers macro, event (line / 2) and key, which keyCaptured checks before
    // writing.
    if (result.captureKey >= 0)
        m_capture = {m_macro, selectedLine / 2, static_cast<uint8_t>(result.captureKey)};
    return result;
}

template <class Format>
macros::MacroNotice MacroPageModel<Format>::eventEdited(int line, std::string_view text) {
    Record* record = currentRecord();
    if (!record || m_recording || locked())
        return {};
    return macros::applyEditedText(*record, line, text);
}

template <class Format> int MacroPageModel<Format>::doubleClickEdit(int line) const {
    const Record* record = currentRecord();
    if (!record || m_recording || locked() || !m_rules.doubleClickEditsPause)
        return kNoLine;
    // Only odd lines, the pauses, open on a double click, and only where the rules allow it.
    return isPauseLine(*record, line) ? line : kNoLine;
}

template <class Format> bool MacroPageModel<Format>::keyCaptured(uint8_t key) {
    const KeyCapture capture = m_capture;
    // The pending capture is consumed whatever the outcome, so a later key needs a new capture.
    m_capture = {};
    Record* record = currentRecord();
    if constexpr (std::is_same_v<Record, macros::MouseMacro>) {
        // The dialog stays open while the user goes on: the key is written only when the
        // event it was opened for is still the one on show.
        if (!record || m_recording || key == 0 || capture.macro != m_macro ||
            capture.event < 0 || capture.event >= record->eventCount ||
            record->code[static_cast<size_t>(capture.event)] != capture.key)
            return false;
        return writeCapturedKey(*record, capture.event, key);
    } else {
        (void)record;
        (void)key;
        // The keyboard's commands never set captureKey, so nothing is written here.
        return false;
    }
}

// Explicit instantiations let other files use the two page models whose members are defined here.
template class MacroPageModel<macros::KbGroupFormat>;
template class MacroPageModel<macros::MouseGroupFormat>;

} // namespace macropage
