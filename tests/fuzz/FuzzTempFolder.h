#pragma once

// A scratch folder of the fuzz process, made once and removed at exit, for the readers that
// only take a file: each run writes its input there and reads it back.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz {

class TempFolder {
public:
    explicit TempFolder(const std::string& name) {
        m_path = std::filesystem::temp_directory_path() /
                 (name + "-" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    std::filesystem::path write(const std::filesystem::path& relative, const uint8_t* data,
                                size_t size) const {
        const std::filesystem::path file = m_path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return file;
    }

private:
    std::filesystem::path m_path;
};

} // namespace fuzz
