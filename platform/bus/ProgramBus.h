#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

struct sd_bus;

namespace platform {

// Where a running window program answers on the user's session bus.
struct ProgramAddress {
    const char* busName;   // "org.tessel.Keyboard1"
    const char* path;      // "/org/tessel/Keyboard1"
    const char* interface; // "org.tessel.Keyboard1"
};

// What a forwarded command brought back: the program's exit status for the command (0 done,
// 1 refused or failed, 2 bad arguments) and its message, or reached false with the reason in
// message when the call itself failed (the program ended meanwhile, the bus went away).
struct ProgramReply {
    bool reached = false;
    int status = 1;
    std::string message;
    std::string output;             // what the command printed on its standard output
    std::vector<std::string> names; // ListProfiles: the profile names
    int current = 0;                // ListProfiles: the current profile (1-based)
};

using BusArgument = std::variant<int32_t, std::string, bool>;

// The tools' link to a running program. It connects to the session bus once; without a bus
// (no session, a console login) connected() is false and the tool works on its own.
class ProgramBus {
public:
    explicit ProgramBus(ProgramAddress address);
    ~ProgramBus();
    ProgramBus(const ProgramBus&) = delete;
    ProgramBus& operator=(const ProgramBus&) = delete;

    bool connected() const { return m_bus != nullptr; }
    // True when the program's name has an owner on the bus: the program runs for this user.
    bool programRunning();

    // Calls a method answering (i status, s message).
    ProgramReply call(const char* method, const std::vector<BusArgument>& arguments = {});
    // Calls a method taking a command line (as) and answering (i status, s errors, s output):
    // the macro subcommands, whose lists and messages the tool prints as its own.
    ProgramReply callCommandLine(const char* method, const std::vector<std::string>& arguments);
    // Calls ListProfiles, answering (as names, i current).
    ProgramReply listProfiles();
    // Calls ProgramFolder, answering (s folder): the folder whose settings the program keeps.
    ProgramReply programFolder();

private:
    ProgramAddress m_address;
    sd_bus* m_bus = nullptr;
};

} // namespace platform
