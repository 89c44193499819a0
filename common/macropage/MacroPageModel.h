#pragma once

#include "common/macropage/MacroPageRules.h"
#include "common/macros/EventText.h"
#include "common/macros/MacroLibrary.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace macropage {

// One line of the group-and-macro list.
struct PageLine {
    bool isGroup = true;
    int group = -1;
    int macro = -1; // -1 on group lines
    std::string text;
    int icon = 0; // 0 group, 1 expanded group, 2 macro
    bool operator==(const PageLine&) const = default;
};

struct RepeatField {
    bool enabled = false;
    std::string text;
    bool operator==(const RepeatField&) const = default;
};

enum class ListClick {
    Ignored,       // a click on the selected macro line
    OutOfRange,    // a line the list does not hold
    Toggled,       // the selected group line: expanded or collapsed, list rebuilt
    GroupSelected, // another group line; the events stay as they were
    EventsCleared, // a line of the open group's group: no macro is shown any more
    MacroShown,    // a macro line: its macro is the current one
};

enum class ListMenu { None, Group, Macro };

// Entries of the group menu and the macro menu, numbered as the menus show them.
namespace groupmenu {
enum Entry { NewGroup = 1, NewMacro, DeleteGroup, ResetAll, Rename, Import, Export };
}
namespace macromenu {
enum Entry { Rename = 1, Delete };
}

// What a menu command did: its warning, and the line whose in-place editing the page starts.
struct CommandResult {
    macros::MacroNotice notice;
    int renameLine = -1;
};

// What the page's widgets use of the model, the same for both programs.
class MacroPageState {
  public:
    virtual ~MacroPageState() = default;
    virtual const std::vector<PageLine>& lines() const = 0;
    virtual int selectedLine() const = 0;
    virtual ListClick click(int line) = 0;
    virtual ListMenu menuFor(int line) const = 0;
    virtual bool hasMacro() const = 0;
    virtual std::vector<macros::ListLine> eventLines(const macros::EventNaming& naming) const = 0;
    virtual RepeatField repeatField() const = 0;
    virtual int mode() const = 0;
    virtual void pressMode(int mode) = 0;
    virtual std::string repeatEdited(std::string_view text,
                                     macros::MacroNotice* saveResult = nullptr) = 0;
    virtual macros::MacroNotice leaveMacro() = 0;
    virtual macros::MacroNotice saveCurrent() = 0;
    virtual bool recording() const = 0;
    virtual macros::MacroNotice toggleRecording() = 0;
    virtual CommandResult groupCommand(int entry, int line, std::string_view defaultName = {},
                                       const std::filesystem::path& file = {}) = 0;
    virtual CommandResult macroCommand(int entry, int line) = 0;
    virtual macros::MacroNotice renamed(int line, std::string_view newName) = 0;
    // A key event of the keyboard grab; true when it added an event to the macro.
    virtual bool recordKey(bool down, uint8_t virtualKey,
                           macros::MacroNotice* notice = nullptr) = 0;
    // An event menu's command on the macro on show, given the event list's selected line.
    virtual EventResult eventCommand(const EventCommand& command, int selectedLine,
                                     bool ledAllowed = true) = 0;
    // The in-place edit of an event line ended with this text.
    virtual macros::MacroNotice eventEdited(int line, std::string_view text) = 0;
    // The line whose in-place edit a double click on it starts, or -1.
    virtual int doubleClickEdit(int line) const = 0;
    // The key capture confirmed a key for the event it was opened for; true when written.
    virtual bool keyCaptured(uint8_t key) = 0;
};

