#pragma once

#include <filesystem>
#include <string>

// A private copy of the laid-out program folder (settings and macro folders copied, pictures
// and layouts linked), so that a test can change settings and macros without touching the
// shared one.
class ProgramFolderFixture {
public:
    explicit ProgramFolderFixture(const std::string& name);
    const std::filesystem::path& folder() const { return m_folder; }
    bool laidOut() const { return m_laidOut; }
    void setInit(const std::string& key, const std::string& value) const;
    static std::filesystem::path sourceFolder();

private:
    std::filesystem::path m_folder;
    bool m_laidOut = false;
};
