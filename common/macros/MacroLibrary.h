#pragma once

#include "common/keys/MacVkAndText.h"
#include "common/macros/GroupFileInfo.h"
#include "common/macros/KbGroupFormat.h"
#include "common/macros/MacroNotice.h"
#include "common/macros/MouseGroupFormat.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace macros {

// The macro groups of one macro folder: the group list (macroGrp.ini), the macro names of every
// group, and the records of the open group. Every operation of the group and macro table is
// here with its file effects; an operation that is refused returns the text to show and changes
// nothing. Format is KbGroupFormat (tessel) or MouseGroupFormat (caliper).
template <class Format> class MacroLibrary {
  public:
    using Record = typename Format::Record;
    static constexpr int kMaxGroups = Format::kMaxGroups;
    static constexpr int kMaxMacros = Format::kMaxMacros;

    // keys translates key codes on every read and write; its layout index is read at each call,
    // so a language switch takes effect at the next file operation.
    MacroLibrary(std::filesystem::path macroFolder, std::filesystem::path resetFolder,
                 const keys::MacVkAndText& keys);

    const std::filesystem::path& macroFolder() const { return m_folder; }
    const std::filesystem::path& resetFolder() const { return m_resetFolder; }

    // The model.
    const std::vector<std::string>& groupNames() const { return m_groups; }
    int groupCount() const { return static_cast<int>(m_groups.size()); }
    int findGroup(std::string_view name) const;
    const std::vector<std::string>& macroNames(int group) const;
    int openGroup() const { return m_openGroup; }
    bool openGroupLocked() const { return m_info.locked; }
    int macroCount() const { return m_info.macroCount; }
    int findMacro(std::string_view name) const; // in the open group
    Record& record(int index) { return m_records.at(index); }
    const Record& record(int index) const { return m_records.at(index); }
    // The file of a listed group; empty for an index outside the list.
    std::filesystem::path groupFile(int group) const;

    // File operations.
    MacroNotice loadGroupList();
    MacroNotice saveGroupList() const;
    void loadMacroNames();
    MacroNotice loadGroup(int group);
    MacroNotice saveMacro(int index) const;
    MacroNotice saveGroup(const std::filesystem::path& file) const;
    bool loadMacro(int group, int index, Record& record) const;

    // The group and macro table. The macro operations work on the open group.
    MacroNotice newGroup(std::string_view name);
    MacroNotice deleteGroup(int group);
    MacroNotice renameGroup(int group, std::string_view newName);
    MacroNotice newMacro(std::string_view name);
    MacroNotice deleteMacro(int index);
    MacroNotice renameMacro(int index, std::string_view newName);
    MacroNotice importGroup(const std::filesystem::path& file);
    MacroNotice exportGroup(const std::filesystem::path& file) const;
    MacroNotice resetAllGroups();

  private:
    MacroNotice checkGroupName(std::string_view name, Refusal takenRefusal, int except) const;
    MacroNotice checkMacroName(std::string_view name, int except) const;
    MacroNotice writeDocument(const ini::IniDocument& document,
                              const std::filesystem::path& file) const;
    void clearRecords();
    void refreshGroups();
    static bool looksLikeGroupFile(const std::string& bytes);

    std::filesystem::path m_folder;
    std::filesystem::path m_resetFolder;
    const keys::MacVkAndText& m_keys;
    std::vector<std::string> m_groups;
    std::array<std::vector<std::string>, kMaxGroups> m_macroNames;
    std::array<Record, kMaxMacros> m_records{};
    GroupFileInfo m_info;
    int m_openGroup = -1;
};

using KbMacroLibrary = MacroLibrary<KbGroupFormat>;
using MouseMacroLibrary = MacroLibrary<MouseGroupFormat>;

extern template class MacroLibrary<KbGroupFormat>;
extern template class MacroLibrary<MouseGroupFormat>;

} // namespace macros
