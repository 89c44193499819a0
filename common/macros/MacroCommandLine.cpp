/*
 * Runs one macro subcommand. run finds args[0] in a static table, checks the argument count, loads
 * the group list and calls the row's member handler with the remaining arguments. Handlers turn
 * names into indexes through findGroup, openGroup and openMacro, which print their own message and
 * return -1 on failure. Each library notice then goes through finish, and a non-empty notice is
 * printed by refuse with status 1.
 */
#include "common/macros/MacroCommandLine.h"

namespace macros {

// argumentCount leaves out the subcommand itself, and run points to the member function that
// handles the command.
template <class Format> struct MacroCommandLine<Format>::Command {
    const char* name;
    const char* arguments; // for the usage text
    size_t argumentCount;
    bool needsList; // false: works on a macro folder without a group list too
    int (MacroCommandLine::*run)(const std::vector<std::string>&);
};

template <class Format>
const std::vector<typename MacroCommandLine<Format>::Command>& MacroCommandLine<Format>::table() {
    using M = MacroCommandLine;
    // Built once for each Format on first use; usage lists the rows in this order.
    static const std::vector<Command> commands = {
        {"groups", "", 0, true, &M::groups},
        {"list", " GROUP", 1, true, &M::list},
        {"show", " GROUP MACRO", 2, true, &M::show},
        {"new-group", " NAME", 1, false, &M::newGroup},
        {"rename-group", " OLD NEW", 2, true, &M::renameGroup},
        {"delete-group", " NAME", 1, true, &M::deleteGroup},
        {"new-macro", " GROUP NAME", 2, true, &M::newMacro},
        {"rename-macro", " GROUP OLD NEW", 3, true, &M::renameMacro},
        {"delete-macro", " GROUP NAME", 2, true, &M::deleteMacro},
        {"import", " FILE", 1, false, &M::importGroup},
        {"export", " GROUP FILE", 2, true, &M::exportGroup},
        {"reset", "", 0, false, &M::reset},
    };
    return commands;
}

template <class Format>
MacroCommandLine<Format>::MacroCommandLine(MacroLibrary<Format>& library, Setup setup)
    : m_library(library), m_setup(std::move(setup)) {}

template <class Format> std::string MacroCommandLine<Format>::usage() const {
    std::string text = "usage: " + m_setup.program + " macro SUBCOMMAND\n";
    for (const Command& command : table())
        text += std::string("  ") + command.name + command.arguments + "\n";
    return text;
}

// The loop keeps the last matching row, but the names are distinct, so at most one matches. Empty
// args match nothing. "show G" gives 2 arguments where 3 are needed, so usage is printed and the
// status is 2.
template <class Format> int MacroCommandLine<Format>::run(const std::vector<std::string>& args) {
    const Command* found = nullptr;
    for (const Command& command : table())
        if (!args.empty() && args[0] == command.name)
            found = &command;
    if (!found || args.size() != found->argumentCount + 1) {
        *m_setup.err << usage();
        return 2;
    }
    // The list is loaded for every command, but a list notice stops only rows with needsList.
    // new-group, import and reset therefore still run without a list file.
    const MacroNotice listNotice = m_library.loadGroupList();
    if (listNotice && found->needsList)
        return refuse(listNotice);
    // The handler gets only the operands, so its a[0] is the first word after the subcommand.
    return (this->*found->run)({args.begin() + 1, args.end()});
}

// Prints a refusal the way the program words it and gives the exit status.
template <class Format> int MacroCommandLine<Format>::refuse(const MacroNotice& notice) const {
    // Each text entry is asked of the setup's lookup. When there is no lookup or it returns "",
    // the entry prints as "TipText N" or "TipName N", so the refusal still names which entry it
    // was.
    const std::string text = notice.render([&](TextList list, int entry) {
        std::string found = m_setup.texts ? m_setup.texts(list, entry) : std::string();
        if (!found.empty())
            return found;
        return std::string(list == TextList::TipText ? "TipText " : "TipName ") +
               std::to_string(entry);
    });
    *m_setup.err << text << '\n';
    return 1;
}

template <class Format> int MacroCommandLine<Format>::fail(const std::string& text) const {
    *m_setup.err << text << '\n';
    return 1;
}

// The index of a listed group, or -1 after printing why there is none.
template <class Format> int MacroCommandLine<Format>::findGroup(const std::string& name) const {
    const int index = m_library.findGroup(name);
    if (index < 0)
        fail("no macro group named '" + name + "'");
    return index;
}

// Finds and opens a group; -1 after printing why not.
template <class Format> int MacroCommandLine<Format>::openGroup(const std::string& name) {
    const int group = findGroup(name);
    if (group < 0)
        return -1;
    if (MacroNotice notice = m_library.loadGroup(group)) {
        refuse(notice);
        return -1;
    }
    return group;
}

// Opens a group and finds one of its macros by name; -1 after printing why not.
template <class Format>
int MacroCommandLine<Format>::openMacro(const std::string& group, const std::string& macro) {
    if (openGroup(group) < 0)
        return -1;
    // findMacro searches the records loaded by openGroup, so the group must be opened before this
    // call.
    const int index = m_library.findMacro(macro);
    if (index < 0)
        fail("no macro named '" + macro + "' in group '" + group + "'");
    return index;
}

template <class Format> int MacroCommandLine<Format>::groups(const std::vector<std::string>&) {
    for (const std::string& name : m_library.groupNames())
        *m_setup.out << name << '\n';
    return 0;
}

template <class Format> int MacroCommandLine<Format>::list(const std::vector<std::string>& a) {
    const int group = findGroup(a[0]);
    if (group < 0)
        return 1;
    // run loaded only the group list, so the macro names are read from the group files here.
    m_library.loadMacroNames();
    for (const std::string& name : m_library.macroNames(group))
        *m_setup.out << name << '\n';
    return 0;
}

template <class Format> int MacroCommandLine<Format>::show(const std::vector<std::string>& a) {
    const int macro = openMacro(a[0], a[1]);
    if (macro < 0)
        return 1;
    // The macro was found, so hiding its events, or having no event formatter, still ends with
    // status 0.
    if (m_library.openGroupLocked() || !m_setup.events)
        return 0; // a locked group's events are never shown
    for (const std::string& line : m_setup.events(m_library.record(macro)))
        *m_setup.out << line << '\n';
    return 0;
}

template <class Format> int MacroCommandLine<Format>::newGroup(const std::vector<std::string>& a) {
    return finish(m_library.newGroup(a[0]));
}

template <class Format>
int MacroCommandLine<Format>::renameGroup(const std::vector<std::string>& a) {
    const int group = findGroup(a[0]);
    return group < 0 ? 1 : finish(m_library.renameGroup(group, a[1]));
}

template <class Format>
int MacroCommandLine<Format>::deleteGroup(const std::vector<std::string>& a) {
    const int group = findGroup(a[0]);
    return group < 0 ? 1 : finish(m_library.deleteGroup(group));
}

template <class Format> int MacroCommandLine<Format>::newMacro(const std::vector<std::string>& a) {
    // newMacro and exportGroup work on the library's open group, so the named group is opened
    // first.
    return openGroup(a[0]) < 0 ? 1 : finish(m_library.newMacro(a[1]));
}

template <class Format>
int MacroCommandLine<Format>::renameMacro(const std::vector<std::string>& a) {
    const int macro = openMacro(a[0], a[1]);
    return macro < 0 ? 1 : finish(m_library.renameMacro(macro, a[2]));
}

template <class Format>
int MacroCommandLine<Format>::deleteMacro(const std::vector<std::string>& a) {
    const int macro = openMacro(a[0], a[1]);
    return macro < 0 ? 1 : finish(m_library.deleteMacro(macro));
}

template <class Format>
int MacroCommandLine<Format>::importGroup(const std::vector<std::string>& a) {
    return finish(m_library.importGroup(a[0]));
}

template <class Format>
int MacroCommandLine<Format>::exportGroup(const std::vector<std::string>& a) {
    return openGroup(a[0]) < 0 ? 1 : finish(m_library.exportGroup(a[1]));
}

template <class Format> int MacroCommandLine<Format>::reset(const std::vector<std::string>&) {
    return finish(m_library.resetAllGroups());
}

// These match the header's extern declarations, so the member definitions are compiled only for
// these two formats.
template class MacroCommandLine<KbGroupFormat>;
template class MacroCommandLine<MouseGroupFormat>;

} // namespace macros
