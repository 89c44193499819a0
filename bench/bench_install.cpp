// The installed programs: package and installed sizes, and the first start of an installed
// tool (which seeds the user's folder from the read-only data) against a later start of the
// same tool in the same run. Needs the build's programs, cpack and dpkg-deb.
#include "platform/os/ProgramFolder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Single quotes around each path, so the shell commands built below read it as a single word.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// std::system gives -1 when no shell could be started, and otherwise a wait status. A command
// counts as done only when it exited normally with code 0, not when a signal killed it.
bool run(const std::string& command) {
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reads the command's standard output through popen in 256-byte pieces; if popen fails, the result
// is empty. Trailing newlines and spaces are trimmed, so a single field prints cleanly.
std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            text += buffer;
        ::pclose(pipe);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Any failed command ends the bench with exit code 1, so no median ever includes a failed start.
double milliseconds(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    if (!run(command)) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Sorts a copy; with 7 rounds it returns element 3, the true middle.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// is_regular_file follows links, so the symlink check is what keeps linked files out of the total.
uintmax_t folderBytes(const fs::path& folder) {
    uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && !entry.is_symlink())
            total += entry.file_size();
    return total;
}

} // namespace

int main() {
    const fs::path build = fs::path(TC_KEYBOARD_DIR).parent_path();
    // mkdtemp replaces the XXXXXX in place with a unique suffix and creates the folder.
    char pattern[] = "/tmp/bench-install-XXXXXX";
    const fs::path scratch = ::mkdtemp(pattern);

    if (!run("cd " + quoted(build) + " && cpack -G DEB -B " + quoted(scratch / "debs") + " >/dev/null")) {
        std::fprintf(stderr, "cpack failed\n");
        return 1;
    }
    for (const auto& deb : fs::directory_iterator(scratch / "debs")) {
        if (deb.path().extension() != ".deb")
            continue;
        // dpkg-deb prints Installed-Size in KiB, so the ratio multiplies it by 1024 before
        // dividing by the package's bytes: 2048 KiB from a 1 MiB package gives 2.00.
        const std::string installed = output("dpkg-deb -f " + quoted(deb.path()) + " Installed-Size");
        std::printf("%s: package %.0f KiB, installed %s KiB, installed / package %.2f\n",
                    deb.path().filename().c_str(), deb.file_size() / 1024.0, installed.c_str(),
                    std::atof(installed.c_str()) * 1024.0 / static_cast<double>(deb.file_size()));
        // Every package is unpacked into the same root, so root/usr/bin holds both tools and
        // root/usr/share their data.
        run("dpkg-deb -x " + quoted(deb.path()) + " " + quoted(scratch / "root"));
    }

    const int rounds = 7;
    for (const char* tool : {"tesselctl", "caliperctl"}) {
        const fs::path executable = scratch / "root/usr/bin" / tool;
        std::vector<double> first;
        std::vector<double> later;
        uintmax_t userBytes = 0;
        for (int round = 0; round < rounds; ++round) {
            const fs::path home = scratch / ("home-" + std::to_string(round));
            fs::create_directories(home);
            // Each round gets a new home, so the first command really is a first start; unsetting
            // XDG_DATA_HOME makes the user folder fall under HOME/.local/share, where folderBytes
            // looks.
            const std::string command = "env -u XDG_DATA_HOME HOME=" + quoted(home) + " " +
                                        quoted(executable) + " --simulate devices >/dev/null";
            first.push_back(milliseconds(command));
            // The same command run again in the same home finds the folder already seeded.
            later.push_back(milliseconds(command));
            // Takes all but the last three characters: "tesselctl" gives "tessel" and "caliperctl"
            // gives "caliper". userBytes keeps the last round's figure.
            const std::string program(tool, std::string(tool).size() - 3); // without "ctl"
            userBytes = folderBytes(home / ".local/share" / program);
        }
        std::printf("%s: first start (seeding the user folder) %.1f ms, later start %.1f ms, "
                    "first / later %.2f; user folder %.0f KiB of copies (pictures are links)\n",
                    tool, median(first), median(later), median(first) / median(later),
                    static_cast<double>(userBytes) / 1024.0);
    }
    // The seeding alone, in this process: a first start's full walk against a later start's
    // look at the record.
    for (const char* program : {"tessel", "caliper"}) {
        const fs::path data = scratch / "root/usr/share" / program;
        std::vector<double> first;
        std::vector<double> later;
        for (int round = 0; round < rounds; ++round) {
            const fs::path user = scratch / ("seed-" + std::to_string(round)) / program;
            const auto start = std::chrono::steady_clock::now();
            // Each round seeds a new folder and then calls again on the same one, so the second
            // call should only check the record.
            const auto seeded = platform::seedUserFolder(data, user, "bench");
            const auto middle = std::chrono::steady_clock::now();
            const auto again = platform::seedUserFolder(data, user, "bench");
            const auto end = std::chrono::steady_clock::now();
            // The second call must not walk the data again. The error printed is the first call's,
            // which is empty when only the second call walked.
            if (!seeded.ok || again.walked) {
                std::fprintf(stderr, "seeding %s failed: %s\n", program, seeded.error.c_str());
                return 1;
            }
            first.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
            later.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
        }
        std::printf("%s: seeding on a first start %.2f ms, its check on a later start %.3f ms, "
                    "first / later %.0f\n",
                    program, median(first), median(later), median(first) / median(later));
    }
    fs::remove_all(scratch);
    return 0;
}
