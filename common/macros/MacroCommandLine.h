#pragma once

#include "common/macros/MacroLibrary.h"
#include "common/macros/MacroNotice.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace macros {

// The macro subcommands of the command-line tools (groups, list, show, new-group, rename-group,
// delete-group, new-macro, rename-macro, delete-macro, import, export, reset) over one macro
// library. Both programs' tools run the same commands; they differ only in their texts, how a
// macro's events read, and the library's file format.
//
// Exit status: 0 done, 1 refused (the program's warning text is printed on err and nothing
// changed), 2 wrong arguments (the usage is printed).
template <class Format> class MacroCommandLine {
  public:
    using Record = typename Format::Record;
    // The text of a list entry of the program's language file; "" when the entry is missing.
    using TextLookup = std::function<std::string(TextList list, int entry)>;
    // The event list of a macro, one line each, as the macro page shows it.
    using EventLines = std::function<std::vector<std::string>(const Record& macro)>;

    struct Setup {
        std::string program; // the tool's name, for the usage text
        std::ostream* out = nullptr;
        std::ostream* err = nullptr;
        TextLookup texts;
        EventLines events;
    };

    MacroCommandLine(MacroLibrary<Format>& library, Setup setup);

    // args[0] is the subcommand; the library's group list is loaded here.
    int run(const std::vector<std::string>& args);
    // The usage lines, indented for a tool's help.
    std::string usage() const;

  private:
    struct Command;
    static const std::vector<Command>& table();

    int refuse(const MacroNotice& notice) const;
    int finish(const MacroNotice& notice) const { return notice ? refuse(notice) : 0; }
    int fail(const std::string& text) const;
    int findGroup(const std::string& name) const;
    int openMacro(const std::string& group, const std::string& macro);
    int openGroup(const std::string& name);

    int groups(const std::vector<std::string>& a);
    int list(const std::vector<std::string>& a);
    int show(const std::vector<std::string>& a);
    int newGroup(const std::vector<std::string>& a);
    int renameGroup(const std::vector<std::string>& a);
    int deleteGroup(const std::vector<std::string>& a);
    int newMacro(const std::vector<std::string>& a);
    int renameMacro(const std::vector<std::string>& a);
    int deleteMacro(const std::vector<std::string>& a);
    int importGroup(const std::vector<std::string>& a);
    int exportGroup(const std::vector<std::string>& a);
    int reset(const std::vector<std::string>& a);

    MacroLibrary<Format>& m_library;
    Setup m_setup;
};

extern template class MacroCommandLine<KbGroupFormat>;
extern template class MacroCommandLine<MouseGroupFormat>;

} // namespace macros
