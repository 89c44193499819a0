#include "common/keys/LanguageFolder.h"
#include "common/keys/MacVkAndText.h"
#include "common/keys/TextTables.h"
#include "common/macros/KbMacroEvents.h"
#include "common/macros/MacroLibrary.h"
#include "keyboard/cli/CliContext.h"
#include "platform/ini/IniFile.h"

#include <functional>
#include <map>

namespace cli {
namespace {

using keys::TextList;
using macros::KbMacroLibrary;
using macros::MacroNotice;

// Everything a macro subcommand works with: the current language's macro folder, its texts and
// key tables, and the library over that folder.
struct MacroSession {
    CliContext& context;
    std::filesystem::path languageFolder;
    keys::TextTables texts;
    keys::MacVkAndText keys;
    KbMacroLibrary library;

    MacroSession(CliContext& cli, const std::string& languageText, int language)
        : context(cli), languageFolder(cli.programDir / languageText / "skins" /
                                       keys::LanguageFolderName(language)),
          texts(keys::TextTables::loadKeyboard(languageFolder)),
          keys(keys::CallerKind::Keyboard, language),
          library(languageFolder / "macro", languageFolder / "macroReset", keys) {}

    // Prints a refusal the way the program words it and gives the exit status.
    int refuse(const MacroNotice& notice) const {
        const std::string text = notice.render([&](macros::TextList list, int entry) {
            const std::string& found = texts.text(TextList::TipText, entry);
            return found.empty() && list == macros::TextList::TipText
                       ? "TipText " + std::to_string(entry)
                       : found;
        });
        *context.err << text << '\n';
        return 1;
    }
    int finish(const MacroNotice& notice) const { return notice ? refuse(notice) : 0; }
    int fail(const std::string& text) const {
        *context.err << text << '\n';
        return 1;
    }
    // The index of a listed group, or -1 after printing why there is none.
    int group(const std::string& name) const {
        const int index = library.findGroup(name);
        if (index < 0)
            fail("no macro group named '" + name + "'");
        return index;
    }
    // Opens a group and finds one of its macros by name; -1 after printing why not.
    int openMacro(const std::string& groupName, const std::string& macroName) {
        const int index = group(groupName);
        if (index < 0)
            return -1;
        if (MacroNotice notice = library.loadGroup(index)) {
            refuse(notice);
            return -1;
        }
        const int macro = library.findMacro(macroName);
        if (macro < 0)
            fail("no macro named '" + macroName + "' in group '" + groupName + "'");
        return macro;
    }
};

using Action = std::function<int(MacroSession&, const std::vector<std::string>&)>;

struct MacroCommand {
    size_t arguments;
    bool needsList; // false: works on a macro folder without a group list too
    Action run;
};

int showMacro(MacroSession& session, const std::vector<std::string>& a) {
    const int macro = session.openMacro(a[0], a[1]);
    if (macro < 0)
        return 1;
    if (session.library.openGroupLocked())
        return 0; // a locked group's events are never shown
    const macros::EventNaming naming{&session.keys, session.texts.text(TextList::UniqueName, 74),
                                     session.texts.text(TextList::UniqueName, 75),
                                     session.texts.text(TextList::UniqueName, 76)};
    for (const macros::ListLine& line : macros::listLines(session.library.record(macro), naming))
        *session.context.out << line.text << '\n';
    return 0;
}

const std::map<std::string, MacroCommand>& macroCommands() {
    static const std::map<std::string, MacroCommand> table = {
        {"groups",
         {0, true,
          [](MacroSession& s, const auto&) {
              for (const std::string& name : s.library.groupNames())
                  *s.context.out << name << '\n';
              return 0;
          }}},
        {"list",
         {1, true,
          [](MacroSession& s, const auto& a) {
              const int g = s.group(a[0]);
              if (g < 0)
                  return 1;
              s.library.loadMacroNames();
              for (const std::string& name : s.library.macroNames(g))
                  *s.context.out << name << '\n';
              return 0;
          }}},
        {"show", {2, true, showMacro}},
        {"new-group",
         {1, false,
          [](MacroSession& s, const auto& a) { return s.finish(s.library.newGroup(a[0])); }}},
        {"rename-group",
         {2, true,
          [](MacroSession& s, const auto& a) {
              const int g = s.group(a[0]);
              return g < 0 ? 1 : s.finish(s.library.renameGroup(g, a[1]));
          }}},
        {"delete-group",
         {1, true,
          [](MacroSession& s, const auto& a) {
              const int g = s.group(a[0]);
              return g < 0 ? 1 : s.finish(s.library.deleteGroup(g));
          }}},
        {"new-macro",
         {2, true,
          [](MacroSession& s, const auto& a) {
              const int g = s.group(a[0]);
              if (g < 0)
                  return 1;
              if (MacroNotice notice = s.library.loadGroup(g))
                  return s.refuse(notice);
              return s.finish(s.library.newMacro(a[1]));
          }}},
        {"rename-macro",
         {3, true,
          [](MacroSession& s, const auto& a) {
              const int m = s.openMacro(a[0], a[1]);
              return m < 0 ? 1 : s.finish(s.library.renameMacro(m, a[2]));
          }}},
        {"delete-macro",
         {2, true,
          [](MacroSession& s, const auto& a) {
              const int m = s.openMacro(a[0], a[1]);
              return m < 0 ? 1 : s.finish(s.library.deleteMacro(m));
          }}},
        {"import",
         {1, false,
          [](MacroSession& s, const auto& a) { return s.finish(s.library.importGroup(a[0])); }}},
        {"export",
         {2, true,
          [](MacroSession& s, const auto& a) {
              const int g = s.group(a[0]);
              if (g < 0)
                  return 1;
              if (MacroNotice notice = s.library.loadGroup(g))
                  return s.refuse(notice);
              return s.finish(s.library.exportGroup(a[1]));
          }}},
        {"reset",
         {0, false,
          [](MacroSession& s, const auto&) { return s.finish(s.library.resetAllGroups()); }}},
    };
    return table;
}

int usage(CliContext& context) {
    *context.err
        << "usage: tesselctl macro groups | list GROUP | show GROUP MACRO | new-group NAME |\n"
           "         rename-group OLD NEW | delete-group NAME | new-macro GROUP NAME |\n"
           "         rename-macro GROUP OLD NEW | delete-macro GROUP NAME | import FILE |\n"
           "         export GROUP FILE | reset\n";
    return 2;
}

} // namespace

// The macro groups of the current language's macro folder, for scripts and tests. A refused
// operation prints the program's warning text and changes nothing (exit status 1).
int runMacro(CliContext& context, const std::vector<std::string>& args) {
    if (args.empty())
        return usage(context);
    const auto found = macroCommands().find(args[0]);
    if (found == macroCommands().end() || args.size() != found->second.arguments + 1)
        return usage(context);
    const std::string languageText =
        ini::readString(context.programDir / "config" / "config.ini", "Init", "VER_SEL", "", 4);
    MacroSession session(context, languageText, static_cast<int>(ini::toInt(languageText)));
    const MacroNotice listNotice = session.library.loadGroupList();
    if (listNotice && found->second.needsList)
        return session.refuse(listNotice);
    return found->second.run(session, {args.begin() + 1, args.end()});
}

} // namespace cli
