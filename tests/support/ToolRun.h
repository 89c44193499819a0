#pragma once

// Running the command-line tools from tests as a user does, and program folders to run them on.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace toolrun {

struct Run {
    int status = -1;
    std::string out; // standard output and standard error together
};

// Runs a command line through the shell; arguments must be quoted by the caller.
inline Run run(const std::string& commandLine) {
    Run result;
    FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    size_t got = 0;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.out.append(buffer.data(), got);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// A fresh scratch folder in the build tree for one test, removed with everything in it at the
// end of the test (kept when TC_E2E_KEEP is set, to look at after a failure).
struct ScratchFolder {
    std::filesystem::path root;
    explicit ScratchFolder(const std::string& name)
        : root(std::filesystem::path(TC_BINARY_DIR) / "e2e-scratch" /
               (name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~ScratchFolder() {
        if (std::getenv("TC_E2E_KEEP"))
            return;
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

// Copies the parts of a built program folder a tool reads (never the executables), so that a
// test can change them freely.
inline void copyParts(const std::filesystem::path& from, const std::filesystem::path& to,
                      const std::vector<std::string>& parts) {
    namespace fs = std::filesystem;
    for (const std::string& part : parts) {
        fs::create_directories((to / part).parent_path());
        fs::copy(from / part, to / part, fs::copy_options::recursive);
    }
}

// Every file below a folder with its contents, to show that a refused command changed nothing.
inline std::vector<std::pair<std::string, std::string>>
snapshot(const std::filesystem::path& root) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files.emplace_back(entry.path().lexically_relative(root).string(),
                               readText(entry.path()));
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace toolrun
