/*
 * Splits a HID report descriptor into top-level collections by walking its short items in order.
 * Global items update a GlobalState that Push saves and Pop restores, and Usage items collect in a
 * list that every main item clears. An outermost Collection starts a fresh CollectionSizes and
 * takes its usage from the first pending usage. Input, Output and Feature items inside it add size
 * times count bits to the total for their kind and report id. The EndCollection that brings the
 * depth back to zero turns those totals into byte lengths and appends the capabilities.
 */
#include "platform/hid/ReportDescriptor.h"

#include <algorithm>
#include <map>

namespace hid {
namespace {

// The item type is bits 2–3 of the prefix byte, and the tag is its high four bits.
enum ItemType : uint8_t { Main = 0, Global = 1, Local = 2 };

enum MainTag : uint8_t { Input = 0x8, Output = 0x9, Feature = 0xB, Collection = 0xA, EndCollection = 0xC };
enum GlobalTag : uint8_t {
    UsagePage = 0x0,
    ReportSize = 0x7,
    ReportId = 0x8,
    ReportCount = 0x9,
    Push = 0xA,
    Pop = 0xB,
};
enum LocalTag : uint8_t { Usage = 0x0 };

// Push copies the whole state and Pop restores it, so these fields are saved and restored
// together.
struct GlobalState {
    uint32_t usagePage = 0;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint32_t reportId = 0;
};

// Report bits per (kind, report id) of the top-level collection being read.
struct CollectionSizes {
    Capabilities caps;
    std::map<uint32_t, uint64_t> bits[3]; // input, output, feature
};

// Rounds each report's bits up to whole bytes, takes the largest and adds one byte. For example,
// reports {1: 20 bits, 2: 9 bits} give 3 and 2 bytes, so the result is 4. A kind with no reports
// gets 0, not 1, and the result is clamped to 0xFFFF.
uint16_t byteLength(const std::map<uint32_t, uint64_t>& reports) {
    uint64_t largest = 0;
    for (const auto& [id, bits] : reports)
        largest = std::max(largest, (bits + 7) / 8);
    if (reports.empty())
        return 0;
    return static_cast<uint16_t>(std::min<uint64_t>(largest + 1, 0xFFFF));
}

} // namespace

std::vector<Capabilities> parseReportDescriptor(std::span<const uint8_t> descriptor) {
    std::vector<Capabilities> result;
    std::vector<GlobalState> stack;
    GlobalState global;
    std::vector<uint32_t> usages;
    int depth = 0;
    // Reused for every top-level collection and reset when the next one opens at depth 0.
    CollectionSizes current;

    auto finish = [&] {
        current.caps.inputReportByteLength = byteLength(current.bits[0]);
        current.caps.outputReportByteLength = byteLength(current.bits[1]);
        current.caps.featureReportByteLength = byteLength(current.bits[2]);
        result.push_back(current.caps);
    };

    size_t pos = 0;
    while (pos < descriptor.size()) {
        const uint8_t prefix = descriptor[pos];
        // A long item is the prefix, a data-size byte, a tag byte and then the data, so it spans 3
        // + size bytes. Fewer than three remaining bytes end the walk.
        if (prefix == 0xFE) { // long item: skip it whole
            if (pos + 2 >= descriptor.size())
                break;
            pos += 3 + descriptor[pos + 1];
            continue;
        }
        // Size code 3 means four data bytes. For example, prefix 0x75 gives size 1, type 1
        // (Global) and tag 7 (ReportSize).
        const size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        // A truncated item ends the walk, and a collection still open at that point is never
        // appended.
        if (pos + 1 + size > descriptor.size())
            break;
        uint32_t value = 0;
        for (size_t i = 0; i < size; ++i)
            value |= static_cast<uint32_t>(descriptor[pos + 1 + i]) << (8 * i);
        const auto type = static_cast<uint8_t>((prefix >> 2) & 3);
        const auto tag = static_cast<uint8_t>(prefix >> 4);
        pos += 1 + size;

        if (type == Global) {
            switch (tag) {
            case UsagePage: global.usagePage = value; break;
            case ReportSize: global.reportSize = value; break;
            case ReportCount: global.reportCount = value; break;
            case ReportId: global.reportId = value; break;
            case Push: stack.push_back(global); break;
            case Pop:
                // A Pop with nothing pushed is ignored and leaves the current state as it is.
                if (!stack.empty()) {
                    global = stack.back();
                    stack.pop_back();
                }
                break;
            default: break;
            }
        } else if (type == Local) {
            if (tag == Usage) {
                // A four-byte usage carries its own page in the high half.
                usages.push_back(size == 4 ? value : (global.usagePage << 16) | value);
            }
        } else if (type == Main) {
            switch (tag) {
            case Collection:
                if (depth == 0) {
                    current = CollectionSizes{};
                    // With no usage before the collection, the usage is 0 on the current page.
                    const uint32_t usage = usages.empty() ? (global.usagePage << 16) : usages.front();
                    current.caps.usagePage = static_cast<uint16_t>(usage >> 16);
                    current.caps.usage = static_cast<uint16_t>(usage & 0xFFFF);
                }
                ++depth;
                break;
            case EndCollection:
                // An EndCollection with no open collection is ignored, so depth never goes
                // negative.
                if (depth > 0 && --depth == 0)
                    finish();
                break;
            case Input:
            case Output:
            case Feature: {
                const int kind = tag == Input ? 0 : tag == Output ? 1 : 2;
                // Main items outside any collection count toward nothing.
                if (depth > 0)
                    current.bits[kind][global.reportId] +=
                        static_cast<uint64_t>(global.reportSize) * global.reportCount;
                break;
            }
            default: break;
            }
            // Usages belong to one main item only, so they are dropped even after a tag this
            // parser ignores.
            usages.clear();
        }
    }
    return result;
}

} // namespace hid
