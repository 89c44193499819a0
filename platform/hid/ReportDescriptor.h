#pragma once

#include "platform/hid/Hid.h"

#include <cstdint>
#include <span>
#include <vector>

namespace hid {

// Splits a report descriptor into its top-level collections and computes, for each, what the
// Windows HID parser reports: usage page, usage and the byte length of the largest input,
// output and feature report in the collection, each plus one byte for the report id (also
// when the device uses no report ids). A malformed descriptor yields the collections read
// up to the fault.
std::vector<Capabilities> parseReportDescriptor(std::span<const uint8_t> descriptor);

} // namespace hid
