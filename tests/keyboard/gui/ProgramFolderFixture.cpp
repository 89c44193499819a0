#include "ProgramFolderFixture.h"

#include "platform/ini/IniFile.h"

namespace fs = std::filesystem;

namespace {

// Links everything of source into target but the macro folders, which are copied: the program
// writes its groups there, and a test must never change the shared program folder that other
// tests (and the command-line tool's tests) read.
void linkExceptMacros(const fs::path& source, const fs::path& target) {
    fs::create_directories(target);
    for (const auto& entry : fs::directory_iterator(source)) {
        const fs::path to = target / entry.path().filename();
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && (name == "macro" || name == "macroReset"))
            fs::copy(entry.path(), to, fs::copy_options::recursive);
        else if (entry.is_directory() && (name == "skins" || fs::exists(entry.path() / "macro")))
            linkExceptMacros(entry.path(), to);
        else
            fs::create_symlink(entry.path(), to);
    }
}

} // namespace

fs::path ProgramFolderFixture::sourceFolder() { return fs::path(TC_BINARY_DIR) / "keyboard-program"; }

ProgramFolderFixture::ProgramFolderFixture(const std::string& name)
    : m_folder(fs::path(TC_BINARY_DIR) / "test-data" / name) {
    const fs::path source = sourceFolder();
    m_laidOut = fs::exists(source / "config/config.ini") && fs::exists(source / "1/skins/main_mask.jpg");
    if (!m_laidOut)
        return;
    fs::remove_all(m_folder);
    fs::create_directories(m_folder / "config");
    for (const auto& entry : fs::directory_iterator(source / "config"))
        fs::copy_file(entry.path(), m_folder / "config" / entry.path().filename());
    for (const char* language : {"0", "1", "5"})
        linkExceptMacros(source / language, m_folder / language);
    setInit("VER_SEL", "1");
}

void ProgramFolderFixture::setInit(const std::string& key, const std::string& value) const {
    ini::writeString(m_folder / "config/config.ini", "Init", key, value);
}
