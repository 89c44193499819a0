/*
 * Maps each desktop action to a fixed list of commands and starts the first one that posix_spawnp
 * accepts, passing this program's environment and using no shell; actionName gives each action a
 * short readable name.
 */
#include "mouse/app/ProgramLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace mouse {
namespace {

using Argv = std::vector<const char*>;

// Each argv ends in nullptr because posix_spawnp reads the argument list up to a null pointer;
// candidates are listed in order of preference.
std::vector<Argv> candidates(DesktopAction action) {
    switch (action) {
    case DesktopAction::Calculator:
        return {{"gnome-calculator", nullptr}, {"kcalc", nullptr}, {"galculator", nullptr},
                {"xcalc", nullptr}};
    case DesktopAction::Terminal:
        return {{"x-terminal-emulator", nullptr}, {"gnome-terminal", nullptr},
                {"konsole", nullptr}, {"xterm", nullptr}};
    case DesktopAction::ComputerFolder:
        return {{"xdg-open", "/", nullptr}};
    case DesktopAction::LockSession:
        return {{"loginctl", "lock-session", nullptr}};
    }
    return {};
}

} // namespace

const char* actionName(DesktopAction action) {
    switch (action) {
    case DesktopAction::Calculator:
        return "calculator";
    case DesktopAction::Terminal:
        return "terminal";
    case DesktopAction::ComputerFolder:
        return "computer folder";
    case DesktopAction::LockSession:
        return "lock session";
    }
    return "?";
}

// The button's thread does not wait for the started program; a small detached thread reaps
// it when it ends, so no finished child stays behind.
bool SpawnLauncher::launch(DesktopAction action) {
    for (const Argv& argv : candidates(action)) {
        pid_t child = 0;
        // A nonzero return means this candidate could not be started, so the loop goes on to the
        // next one; the spawn's own result is the only test of whether a program exists.
        if (posix_spawnp(&child, argv[0], nullptr, nullptr, const_cast<char* const*>(argv.data()),
                         environ) == 0) {
            std::thread([child] {
                int status = 0;
                waitpid(child, &status, 0);
            }).detach();
            return true;
        }
    }
    return false;
}

} // namespace mouse
