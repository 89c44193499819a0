#pragma once

#include <string>

namespace input {

// What the user asked for with --input (nothing: let the program choose).
enum class InputRequest { Automatic, Uinput, XTest };

// How the button functions put keys and pointer moves into the desktop.
enum class InputBackend { Uinput, XTest, Off };

// "uinput" or "xtest"; false for anything else.
bool parseInputRequest(const std::string& text, InputRequest& request);
const char* inputBackendName(InputBackend backend);

// What the program found at start.
struct InputProbe {
    bool uinputWritable = false;
    std::string uinputProblem; // why /dev/uinput cannot be used, for the user
    bool xTest = false;        // an X display with the XTest extension
    std::string xDisplay;      // its name
    std::string xProblem;      // why there is no XTest, for the user
};

struct InputChoice {
    InputBackend backend = InputBackend::Off;
    std::string reason; // one line for the user: why this one
};

// uinput when /dev/uinput can be written (every desktop and the console see it), else XTest
// when there is an X display (X11 programs only), else off. An explicit request is taken as
// it stands: when its backend cannot be had, synthesis is off rather than quietly another.
InputChoice chooseInput(InputRequest request, const InputProbe& probe);

// Why /dev/uinput could not be opened for writing, from the error number, with what helps.
std::string uinputProblemText(int errorNumber);

// Whether /dev/uinput (or the given node) opens for writing; the reason when not.
bool probeUinput(std::string& problem, const char* path = "/dev/uinput");

} // namespace input
