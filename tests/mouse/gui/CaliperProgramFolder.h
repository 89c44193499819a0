#pragma once

#include <filesystem>
#include <string>

// A private copy of the laid-out mouse program folder (config.ini copied, the skin's files
// linked one by one), so a test can change the settings and the macro folders without
// touching the shared folder.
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
