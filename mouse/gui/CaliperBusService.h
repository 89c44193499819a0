#pragma once

#include "platform/ui/BusService.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace caliper {

class CCaliperDlg;

// Bus name, object path and interface of caliper on the user's session bus.
inline constexpr const char* kBusName = "org.caliper.Mouse1";
inline constexpr const char* kBusPath = "/org/caliper/Mouse1";

// caliper's service on the session bus, through which caliperctl (and any other program of
// the user) drives the running program instead of opening the mouse beside its worker
// threads. Each method does what the window's control does, on the window's own session:
// the window shows the result, "apply profile" goes through the window's mouse link. Methods
// answer the status a tool exits with (0 done, 1 refused or failed, 2 bad arguments) and the
// message it prints; a refusal is answered, not shown in the window's message box.
class CaliperBusService : public ui::BusService {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.caliper.Mouse1")
public:
    explicit CaliperBusService(CCaliperDlg& window);


public slots:
    // The folder whose settings the program keeps; a tool working on another folder does
    // not hand its commands over.
    QString ProgramFolder();
    int Apply(QString& message);
    int CurrentProfile();
    int SwitchProfile(int number, QString& message);
    int SaveProfile(QString& message);
    int DiscardProfile(QString& message);
    int ImportProfile(const QString& file, QString& message);
    int ExportProfile(const QString& file, QString& message);
    int ResetProfile(QString& message);
    // Status 3: the button is the only primary button and confirmed was false.
    int AssignButton(int button, int code, bool confirmed, QString& message);
    // The macro subcommands of caliperctl on the window's macro folder, answering what they
    // print: errors and output.
    int MacroCommand(const QStringList& arguments, QString& errors, QString& output);
    // Lets go of the mouse for the caller (caliperctl --standalone --take-over) until it calls
    // TakeDevice or leaves the bus.
    int ReleaseDevice(QString& message);
    int TakeDevice(QString& message);

signals:
    // The current profile changed, through the bus or in the window (name: empty, the mouse's
    // profiles have none).
    void ProfileChanged(int number, const QString& name);

private:
    void showChange();
    void noticeProfile();
    int send(QString& message, const QString& done);

    CCaliperDlg& m_window;
    int m_shownProfile = 0;
};

} // namespace caliper
