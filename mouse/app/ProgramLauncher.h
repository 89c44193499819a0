#pragma once

#include <string>

namespace mouse {

// The programs and desktop actions a button can start. Each is a fixed command: nothing
// from a profile, a macro or any other input becomes part of a command line.
enum class DesktopAction { Calculator, Terminal, ComputerFolder, LockSession };

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // False when no program for the action could be started.
    virtual bool launch(DesktopAction action) = 0;
};

// Starts the desktop's programs directly (no shell): the first of each action's candidates
// that exists is run, detached from this program.
class SpawnLauncher final : public ProgramLauncher {
public:
    bool launch(DesktopAction action) override;
};

const char* actionName(DesktopAction action);

} // namespace mouse
