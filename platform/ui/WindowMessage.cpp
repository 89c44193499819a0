/*
 * Builds the Qt event that carries a WindowMessage, under one event type registered with Qt on
 * first use.
 */
#include "platform/ui/WindowMessage.h"

namespace ui {

WindowMessageEvent::WindowMessageEvent(WindowMessage message)
    : QEvent(eventType()), m_message(std::move(message)) {}

QEvent::Type WindowMessageEvent::eventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace ui
