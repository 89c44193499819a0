#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace ui {

// Lets one copy of a program run per user. The first copy listens on a local socket named
// after the program; a later copy finds it, asks it to show and restore its window, and
// ends without doing anything else. The socket lives in the user's private runtime folder
// (or carries the user id), so another user can neither take the name nor talk to us, and the
// only request understood is "show".
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role { Primary, Secondary, Failed };

    explicit SingleInstance(const QString& programName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the primary copy, or tells the running one to show itself (Secondary).
    Role claim();
    QString serverName() const { return m_serverName; }
    QString error() const { return m_error; }

    static QString serverNameFor(const QString& programName);

signals:
    // A later copy asked the running one to show and restore its window.
    void showRequested();

private:
    bool askRunningCopyToShow();
    void onNewConnection();

    QString m_serverName;
    QString m_error;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace ui
