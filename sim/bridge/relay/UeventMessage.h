#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace relay {

// Turns one kernel uevent ("ACTION@DEVPATH" then KEY=VALUE fields, each ending in a zero
// byte) into the message the udev daemon broadcasts to libudev listeners: the libudev header
// (magic, offsets, the subsystem and devtype hashes that listeners' socket filters check)
// followed by the same KEY=VALUE fields. Empty when the event lacks a subsystem.
std::vector<uint8_t> libudevMessage(const char* uevent, size_t length);

// The 32-bit MurmurHash2 with seed 0 that libudev's socket filters compare.
uint32_t murmurHash2(const std::string& text);

} // namespace relay
