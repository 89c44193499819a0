#include "common/macros/MacroLibrary.h"

#include "common/macros/GroupListFile.h"
#include "common/macros/MacroFolder.h"
#include "common/macros/MacroName.h"
#include "platform/ini/SafeFiles.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace macros {

template <class Format>
MacroLibrary<Format>::MacroLibrary(fs::path macroFolder, fs::path resetFolder,
                                   const keys::MacVkAndText& keys)
    : m_folder(std::move(macroFolder)), m_resetFolder(std::move(resetFolder)), m_keys(keys) {
    // What a killed process left behind: first a macro folder that a reset had moved aside,
    // then temporary files in the folder itself.
    if (!m_folder.empty()) {
        ini::removeStaleTemporaries(m_folder.parent_path());
        ini::removeStaleTemporaries(m_folder);
    }
}

// Another program (the window, the other tool, a second copy) may have changed the list
// since this one read it: operations that change it start from the list on disk, under the
// folder's lock. The open group stays open when it is still listed.
template <class Format> void MacroLibrary<Format>::refreshGroups() {
    const ini::IniDocument document = ini::IniDocument::load(m_folder / GroupListFile::kFileName);
    if (!document.exists())
        return;
    std::vector<std::string> groups = GroupListFile::read(document, Format::kMaxGroupNameChars);
    if (groups == m_groups)
        return;
    const std::string open =
        m_openGroup >= 0 && m_openGroup < groupCount() ? m_groups[m_openGroup] : std::string();
    m_groups = std::move(groups);
    m_openGroup = open.empty() ? -1 : findGroup(open);
    if (m_openGroup < 0)
        clearRecords();
    loadMacroNames();
}

template <class Format> int MacroLibrary<Format>::findGroup(std::string_view name) const {
    const auto it = std::find(m_groups.begin(), m_groups.end(), name);
    return it == m_groups.end() ? -1 : static_cast<int>(it - m_groups.begin());
}

template <class Format>
const std::vector<std::string>& MacroLibrary<Format>::macroNames(int group) const {
    static const std::vector<std::string> none;
    return group >= 0 && group < kMaxGroups ? m_macroNames[group] : none;
}

template <class Format> int MacroLibrary<Format>::findMacro(std::string_view name) const {
    for (int j = 0; j < m_info.macroCount; ++j) {
        if (m_records[j].nameText() == name)
            return j;
    }
    return -1;
}

template <class Format> fs::path MacroLibrary<Format>::groupFile(int group) const {
    if (group < 0 || group >= groupCount())
        return {};
    return MacroFolder::groupFile(m_folder, m_groups[group]);
}

template <class Format>
MacroNotice MacroLibrary<Format>::writeDocument(const ini::IniDocument& document,
                                                const fs::path& file) const {
    if (file.empty())
        return Format::notice(Refusal::GroupFileNotWritten, {});
    const ini::WriteResult result = document.save(file);
    if (!result.ok)
        return MacroNotice::fixed(result.error.empty() ? file.string() : result.error);
    return {};
}

template <class Format> void MacroLibrary<Format>::clearRecords() {
    m_records.fill(Record{});
    m_info = GroupFileInfo{};
}

// ---- File operations ----

template <class Format> MacroNotice MacroLibrary<Format>::loadGroupList() {
    m_groups.clear();
    const fs::path listFile = m_folder / GroupListFile::kFileName;
    const ini::IniDocument document = ini::IniDocument::load(listFile);
    if (!document.exists())
        return Format::notice(Refusal::ListFileMissing, {});
    m_groups = GroupListFile::read(document, Format::kMaxGroupNameChars);
    // A group is dropped when its file is missing; a name that could reach outside the macro
    // folder has no file there either.
    bool removed = false;
    for (size_t i = 0; i < m_groups.size();) {
        std::error_code error;
        const fs::path file = MacroFolder::groupFile(m_folder, m_groups[i]);
        if (!file.empty() && fs::is_regular_file(file, error)) {
            ++i;
            continue;
        }
        m_groups.erase(m_groups.begin() + static_cast<long>(i));
        removed = true;
    }
    if (removed)
        return saveGroupList();
    return {};
}

