#pragma once

#include <QObject>

#include <cstdint>

namespace caliper {

// Tells the window when the computer wakes from sleep, so the profile can be sent again: the
// mouse may have been without power meanwhile. Listens to logind's PrepareForSleep on the
// system bus (false: the system has woken) and posts the given message to the target.
// Without a system bus it does nothing.
class SleepWatcher : public QObject {
    Q_OBJECT
public:
    SleepWatcher(QObject* target, uint32_t resumedMessage);
    bool listening() const { return m_listening; }

private slots:
    void prepareForSleep(bool sleeping);

private:
    QObject* m_target;
    uint32_t m_message;
    bool m_listening = false;
};

} // namespace caliper
