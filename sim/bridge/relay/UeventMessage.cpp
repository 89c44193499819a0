/*
 * Converts a kernel uevent into the message format libudev listeners accept. The KEY=VALUE fields
 * are gathered, SUBSYSTEM and DEVTYPE are picked out and hashed with murmurHash2, and a fixed
 * header is placed before the fields. The result is empty when no SUBSYSTEM field is found, so the
 * relay sends nothing for such events.
 */
#include "sim/bridge/relay/UeventMessage.h"

#include <arpa/inet.h>
#include <cstring>

namespace relay {

namespace {

// The header every libudev listener expects before the properties.
struct LibudevHeader {
    char prefix[8];
    uint32_t magic;      // network order
    // headerSize and propertiesOffset are both set to sizeof header, so the properties start right
    // after the header.
    uint32_t headerSize; // host order
    uint32_t propertiesOffset;
    uint32_t propertiesLength;
    uint32_t subsystemHash; // network order
    uint32_t devtypeHash;   // network order
    // The two tag bloom words are left zero by the value-initialised header.
    uint32_t tagBloomHigh;
    uint32_t tagBloomLow;
};

constexpr uint32_t kLibudevMagic = 0xfeedcafe;

} // namespace

// Takes four bytes at a time in host order through memcpy, so no alignment is needed. One to three
// leftover bytes are then mixed by the fall-through switch, and the final shifts spread the bits;
// a 6-byte text, for example, gives one block and the case 2 tail.
uint32_t murmurHash2(const std::string& text) {
    constexpr uint32_t m = 0x5bd1e995;
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    size_t length = text.size();
    uint32_t hash = static_cast<uint32_t>(length);
    while (length >= 4) {
        uint32_t k;
        std::memcpy(&k, data, 4);
        k *= m;
        k ^= k >> 24;
        k *= m;
        hash = hash * m ^ k;
        data += 4;
        length -= 4;
    }
    switch (length) {
    case 3:
        hash ^= static_cast<uint32_t>(data[2]) << 16;
        [[fallthrough]];
    case 2:
        hash ^= static_cast<uint32_t>(data[1]) << 8;
        [[fallthrough]];
    case 1:
        hash ^= data[0];
        hash *= m;
    }
    hash ^= hash >> 13;
    hash *= m;
    hash ^= hash >> 15;
    return hash;
}

std::vector<uint8_t> libudevMessage(const char* uevent, size_t length) {
    std::string properties, subsystem, devtype;
    // The first field is "ACTION@DEVPATH"; the KEY=VALUE fields after it say the same.
    size_t at = std::strlen(uevent) + 1;
    while (at < length) {
        const std::string field(uevent + at, strnlen(uevent + at, length - at));
        at += field.size() + 1;
        // Fields without '=' are left out of the properties.
        if (field.find('=') == std::string::npos)
            continue;
        if (field.rfind("SUBSYSTEM=", 0) == 0)
            subsystem = field.substr(10);
        if (field.rfind("DEVTYPE=", 0) == 0)
            devtype = field.substr(8);
        properties += field;
        properties += '\0';
    }
    if (subsystem.empty())
        return {};
    LibudevHeader header{};
    std::memcpy(header.prefix, "libudev", 8);
    header.magic = htonl(kLibudevMagic);
    header.headerSize = sizeof header;
    header.propertiesOffset = sizeof header;
    header.propertiesLength = static_cast<uint32_t>(properties.size());
    header.subsystemHash = htonl(murmurHash2(subsystem));
    // An event without DEVTYPE keeps a devtype hash of 0.
    header.devtypeHash = devtype.empty() ? 0 : htonl(murmurHash2(devtype));
    std::vector<uint8_t> message(sizeof header + properties.size());
    std::memcpy(message.data(), &header, sizeof header);
    std::memcpy(message.data() + sizeof header, properties.data(), properties.size());
    return message;
}

} // namespace relay
