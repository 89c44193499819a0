#pragma once

#include "keyboard/app/KbWarning.h"

#include "platform/ui/BusService.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <string>
#include <vector>

namespace tessel {

class CTesselDlg;

// Bus name, object path and interface of tessel on the user's session bus.
inline constexpr const char* kBusName = "org.tessel.Keyboard1";
inline constexpr const char* kBusPath = "/org/tessel/Keyboard1";

// tessel's service on the session bus, through which tesselctl (and any other program of the
// user) drives the running program instead of opening the keyboard a second time. Each method
// does what the same command in the window does, on the window's own model and keyboard
// link: the window redraws, Apply runs the window's synchronisation. Methods answer the
// status a tool exits with (0 done, 1 refused or failed, 2 bad arguments) and the message it
// prints; a refusal is answered, not shown in the window's warning box.
class TesselBusService : public ui::BusService {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tessel.Keyboard1")
public:
    explicit TesselBusService(CTesselDlg& window);


public slots:
    // The folder whose settings the program keeps; a tool working on another folder does
    // not hand its commands over.
    QString ProgramFolder();
    int Apply(QString& message);
    QStringList ListProfiles(int& current);
    int SwitchProfile(int number, QString& message);
    int NewProfile(QString& message);
    int DeleteProfile(QString& message);
    int RenameProfile(int number, const QString& name, QString& message);
    int ImportProfile(const QString& file, QString& message);
    int ExportProfile(const QString& file, QString& message);
    int ResetProfile(QString& message);
    int AssignKey(int index, const QString& name, QString& message);
    int AssignMacro(int index, int group, int macro, QString& message);
    // The macro subcommands of tesselctl on the window's macro folder, answering what they
    // print: errors and output.
    int MacroCommand(const QStringList& arguments, QString& errors, QString& output);
    // Lets go of the keyboard for the caller (tesselctl --standalone --take-over) until it
    // calls TakeDevice or leaves the bus; refused while Apply runs.
    int ReleaseDevice(QString& message);
    int TakeDevice(QString& message);

signals:
    // The current profile changed, through the bus or in the window.
    void ProfileChanged(int number, const QString& name);

private:
    int finish(const kb::KbWarning& warning, QString& message);
    bool macrosBusy(QString& message) const;
    void noticeProfile();
    void answerApplies();

    CTesselDlg& m_window;
    // The calls of Apply waiting for the run to end (a second Apply during a run is refused).
    struct WaitingApply {
        QDBusConnection connection;
        QDBusMessage call;
    };
    std::vector<WaitingApply> m_waitingApplies;
    QTimer m_applyWatch;
    int m_shownProfile = 0;
    std::string m_shownName;
};

} // namespace tessel
