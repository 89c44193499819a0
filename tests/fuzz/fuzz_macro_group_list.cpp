// Fuzz target for the macro group list reader (macroGrp.ini): any file gives at most 12 names of
// the program's length, and no name it holds leads to a file outside the macro folder.

#include "common/macros/GroupListFile.h"
#include "common/macros/MacroFolder.h"
#include "platform/ini/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ini::IniDocument document = ini::IniDocument::fromBytes(bytes);
    const std::filesystem::path folder = "/macro-folder";
    for (const size_t width : {size_t(59), size_t(39)}) {
        const auto names = macros::GroupListFile::read(document, width);
        require(names.size() <= macros::GroupListFile::kMaxGroups);
        for (const std::string& name : names) {
            require(ini::utf8ToUtf16(name).size() <= width);
            const std::filesystem::path file = macros::MacroFolder::groupFile(folder, name);
            require(file.empty() || (file.parent_path() == folder &&
                                     file.lexically_normal().parent_path() == folder));
        }
        ini::IniDocument written;
        macros::GroupListFile::write(written, names, width == 59);
        require(macros::GroupListFile::read(written, width).size() == names.size());
    }
    return 0;
}
