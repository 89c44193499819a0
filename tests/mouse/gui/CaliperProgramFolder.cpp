#include "CaliperProgramFolder.h"

namespace fs = std::filesystem;

fs::path CaliperProgramFolder::sourceFolder() { return fs::path(TC_BINARY_DIR) / "mouse-program"; }

CaliperProgramFolder::CaliperProgramFolder(const std::string& name)
    : m_folder(fs::path(TC_BINARY_DIR) / "test-data" / name) {
    const fs::path source = sourceFolder();
    m_laidOut = fs::exists(source / "config.ini") && fs::exists(source / "skins/main_mask.jpg");
    if (!m_laidOut)
        return;
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
    fs::copy_file(source / "config.ini", m_folder / "config.ini");
    fs::create_directory_symlink(source / "skins", m_folder / "skins");
}