template <class Format> MacroNotice MacroLibrary<Format>::saveGroupList() const {
    ini::FolderLock lock(m_folder);
    const fs::path listFile = m_folder / GroupListFile::kFileName;
    ini::IniDocument document = ini::IniDocument::load(listFile);
    GroupListFile::write(document, m_groups, Format::kWritesAllListKeys);
    return writeDocument(document, listFile);
}

template <class Format> void MacroLibrary<Format>::loadMacroNames() {
    for (auto& names : m_macroNames)
        names.clear();
    for (int g = 0; g < groupCount(); ++g) {
        const fs::path file = groupFile(g);
        if (!file.empty())
            m_macroNames[g] = Format::readNames(ini::IniDocument::load(file));
    }
}

template <class Format> MacroNotice MacroLibrary<Format>::loadGroup(int group) {
    const fs::path file = groupFile(group);
    if (file.empty())
        return {};
    const ini::IniDocument document = ini::IniDocument::load(file);
    m_openGroup = group;
    if (!document.exists()) {
        m_info = GroupFileInfo{};
        return Format::missingFileOnLoad();
    }
    m_info = Format::readGroup(document, m_records, m_keys);
    return {};
}

template <class Format> MacroNotice MacroLibrary<Format>::saveMacro(int index) const {
    if (index < 0 || index >= m_info.macroCount)
        return {};
    ini::FolderLock lock(m_folder);
    const fs::path file = groupFile(m_openGroup);
    ini::IniDocument document = ini::IniDocument::load(file);
    Format::writeMacro(document, index, m_info.macroCount, m_records[index], m_keys);
    return writeDocument(document, file);
}

template <class Format> MacroNotice MacroLibrary<Format>::saveGroup(const fs::path& file) const {
    ini::IniDocument document = ini::IniDocument::load(file);
    GroupFileInfo info = m_info;
    if (m_openGroup < 0)
        info = GroupFileInfo{};
    Format::writeGroup(document, m_records, info, m_keys);
    return writeDocument(document, file);
}

template <class Format>
bool MacroLibrary<Format>::loadMacro(int group, int index, Record& record) const {
    const fs::path file = groupFile(group);
    if (file.empty())
        return false;
    const ini::IniDocument document = ini::IniDocument::load(file);
    if (!document.exists())
        return false;
    return Format::readMacro(document, index, record, m_keys);
}

// ---- Name checks ----

template <class Format>
MacroNotice MacroLibrary<Format>::checkGroupName(std::string_view name, Refusal takenRefusal,
                                                 int except) const {
    // The true reason, not the program's "already used" text: the user must see what to change.
    if (const std::string problem = nameProblem(name, Format::kMaxGroupNameChars); !problem.empty())
        return MacroNotice::fixed("'" + std::string(name) + "' cannot be a group name: " + problem + ".");
    for (int g = 0; g < groupCount(); ++g) {
        if (g != except && m_groups[g] == name)
            return Format::notice(takenRefusal, name);
    }
    return {};
}

template <class Format>
MacroNotice MacroLibrary<Format>::checkMacroName(std::string_view name, int except) const {
    if (name.empty())
        return Format::notice(Refusal::MacroNameEmpty, name);
    if (nameLength(name) > Format::kMaxMacroNameChars)
        return Format::notice(Refusal::MacroNameTooLong, name);
    if (const std::string problem = nameProblem(name, Format::kMaxMacroNameChars); !problem.empty())
        return MacroNotice::fixed("'" + std::string(name) + "' cannot be a macro name: " + problem + ".");
    for (int j = 0; j < m_info.macroCount; ++j) {
        if (j != except && m_records[j].nameText() == name)
            return Format::notice(Refusal::MacroNameTaken, name);
    }
    return {};
}

// ---- Group operations ----

template <class Format> MacroNotice MacroLibrary<Format>::newGroup(std::string_view name) {
    ini::FolderLock lock(m_folder);
    refreshGroups();
    if (groupCount() >= kMaxGroups)
        return Format::notice(Refusal::TooManyGroups, name);
    if (MacroNotice refused = checkGroupName(name, Refusal::NewGroupNameTaken, -1))
        return refused;
    // The new group starts empty, even when an old file of that name is still in the folder.
    const fs::path file = MacroFolder::groupFile(m_folder, name);
    if (!ini::IniDocument().save(file).ok)
        return Format::notice(Refusal::GroupFileNotWritten, name);
    m_groups.emplace_back(name);
    MacroNotice saved = saveGroupList();
    if (saved) {
        m_groups.pop_back();
        return saved;
    }
    clearRecords();
    m_openGroup = groupCount() - 1;
    m_macroNames[m_openGroup].clear();
    return saved;
}

