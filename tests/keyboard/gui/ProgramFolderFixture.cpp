#include "ProgramFolderFixture.h"

#include "platform/ini/IniFile.h"

namespace fs = std::filesystem;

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
        fs::create_directory_symlink(source / language, m_folder / language);
    setInit("VER_SEL", "1");
}

void ProgramFolderFixture::setInit(const std::string& key, const std::string& value) const {
    ini::writeString(m_folder / "config/config.ini", "Init", key, value);
}
