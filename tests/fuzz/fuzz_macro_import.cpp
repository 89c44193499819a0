// Fuzz target for importing a macro group file the user picked, in both programs: whatever the
// file holds, the import takes exactly the files that look like group files (copied unchanged
// into the macro folder and opened) and refuses the others without changing the folder. The
// macro operations then work on the imported group as the user would use them (rename, new,
// delete), every count stays within its limit, and what they save reads back with the count
// the program holds.

#include "FuzzTempFolder.h"

#include "common/keys/MacVkAndText.h"
#include "common/macros/MacroLibrary.h"
#include "platform/ini/FileAccess.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/SafeFiles.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

void require(bool condition) {
    if (!condition)
        std::abort();
}

constexpr std::string_view kList = "[MACRO_GROUP_NUM]\r\nmacGrpNum=1\r\n[MACRO_GROUP_NAME]\r\n0=Mine\r\n";
constexpr std::string_view kGroup = "[Init]\r\nDAT_VER=3\r\n[Macros]\r\nmacroNum=0\r\n";

template <class Format>
void importAndEdit(const fs::path& macroFolder, const fs::path& chosen, std::string_view bytes,
                   const keys::MacVkAndText& keys) {
    using Library = macros::MacroLibrary<Format>;
    Library library(macroFolder, macroFolder.parent_path() / "macroReset", keys);
    library.loadGroupList();
    require(library.groupCount() == 1);

    const bool looksLikeGroup =
        bytes.empty() ||
        ini::IniDocument::fromBytes(bytes).find("Macros", "macroNum").has_value();
    const bool fits = bytes.size() <= ini::kGroupFileLimit.bytes;
    const macros::MacroNotice imported = library.importGroup(chosen);
    require(imported.any() == !(looksLikeGroup && fits));
    if (imported.any()) {
        require(library.groupCount() == 1 && !fs::exists(macroFolder / "Picked.dat"));
        return;
    }
    require(library.groupCount() == 2 && library.openGroup() == 1);
    require(library.groupNames().back() == "Picked");
    require(ini::detail::readFileBytes(macroFolder / "Picked.dat").bytes == bytes);
    require(library.macroCount() >= 0 && library.macroCount() <= Library::kMaxMacros);
    require(library.macroNames(1).size() <= static_cast<size_t>(Library::kMaxMacros));

    // The user's first steps with a new group: rename its first macro, add one, remove the
    // last. Each saves the group file the fuzzer wrote.
    if (library.macroCount() > 0)
        (void)library.renameMacro(0, "Renamed");
    const macros::MacroNotice added = library.newMacro("Added");
    require(library.macroCount() <= Library::kMaxMacros);
    if (!added.any()) {
        Library reread(macroFolder, macroFolder.parent_path() / "macroReset", keys);
        reread.loadGroupList();
        (void)reread.loadGroup(1);
        require(reread.macroCount() == library.macroCount());
        require(reread.findMacro("Added") >= 0);
    }
    if (library.macroCount() > 0)
        (void)library.deleteMacro(library.macroCount() - 1);
    require(library.macroCount() >= 0 && library.macroCount() <= Library::kMaxMacros);
}

} // namespace

// The keyboard's format for even sizes, the mouse's for odd ones. The macro folder starts each
// run with one group of its own only, so a run never depends on the one before.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::TempFolder folder("fuzz_macro_import");
    static const keys::MacVkAndText keyboardKeys(keys::CallerKind::Keyboard, 1);
    static const keys::MacVkAndText mouseKeys(keys::CallerKind::Mouse, 1);
    const fs::path macroFolder = folder.path() / "lang" / "macro";
    // The folder itself stays: the program keeps a lock entry for each folder it has locked.
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(macroFolder, ignored))
        fs::remove_all(entry.path(), ignored);
    folder.write("lang/macro/macroGrp.ini", reinterpret_cast<const uint8_t*>(kList.data()), kList.size());
    folder.write("lang/macro/Mine.dat", reinterpret_cast<const uint8_t*>(kGroup.data()), kGroup.size());
    // The file dialog's filter matches ".dat" in any letter case.
    const fs::path chosen = folder.write(size % 4 < 2 ? "outside/Picked.dat" : "outside/Picked.DAT", data, size);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (size % 2 == 0)
        importAndEdit<macros::KbGroupFormat>(macroFolder, chosen, bytes, keyboardKeys);
    else
        importAndEdit<macros::MouseGroupFormat>(macroFolder, chosen, bytes, mouseKeys);
    fs::remove(chosen, ignored);
    return 0;
}