// The list is saved first and the file removed after it: a crash in between leaves an
// unlisted file, never a listed group without its file.
template <class Format> MacroNotice MacroLibrary<Format>::deleteGroup(int group) {
    ini::FolderLock lock(m_folder);
    if (group < 0 || group >= groupCount())
        return {};
    const std::string name = m_groups[group];
    refreshGroups();
    group = findGroup(name);
    if (group < 0)
        return {};
    const fs::path file = groupFile(group);
    m_groups.erase(m_groups.begin() + group);
    if (MacroNotice saved = saveGroupList()) {
        m_groups.insert(m_groups.begin() + group, name);
        return saved;
    }
    std::error_code error;
    if (!file.empty())
        fs::remove(file, error);
    loadMacroNames();
    if (m_openGroup == group) {
        m_openGroup = -1;
        clearRecords();
    } else if (m_openGroup > group) {
        --m_openGroup;
    }
    return {};
}

// The renamed copy is written complete under the new name, the list is switched to it, and
// only then is the old file removed.
template <class Format>
MacroNotice MacroLibrary<Format>::renameGroup(int group, std::string_view newName) {
    ini::FolderLock lock(m_folder);
    if (group < 0 || group >= groupCount() || m_groups[group] == newName)
        return {};
    const std::string oldName = m_groups[group];
    refreshGroups();
    group = findGroup(oldName);
    if (group < 0)
        return Format::notice(Refusal::GroupFileMissing, oldName);
    if (MacroNotice refused = checkGroupName(newName, Refusal::RenameGroupNameTaken, group))
        return refused;
    const fs::path oldFile = groupFile(group);
    const fs::path newFile = MacroFolder::groupFile(m_folder, newName);
    const ini::OutsideFile content = ini::readOutsideFile(oldFile, ini::kGroupFileLimit);
    if (!content.ok)
        return Format::notice(Refusal::GroupFileMissing, oldName);
    if (!ini::writeFileAtomically(newFile, content.bytes).ok)
        return Format::notice(Refusal::GroupFileNotWritten, newName);
    m_groups[group] = std::string(newName);
    if (MacroNotice saved = saveGroupList()) {
        m_groups[group] = oldName;
        std::error_code ignored;
        fs::remove(newFile, ignored);
        return saved;
    }
    std::error_code error;
    fs::remove(oldFile, error);
    loadMacroNames();
    return {};
}

// What a group file from outside must look like: our own empty new group, or a file with the
// macro section and its count.
template <class Format> bool MacroLibrary<Format>::looksLikeGroupFile(const std::string& bytes) {
    if (bytes.empty())
        return true;
    const ini::IniDocument document = ini::IniDocument::fromBytes(bytes);
    return document.find("Macros", "macroNum").has_value();
}

template <class Format> MacroNotice MacroLibrary<Format>::importGroup(const fs::path& file) {
    ini::FolderLock lock(m_folder);
    refreshGroups();
    if (groupCount() >= kMaxGroups)
        return Format::notice(Refusal::TooManyGroups, {});
    // The group is named by the file name up to its ".dat" (in any letter case, as the file
    // dialog's filter matched it).
    std::string name = file.filename().string();
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const size_t extension = lower.rfind(".dat");
    if (extension != std::string::npos)
        name.resize(extension);
    if (name.empty())
        return Format::notice(Refusal::ImportNameEmpty, name);
    // The name is checked before anything is read or copied, so that a refused import leaves
    // the open group's records as they were.
    if (MacroNotice refused = checkGroupName(name, Refusal::ImportNameTaken, -1))
        return refused;
    const ini::OutsideFile content = ini::readOutsideFile(file, ini::kGroupFileLimit);
    if (!content.ok)
        return MacroNotice::fixed(content.error);
    if (!looksLikeGroupFile(content.bytes))
        return MacroNotice::fixed("\"" + file.string() + "\" is not a macro group file");
    if (!ini::writeFileAtomically(MacroFolder::groupFile(m_folder, name), content.bytes).ok)
        return Format::notice(Refusal::GroupFileNotWritten, name);
    m_groups.push_back(name);
    if (MacroNotice saved = saveGroupList()) {
        m_groups.pop_back();
        return saved;
    }
    loadMacroNames();
    loadGroup(groupCount() - 1);
    return {};
}

