// Fuzz target for the report descriptor parser: a device hands the programs any bytes as its
// report descriptor. Parsing must not fault, and the collections read from a cut descriptor
// must be the first ones of the whole (the parser reads item by item and stops at the first
// malformed one).

#include "platform/hid/ReportDescriptor.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool sameCapabilities(const hid::Capabilities& a, const hid::Capabilities& b) {
    return a.usagePage == b.usagePage && a.usage == b.usage &&
           a.inputReportByteLength == b.inputReportByteLength &&
           a.outputReportByteLength == b.outputReportByteLength &&
           a.featureReportByteLength == b.featureReportByteLength;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> descriptor(data, size);
    const std::vector<hid::Capabilities> whole = hid::parseReportDescriptor(descriptor);
    // Each collection ends with an End Collection item of at least one byte.
    require(whole.size() <= size);
    const std::vector<hid::Capabilities> cut = hid::parseReportDescriptor(descriptor.first(size / 2));
    require(cut.size() <= whole.size());
    for (size_t i = 0; i < cut.size(); ++i)
        require(sameCapabilities(cut[i], whole[i]));
    return 0;
}
