#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QDBusServiceWatcher;

namespace ui {

// What the window programs' services on the session bus have in common: being put on the bus
// under the program's name and path, and taking calls only from the program's own user.
class BusService : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    BusService(QObject* parent, const char* busName, const char* busPath, QString program);

    // Registers the object and claims the name; false with the reason in error.
    bool registerOn(QDBusConnection connection, QString& error);

    // Where a caller's user id comes from: the bus daemon's credentials of the caller's
    // connection, unless another source is set. Tests set one, since a private bus admits
    // only its own user; nothing else does.
    using CallerUid = std::function<std::optional<uint>(const QString& caller)>;
    void setCallerUidSource(CallerUid source) { m_callerUid = std::move(source); }

protected:
    // The session bus admits only its own user already; a bus opened to others (a shared
    // address, a test bus) must still not let another user drive this user's device. False,
    // with the access error sent as the reply, for any other caller.
    bool callerAllowed(QString& message);

    // The caller of the current call borrows the device: gone runs once when it leaves the
    // bus (it ended, or crashed) unless handBack came first, so the device always comes back.
    void lendTo(std::function<void()> gone);
    void handBack();
    bool lent() const { return !m_borrower.isEmpty(); }
    bool calledByBorrower() const;

private:
    void borrowerLeft(const QString& name);

    const char* m_busName;
    const char* m_busPath;
    QString m_program;
    static constexpr qsizetype kRememberedCallers = 64;
    QSet<QString> m_allowedCallers;
    CallerUid m_callerUid;
    QString m_borrower;
    QDBusServiceWatcher* m_borrowerWatch = nullptr;
    std::function<void()> m_borrowerGone;
};

} // namespace ui
