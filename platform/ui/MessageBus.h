#pragma once

#include "platform/ui/WindowMessage.h"

#include <QObject>

#include <string>

namespace ui {

// Delivers window messages to a receiver on the thread that owns it (the interface thread
// for every window). post() may be called from any thread, for example from the hot-plug
// monitor or a worker; the message is handled later by the receiver's event loop, in order.
// send() handles the message at once and must be called on the receiver's own thread.
//
// The receiver must outlive the call to post(); messages still queued when it is destroyed
// are dropped.
class MessageBus {
public:
    static void post(QObject* receiver, WindowMessage message);
    static void post(QObject* receiver, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
    static bool send(QObject* receiver, WindowMessage message);
    // A device node came (arrival true) or went: the device-change message with the node's
    // path, as the hot-plug monitors report it from their own thread.
    static void postDeviceChange(QObject* receiver, bool arrival, const std::string& path);
};

// What a window implements to receive messages.
class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    // True when the message was handled.
    virtual bool onMessage(const WindowMessage& message) = 0;
};

// Helper for QObject::event(): hands a WindowMessageEvent to the receiver.
bool dispatchWindowMessage(QEvent* event, MessageReceiver& receiver);

} // namespace ui
