/*
 * Turns the --input text into a request and picks a backend from that request and what was probed
 * at start, with a reason line the user reads. An explicit request yields its backend, or Off
 * carrying that backend's problem. Automatic tries uinput, then XTest, and its reasons chain the
 * problems of each backend it passed over.
 */
#include "platform/input/InputChoice.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace input {

// On false the request is left as it was.
bool parseInputRequest(const std::string& text, InputRequest& request) {
    if (text == "uinput")
        request = InputRequest::Uinput;
    else if (text == "xtest")
        request = InputRequest::XTest;
    else
        return false;
    return true;
}

const char* inputBackendName(InputBackend backend) {
    switch (backend) {
    case InputBackend::Uinput:
        return "uinput";
    case InputBackend::XTest:
        return "xtest";
    case InputBackend::Off:
        return "off";
    }
    return "off";
}

namespace {

const char* kUinputReason = "/dev/uinput can be opened for writing";

// The caller's prefix is joined as given, so it brings its own "; " separator.
InputChoice xTestChoice(const InputProbe& probe, const std::string& why) {
    return {InputBackend::XTest,
            why + "XTest on X display " + probe.xDisplay + " (reaches X11 programs only)"};
}

} // namespace

InputChoice chooseInput(InputRequest request, const InputProbe& probe) {
    switch (request) {
    case InputRequest::Uinput:
        if (probe.uinputWritable)
            return {InputBackend::Uinput,
                    std::string("asked for with --input=uinput; ") + kUinputReason};
        return {InputBackend::Off, "--input=uinput: " + probe.uinputProblem};
    case InputRequest::XTest:
        if (probe.xTest)
            return xTestChoice(probe, "asked for with --input=xtest; ");
        return {InputBackend::Off, "--input=xtest: " + probe.xProblem};
    case InputRequest::Automatic:
        break;
    }
    // Example: uinput not writable and XTest present gives XTest with the reason "cannot open
    // /dev/uinput for writing: ...; XTest on X display :0 (reaches X11 programs only)".
    if (probe.uinputWritable)
        return {InputBackend::Uinput, kUinputReason};
    if (probe.xTest)
        return xTestChoice(probe, probe.uinputProblem + "; ");
    return {InputBackend::Off, probe.uinputProblem + "; " + probe.xProblem};
}

std::string uinputProblemText(int errorNumber) {
    std::string text =
        std::string("cannot open /dev/uinput for writing: ") + std::strerror(errorNumber);
    // Missing-device errors point to the kernel module and permission errors to the udev rule;
    // other errors get no hint.
    if (errorNumber == ENOENT || errorNumber == ENODEV || errorNumber == ENXIO)
        text += " (load the uinput kernel module: modprobe uinput)";
    else if (errorNumber == EACCES || errorNumber == EPERM)
        text += " (install the udev rule for /dev/uinput, see the README)";
    return text;
}

bool probeUinput(std::string& problem, const char* path) {
    const int fd = ::open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = uinputProblemText(errno);
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace input
