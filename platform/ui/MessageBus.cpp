/*
 * Carries window messages to a QObject inside a WindowMessageEvent. post queues the event for the
 * receiver's event loop, and send delivers it at once. dispatchWindowMessage is the receiving end:
 * a receiver's event() calls it to unwrap the event and call onMessage. A null receiver is ignored
 * by post and makes send return false.
 */
#include "platform/ui/MessageBus.h"

#include <QCoreApplication>

namespace ui {

void MessageBus::post(QObject* receiver, WindowMessage message) {
    if (receiver == nullptr)
        return;
    // postEvent is safe from any thread and takes ownership of the event.
    QCoreApplication::postEvent(receiver, new WindowMessageEvent(std::move(message)));
}

void MessageBus::post(QObject* receiver, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    post(receiver, WindowMessage{message, wParam, lParam, {}});
}

bool MessageBus::send(QObject* receiver, WindowMessage message) {
    if (receiver == nullptr)
        return false;
    WindowMessageEvent event(std::move(message));
    // The event can live on the stack because sendEvent delivers it before returning and does not
    // take ownership. The result is what the receiver's event() returned.
    return QCoreApplication::sendEvent(receiver, &event);
}

bool dispatchWindowMessage(QEvent* event, MessageReceiver& receiver) {
    if (event->type() != WindowMessageEvent::eventType())
        return false;
    // onMessage's result is dropped: any WindowMessageEvent counts as handled for the event
    // system.
    receiver.onMessage(static_cast<WindowMessageEvent*>(event)->message());
    return true;
}

void MessageBus::postDeviceChange(QObject* receiver, bool arrival, const std::string& path) {
    // lParam stays 0; the node's path travels in the message's fourth field.
    post(receiver, WindowMessage{msg::DeviceChange, arrival ? msg::DeviceArrival : msg::DeviceRemoval,
                                 0, path});
}

} // namespace ui