// The state of a macro page apart from its widgets: the group-and-macro list with its expand
// flags and selection, the macro being shown, the repeat field and the mode buttons, and when
// the program's saving rule writes the macro to its group file. The window's widgets show what
// this model says and hand it the user's clicks and texts.
template <class Format> class MacroPageModel final : public MacroPageState {
  public:
    using Library = macros::MacroLibrary<Format>;
    using Record = typename Library::Record;

    static constexpr int kNoLine = -1;
    static constexpr int kGroupIcon = 0;
    static constexpr int kOpenGroupIcon = 1;
    static constexpr int kMacroIcon = 2;

    using Line = PageLine;
    using RepeatField = macropage::RepeatField;
    using Click = ListClick;
    using Menu = ListMenu;

    MacroPageModel(Library& library, MacroPageRules rules) : m_library(library), m_rules(rules) {}

    Library& library() { return m_library; }
    const MacroPageRules& rules() const { return m_rules; }

    // The list.
    const std::vector<Line>& lines() const override { return m_lines; }
    int selectedLine() const override { return m_selected; }
    bool expanded(int group) const {
        return group >= 0 && group < static_cast<int>(m_expanded.size()) && m_expanded[group];
    }
    // Clears the list and adds every group, and the macros of each expanded group, from the
    // library's name tables; the remembered line stays selected while the list holds it.
    void rebuild();
    // All groups collapsed, nothing selected (at start, after a reset and a language switch).
    void resetList();
    // The first group selected, as when the page is opened.
    void selectFirstGroup();

    // A left click on a line. While recording, the recording is ended first through
    // stopRecording (given the rule of the program).
    Click click(int line) override;
    // The menu a right click on a line offers (kNoLine: the empty part of the list).
    Menu menuFor(int line) const override;

    // The group menu's entry on a line (kNoLine: the empty list). New group and new macro take
    // the language's default name; import and export the file the user chose.
    CommandResult groupCommand(int entry, int line, std::string_view defaultName = {},
                               const std::filesystem::path& file = {}) override;
    CommandResult macroCommand(int entry, int line) override;
    // The in-place editing of a line ended with a new text: the group or macro is renamed; on a
    // refusal the list is rebuilt, which puts the old name back.
    macros::MacroNotice renamed(int line, std::string_view newName) override;

    // The macro being shown: an index into the records of the open group, or -1.
    int currentMacro() const { return m_macro; }
    bool hasMacro() const override { return m_macro >= 0 && m_macro < m_library.macroCount(); }
    const Record* currentRecord() const;
    Record* currentRecord();
    // A locked group shows no events and a disabled field reading 1.
    bool locked() const { return hasMacro() && m_library.openGroupLocked(); }
    std::vector<macros::ListLine> eventLines(const macros::EventNaming& naming) const override;

    // The repeat field and the mode buttons.
    RepeatField repeatField() const override;
    int mode() const override;
    // A mode button: the keyboard's three set the mode; the mouse's two toggle theirs.
    void pressMode(int mode) override;
    // The text typed into the repeat field; returns the text the field must show (the input
    // corrected) and saves when the program takes the value at once.
    std::string repeatEdited(std::string_view text,
                             macros::MacroNotice* saveResult = nullptr) override;

    // The program's saving rule when the macro is left (another macro chosen, another group
    // loaded, the page left): the mouse first takes the repeat count from its field.
    macros::MacroNotice leaveMacro() override;
    // Saves the macro shown (the keyboard's step before every write to the device).
    macros::MacroNotice saveCurrent() override;

    // Recording. keys translates the grab's virtual-key codes; clock gives the time of day.
    void setRecorder(const keys::MacVkAndText& keys, macros::TimeOfDay clock = {});
    bool recording() const override { return m_recording; }
    // Starts recording into the macro on show, or stops: the events are counted and the macro
    // saved. Refused in a locked group (keyboard) and without a macro.
    macros::MacroNotice toggleRecording() override;
    bool recordKey(bool down, uint8_t virtualKey, macros::MacroNotice* notice = nullptr) override;
    // Called when a click in the list ends a recording, with whether the program counts and
    // saves what was recorded (keyboard) or drops it (mouse).
    std::function<void(bool countAndSave)> stopRecording;

    // The event menus. Nothing changes while recording or in a locked group.
    EventResult eventCommand(const EventCommand& command, int selectedLine,
                             bool ledAllowed = true) override;
    macros::MacroNotice eventEdited(int line, std::string_view text) override;
    int doubleClickEdit(int line) const override;
    bool keyCaptured(uint8_t key) override;

    // Clamps a typed repeat count: below 1 (or not a number) is 1, above 65535 is 65535.
    static int clampRepeat(std::string_view text, bool lowerBound);

  private:
    void setCurrent(int macro);
    // Makes the group the open one (the shown macro left first); false when it cannot be.
    bool openGroup(int group);
    void selectLine(int group, int macro);

    Library& m_library;
    MacroPageRules m_rules;
    std::vector<Line> m_lines;
    std::array<bool, Library::kMaxGroups> m_expanded{};
    int m_selected = kNoLine;
    int m_macro = -1;
    std::string m_fieldText; // the mouse's field, taken when the macro is left
    bool m_recording = false;
    std::unique_ptr<macros::MacroRecorder<Record>> m_recorder;
    // The event a key capture was opened for: macro, event index and the key it had.
    struct KeyCapture {
        int macro = -1;
        int event = -1;
        uint8_t key = 0;
    } m_capture;
};

extern template class MacroPageModel<macros::KbGroupFormat>;
extern template class MacroPageModel<macros::MouseGroupFormat>;
using KbMacroPageModel = MacroPageModel<macros::KbGroupFormat>;
using MouseMacroPageModel = MacroPageModel<macros::MouseGroupFormat>;

} // namespace macropage
