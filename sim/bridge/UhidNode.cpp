/*
 * Wraps one /dev/uhid file descriptor as a single kernel HID device. create opens the file and
 * sends UHID_CREATE2 with the identity; the reply and input methods each send one fixed-size
 * uhid_event; destroy sends UHID_DESTROY and closes the file. Every write goes through writeEvent,
 * which returns false while m_fd is -1, so calls made before create or after destroy fail without
 * touching the kernel. create first destroys any device already held, so one node presents at most
 * one device at a time.
 */
#include "sim/bridge/UhidNode.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace bridge {

namespace {

// The text is cut to capacity - 1 bytes and is always zero-terminated. For example, a 10-byte
// field given a 15-character text keeps 9 characters and the zero.
void copyText(uint8_t* destination, size_t capacity, const std::string& text) {
    const size_t count = std::min(capacity - 1, text.size());
    std::memcpy(destination, text.data(), count);
    destination[count] = 0;
}

} // namespace

UhidNode::~UhidNode() {
    destroy();
}

bool UhidNode::create(const UhidIdentity& identity, std::string& error) {
    destroy();
    // The length is checked before /dev/uhid is opened, so an oversized descriptor leaves nothing
    // open.
    if (identity.reportDescriptor.size() > HID_MAX_DESCRIPTOR_SIZE) {
        error = "report descriptor too long for uhid";
        return false;
    }
    m_fd = ::open("/dev/uhid", O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0) {
        error = std::string("cannot open /dev/uhid: ") + std::strerror(errno);
        return false;
    }
    uhid_event event{};
    event.type = UHID_CREATE2;
    auto& request = event.u.create2;
    copyText(request.name, sizeof request.name, identity.name);
    copyText(request.phys, sizeof request.phys, "tc-uhid-bridge");
    copyText(request.uniq, sizeof request.uniq, identity.uniq);
    request.rd_size = static_cast<uint16_t>(identity.reportDescriptor.size());
    request.bus = BUS_USB;
    request.vendor = identity.vendorId;
    request.product = identity.productId;
    std::memcpy(request.rd_data, identity.reportDescriptor.data(),
                identity.reportDescriptor.size());
    // When the kernel refuses the create event, the file is closed directly without a
    // UHID_DESTROY, and the node returns to its uncreated state.
    if (!writeEvent(event)) {
        error = std::string("uhid refused the device: ") + std::strerror(errno);
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    return true;
}

void UhidNode::destroy() {
    if (m_fd < 0)
        return;
    uhid_event event{};
    event.type = UHID_DESTROY;
    writeEvent(event);
    ::close(m_fd);
    m_fd = -1;
}

bool UhidNode::readEvent(uhid_event& event) {
    if (m_fd < 0)
        return false;
    // The descriptor is non-blocking, so when no event is pending read returns -1 and this gives
    // false.
    const ssize_t count = ::read(m_fd, &event, sizeof event);
    return count > 0;
}

bool UhidNode::replyGetReport(uint32_t id, uint16_t error, const uint8_t* data, size_t size) {
    uhid_event event{};
    event.type = UHID_GET_REPORT_REPLY;
    event.u.get_report_reply.id = id;
    event.u.get_report_reply.err = error;
    // A reply is cut to UHID_DATA_MAX bytes. When error is nonzero the size sent is 0 and no data
    // is copied.
    size = std::min<size_t>(size, UHID_DATA_MAX);
    event.u.get_report_reply.size = static_cast<uint16_t>(error ? 0 : size);
    if (!error && size)
        std::memcpy(event.u.get_report_reply.data, data, size);
    return writeEvent(event);
}

bool UhidNode::replySetReport(uint32_t id, uint16_t error) {
    uhid_event event{};
    event.type = UHID_SET_REPORT_REPLY;
    event.u.set_report_reply.id = id;
    event.u.set_report_reply.err = error;
    return writeEvent(event);
}

bool UhidNode::sendInput(const uint8_t* data, size_t size) {
    uhid_event event{};
    event.type = UHID_INPUT2;
    // Input longer than UHID_DATA_MAX is truncated to that many bytes rather than refused.
    size = std::min<size_t>(size, UHID_DATA_MAX);
    event.u.input2.size = static_cast<uint16_t>(size);
    std::memcpy(event.u.input2.data, data, size);
    return writeEvent(event);
}

bool UhidNode::writeEvent(const uhid_event& event) {
    if (m_fd < 0)
        return false;
    // uhid takes one whole event per write and never a part of one.
    ssize_t written;
    // Only EINTR is retried. Any other failure, or a short write, makes the call return false.
    do {
        written = ::write(m_fd, &event, sizeof event);
    } while (written < 0 && errno == EINTR);
    return written == static_cast<ssize_t>(sizeof event);
}

} // namespace bridge
