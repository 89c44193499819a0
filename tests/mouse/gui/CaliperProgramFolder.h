#pragma once

#include <filesystem>
#include <string>

// A private copy of the laid-out mouse program folder (config.ini copied, skins linked), so a
// test can change the settings without touching the shared folder.
class CaliperProgramFolder {
public:
    explicit CaliperProgramFolder(const std::string& name);
    const std::filesystem::path& folder() const { return m_folder; }
    bool laidOut() const { return m_laidOut; }
    static std::filesystem::path sourceFolder();

private:
    std::filesystem::path m_folder;
    bool m_laidOut = false;
};