template <class Format> MacroNotice MacroLibrary<Format>::exportGroup(const fs::path& file) const {
    if (groupCount() == 0 || m_openGroup < 0) {
        if (MacroNotice refused = Format::notice(Refusal::NoGroup, {}))
            return refused;
    }
    // The export is written over a file that is there, keeping what else it holds; a FIFO,
    // a device or anything larger than a group file is never read (it could hang the program
    // or fill its memory).
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return MacroNotice::fixed("\"" + file.string() + "\" is not a regular file");
    if (fs::is_regular_file(status) && fs::file_size(file, error) > ini::kGroupFileLimit.bytes)
        return MacroNotice::fixed("\"" + file.string() + "\" is too large to be a macro group file");
    return saveGroup(file);
}

// The factory groups are copied into a new folder beside the macro folder, which then takes
// the macro folder's place in one step: a crash leaves the old groups or the factory ones.
template <class Format> MacroNotice MacroLibrary<Format>::resetAllGroups() {
    std::error_code error;
    if (!fs::is_directory(m_resetFolder, error))
        return Format::notice(Refusal::ResetFolderMissing, {});
    {
        ini::FolderLock parentLock(m_folder.parent_path());
        ini::FolderLock lock(m_folder);
        const fs::path staging = ini::makeTemporaryFolder(m_folder);
        if (staging.empty() || !MacroFolder::copyTree(m_resetFolder, staging)) {
            if (!staging.empty())
                fs::remove_all(staging, error);
            return Format::notice(Refusal::GroupFileNotWritten, {});
        }
        if (const ini::WriteResult replaced = ini::replaceFolder(m_folder, staging); !replaced.ok) {
            fs::remove_all(staging, error);
            return MacroNotice::fixed(replaced.error);
        }
    }
    m_openGroup = -1;
    clearRecords();
    MacroNotice listNotice = loadGroupList();
    loadMacroNames();
    if (groupCount() > 0)
        loadGroup(0);
    return listNotice;
}

// ---- Macro operations (open group) ----

template <class Format> MacroNotice MacroLibrary<Format>::newMacro(std::string_view name) {
    ini::FolderLock lock(m_folder);
    if (m_openGroup < 0 || m_openGroup >= groupCount())
        return {};
    if (m_info.macroCount >= kMaxMacros)
        return Format::notice(Refusal::TooManyMacros, name);
    if (MacroNotice refused = checkMacroName(name, -1))
        return refused;
    Record& record = m_records[m_info.macroCount];
    record = Record::cleared();
    record.setNameText(name);
    ++m_info.macroCount;
    MacroNotice saved = saveMacro(m_info.macroCount - 1);
    loadMacroNames();
    return saved;
}

template <class Format> MacroNotice MacroLibrary<Format>::deleteMacro(int index) {
    ini::FolderLock lock(m_folder);
    if (m_openGroup < 0 || index < 0 || index >= m_info.macroCount)
        return {};
    for (int j = index; j + 1 < m_info.macroCount; ++j)
        m_records[j] = m_records[j + 1];
    --m_info.macroCount;
    m_records[m_info.macroCount] = Record{};
    MacroNotice saved = saveGroup(groupFile(m_openGroup));
    loadMacroNames();
    return saved;
}

template <class Format>
MacroNotice MacroLibrary<Format>::renameMacro(int index, std::string_view newName) {
    ini::FolderLock lock(m_folder);
    if (m_openGroup < 0 || index < 0 || index >= m_info.macroCount)
        return {};
    if (m_info.locked)
        return Format::notice(Refusal::LockedGroup, newName);
    if (MacroNotice refused = checkMacroName(newName, index))
        return refused;
    m_records[index].setNameText(newName);
    MacroNotice saved = saveMacro(index);
    loadMacroNames();
    return saved;
}

template class MacroLibrary<KbGroupFormat>;
template class MacroLibrary<MouseGroupFormat>;

} // namespace macros
