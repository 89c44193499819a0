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
    // The skins folder is ours, its pictures and language files links to the shared ones and
    // its macro folders copies, so a test can change the macros without touching the shared
    // folder.
    fs::create_directory(m_folder / "skins");
    for (const fs::directory_entry& entry : fs::directory_iterator(source / "skins")) {
        const fs::path target = m_folder / "skins" / entry.path().filename();
        if (!entry.is_directory()) {
            fs::create_symlink(entry.path(), target);
            continue;
        }
        fs::create_directory(target);
        // The macro folders are copied: the program writes into them.
        for (const fs::directory_entry& file : fs::directory_iterator(entry.path())) {
            if (file.is_directory())
                fs::copy(file.path(), target / file.path().filename(), fs::copy_options::recursive);
            else
                fs::create_symlink(file.path(), target / file.path().filename());
        }
    }
}
