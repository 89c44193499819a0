#pragma once

#include <cstddef>
#include <cstdint>
#include <linux/uhid.h>
#include <string>
#include <vector>

namespace bridge {

// What a uhid device is created with: the identifiers and report descriptor the kernel
// shows to every HID driver, and a unique text that lets us find our hidraw node in sysfs.
struct UhidIdentity {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string name;
    std::string uniq;
    std::vector<uint8_t> reportDescriptor;
};

// One kernel HID device made through /dev/uhid: each open of /dev/uhid holds one device, and
// closing the file removes it. Every call is one write or read of a uhid event.
class UhidNode {
  public:
    UhidNode() = default;
    ~UhidNode();
    UhidNode(const UhidNode&) = delete;
    UhidNode& operator=(const UhidNode&) = delete;

    // Opens /dev/uhid and creates the device. False with a reason when either fails.
    bool create(const UhidIdentity& identity, std::string& error);
    // Removes the device from the kernel and closes the file.
    void destroy();
    bool isCreated() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

    // Reads one pending event; false when none could be read.
    bool readEvent(uhid_event& event);
    bool replyGetReport(uint32_t id, uint16_t error, const uint8_t* data, size_t size);
    bool replySetReport(uint32_t id, uint16_t error);
    bool sendInput(const uint8_t* data, size_t size);

  private:
    bool writeEvent(const uhid_event& event);

    int m_fd = -1;
};

} // namespace bridge
