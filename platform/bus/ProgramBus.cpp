/*
 * Implements the client side of the session-bus link to a running instance of the program at a
 * fixed address (bus name, path and interface), using sd-bus. It can check whether that name has
 * an owner and call methods on it. Each call fills a ProgramReply. If the bus is absent, the call
 * fails or the answer cannot be read, reached stays false and message holds the reason. Otherwise
 * reached is true, with the answer's status and texts. The Message and Error wrappers release
 * their sd-bus objects on every return path.
 */
#include "platform/bus/ProgramBus.h"

#include <systemd/sd-bus.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// An Apply writes the whole keyboard memory and may wait on a warning the user answers in
// the window, so a forwarded command gets far longer than the bus's default 25 s.
constexpr uint64_t kCallTimeoutUsec = 600ull * 1000 * 1000;

// The bus error's own text is preferred. Otherwise sd-bus's negative errno code is turned back
// into a system message, e.g. -ETIMEDOUT gives strerror(ETIMEDOUT).
std::string errorText(int code, const sd_bus_error& error) {
    if (error.message)
        return error.message;
    return std::strerror(-code);
}

struct Message {
    sd_bus_message* message = nullptr;
    // sd_bus_message_unref accepts null, so a Message that was never filled can be destroyed.
    ~Message() { sd_bus_message_unref(message); }
};

struct Error {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    ~Error() { sd_bus_error_free(&error); }
};

} // namespace

// If the user bus cannot be opened, m_bus stays null and every call answers "no session bus".
ProgramBus::ProgramBus(ProgramAddress address) : m_address(address) {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) >= 0)
        m_bus = bus;
}

// Flushing first sends anything still queued before the connection closes.
ProgramBus::~ProgramBus() { sd_bus_flush_close_unref(m_bus); }

bool ProgramBus::programRunning() {
    if (!m_bus)
        return false;
    Error error;
    Message reply;
    // The bus daemon is asked whether the program's name has an owner. Any failure here counts as
    // "not running".
    if (sd_bus_call_method(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "NameHasOwner", &error.error, &reply.message, "s", m_address.busName) < 0)
        return false;
    int owned = 0;
    return sd_bus_message_read(reply.message, "b", &owned) >= 0 && owned != 0;
}

ProgramReply ProgramBus::call(const char* method, const std::vector<BusArgument>& arguments) {
    ProgramReply result;
    if (!m_bus) {
        result.message = "no session bus";
        return result;
    }
    Message request;
    int code = sd_bus_message_new_method_call(m_bus, &request.message, m_address.busName, m_address.path,
                                              m_address.interface, method);
    // Appending stops at the first failure, and code carries that failure on to the check before
    // the call.
    for (const BusArgument& argument : arguments) {
        if (code < 0)
            break;
        // int32_t is sent as "i", bool as "b" (passed as an int, as sd-bus reads it), and anything
        // else as a string "s".
        if (const auto* number = std::get_if<int32_t>(&argument))
            code = sd_bus_message_append(request.message, "i", *number);
        else if (const auto* flag = std::get_if<bool>(&argument))
            code = sd_bus_message_append(request.message, "b", static_cast<int>(*flag));
        else
            code = sd_bus_message_append(request.message, "s", std::get<std::string>(argument).c_str());
    }
    Error error;
    Message reply;
    // If building the request failed, no call is made, and errorText reports strerror because the
    // error is still empty.
    if (code >= 0)
        code = sd_bus_call(m_bus, request.message, kCallTimeoutUsec, &error.error, &reply.message);
    if (code < 0) {
        result.message = errorText(code, error.error);
        return result;
    }
    // The answer must be (int status, string message); the status starts at 1 in case it is not
    // read.
    int32_t status = 1;
    const char* message = nullptr;
    code = sd_bus_message_read(reply.message, "is", &status, &message);
    if (code < 0) {
        result.message = "the program's answer could not be read";
        return result;
    }
    result.reached = true;
    result.status = status;
    // The string points into the reply, so it is copied before the reply is freed at the end of
    // scope.
    result.message = message ? message : "";
    return result;
}

ProgramReply ProgramBus::callCommandLine(const char* method, const std::vector<std::string>& arguments) {
    ProgramReply result;
    if (!m_bus) {
        result.message = "no session bus";
        return result;
    }
    Message request;
    int code = sd_bus_message_new_method_call(m_bus, &request.message, m_address.busName, m_address.path,
                                              m_address.interface, method);
    // append_strv needs a null-terminated array of char pointers; they point into arguments, which
    // outlive the call.
    std::vector<char*> strings;
    for (const std::string& argument : arguments)
        strings.push_back(const_cast<char*>(argument.c_str()));
    strings.push_back(nullptr);
    if (code >= 0)
        code = sd_bus_message_append_strv(request.message, strings.data());
    Error error;
    Message reply;
    if (code >= 0)
        code = sd_bus_call(m_bus, request.message, kCallTimeoutUsec, &error.error, &reply.message);
    if (code < 0) {
        result.message = errorText(code, error.error);
        return result;
    }
    int32_t status = 1;
    const char* errors = nullptr;
    const char* output = nullptr;
    // A command-line answer is "iss": status, error text, then the program's output.
    if (sd_bus_message_read(reply.message, "iss", &status, &errors, &output) < 0) {
        result.message = "the program's answer could not be read";
        return result;
    }
    result.reached = true;
    result.status = status;
    result.message = errors ? errors : "";
    result.output = output ? output : "";
    return result;
}

ProgramReply ProgramBus::listProfiles() {
    ProgramReply result;
    if (!m_bus) {
        result.message = "no session bus";
        return result;
    }
    Error error;
    Message reply;
    // ListProfiles takes no arguments and answers with an array of names followed by the index of
    // the current profile.
    int code = sd_bus_call_method(m_bus, m_address.busName, m_address.path, m_address.interface, "ListProfiles",
                                  &error.error, &reply.message, "");
    if (code < 0) {
        result.message = errorText(code, error.error);
        return result;
    }
    char** names = nullptr;
    int32_t current = 0;
    // sd_bus_message_read_strv hands back allocated copies, which the loop below frees one by one.
    const bool namesRead = sd_bus_message_read_strv(reply.message, &names) >= 0;
    // The list is ours to free once read, even when the rest of the answer is not there.
    for (char** name = names; name && *name; ++name) {
        result.names.emplace_back(*name);
        std::free(*name);
    }
    std::free(names);
    // If the answer is incomplete, the names are cleared, so a reply that was not reached never
    // carries a partial list.
    if (!namesRead || sd_bus_message_read(reply.message, "i", &current) < 0) {
        result.names.clear();
        result.message = "the program's answer could not be read";
        return result;
    }
    result.reached = true;
    result.status = 0;
    result.current = current;
    return result;
}

ProgramReply ProgramBus::programFolder() {
    ProgramReply result;
    if (!m_bus) {
        result.message = "no session bus";
        return result;
    }
    Error error;
    Message reply;
    const int code = sd_bus_call_method(m_bus, m_address.busName, m_address.path, m_address.interface,
                                        "ProgramFolder", &error.error, &reply.message, "");
    if (code < 0) {
        result.message = errorText(code, error.error);
        return result;
    }
    const char* folder = nullptr;
    // A null folder also counts as unreadable. The folder is returned in the message field.
    if (sd_bus_message_read(reply.message, "s", &folder) < 0 || !folder) {
        result.message = "the program's answer could not be read";
        return result;
    }
    result.reached = true;
    result.status = 0;
    result.message = folder;
    return result;
}

} // namespace platform
