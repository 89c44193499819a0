#include "keyboard/gui/TesselBusService.h"

#include "keyboard/app/KbMacroCommands.h"
#include "keyboard/gui/CTesselDlg.h"
#include "keyboard/gui/KbMacroPageSlot.h"
#include "keyboard/gui/KbProfileControls.h"

#include <QDBusConnectionInterface>

#include <sstream>

#include <unistd.h>

namespace tessel {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadArguments = 2;

QString endText(kb::KbSyncResult::End end) {
    switch (end) {
    case kb::KbSyncResult::End::Applied: return QStringLiteral("written and applied");
    case kb::KbSyncResult::End::NoKeyboard: return QStringLiteral("no keyboard present");
    case kb::KbSyncResult::End::KeyboardLost: return QStringLiteral("the keyboard went away");
    case kb::KbSyncResult::End::MacroAreaStopped: return QStringLiteral("the macro area did not fit; not applied");
    case kb::KbSyncResult::End::None: break;
    }
    return QStringLiteral("not run");
}

} // namespace

TesselBusService::TesselBusService(CTesselDlg& window)
    : ui::BusService(&window, kBusName, kBusPath, QStringLiteral("tessel")), m_window(window) {
    m_shownProfile = static_cast<int>(window.currentProfile());
    if (m_shownProfile >= 1 && m_shownProfile <= 5)
        m_shownName = window.profileNames()[static_cast<size_t>(m_shownProfile - 1)];
    // A switch made in the window is told to the bus too: the window draws itself again after
    // every change of its profile.
    connect(&window, &CTesselDlg::pagePainted, this, &TesselBusService::noticeProfile);
    m_applyWatch.setInterval(50);
    connect(&m_applyWatch, &QTimer::timeout, this, &TesselBusService::answerApplies);
}

int TesselBusService::finish(const kb::KbWarning& warning, QString& message) {
    m_window.profileControls().showCurrentName();
    m_window.redraw();
    noticeProfile();
    if (!warning)
        return kDone;
    message = QString::fromStdString(m_window.model().warningText(warning));
    return kFailed;
}

void TesselBusService::noticeProfile() {
    const int number = static_cast<int>(m_window.currentProfile());
    const std::string name = number >= 1 && number <= 5 ? m_window.profileNames()[static_cast<size_t>(number - 1)] : std::string();
    if (number == m_shownProfile && name == m_shownName)
        return;
    m_shownProfile = number;
    m_shownName = name;
    emit ProfileChanged(number, QString::fromStdString(name));
}

QString TesselBusService::ProgramFolder() {
    QString refused;
    return callerAllowed(refused) ? QString::fromStdString(m_window.paths().programFolder.string()) : QString();
}

// Apply answers when the window's synchronisation has ended, with how it ended.
int TesselBusService::Apply(QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    if (m_window.keyboardLent()) {
        message = QStringLiteral("tessel has lent the keyboard to another program; apply when it has ended");
        return kFailed;
    }
    if (!m_window.startApply()) {
        message = QStringLiteral("the keyboard is being written already; try again when it is done");
        return kFailed;
    }
    if (calledFromDBus()) {
        setDelayedReply(true);
        m_waitingApplies.push_back({connection(), this->message()});
        m_applyWatch.start();
    }
    return kDone;
}

void TesselBusService::answerApplies() {
    if (m_window.synchronising())
        return;
    m_applyWatch.stop();
    const kb::KbSyncResult::End end = m_window.lastSyncEnd();
    const int status = end == kb::KbSyncResult::End::Applied ? kDone : kFailed;
    const QString text = QStringLiteral("applying profile %1: %2").arg(m_window.currentProfile()).arg(endText(end));
    for (WaitingApply& waiting : m_waitingApplies)
        waiting.connection.send(waiting.call.createReply({status, text}));
    m_waitingApplies.clear();
}

QStringList TesselBusService::ListProfiles(int& current) {
    QString refused;
    current = 0;
    if (!callerAllowed(refused))
        return {};
    const kb::KbProfileStore& store = m_window.model().store();
    QStringList names;
    for (int n = 1; n <= store.profileCount(); ++n)
        names << QString::fromStdString(store.names()[n - 1]);
    current = store.currentProfile();
    return names;
}

int TesselBusService::SwitchProfile(int number, QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    kb::KbProfileStore& store = m_window.model().store();
    if (number < 1 || number > store.profileCount()) {
        message = QStringLiteral("there is no profile %1").arg(number);
        return kBadArguments;
    }
    const kb::KbWarning warning = store.switchProfile(number);
    m_window.menuData().currentProfile = store.currentProfile();
    return finish(warning, message);
}

int TesselBusService::NewProfile(QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    return finish(m_window.model().store().newProfile(), message);
}

int TesselBusService::DeleteProfile(QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    return finish(m_window.model().store().deleteProfile(), message);
}

int TesselBusService::RenameProfile(int number, const QString& name, QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    return finish(m_window.model().store().renameProfile(number, name.toStdString()), message);
}

// The file is the caller's: tesselctl sends it as an absolute path.
int TesselBusService::ImportProfile(const QString& file, QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    return finish(m_window.model().store().importProfile(file.toStdString()), message);
}

int TesselBusService::ExportProfile(const QString& file, QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    return finish(m_window.model().store().exportProfile(file.toStdString()), message);
}

// As the file menu's factory reset: the factory profile goes into the current profile and
// the keyboard is written at once.
int TesselBusService::ResetProfile(QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    return finish(m_window.model().store().factoryReset([this] { return m_window.startApply(); }), message);
}

} // namespace tessel

namespace tessel {

// As the key settings dialog's choice of a function by name; the profile is saved at once,
// as tesselctl's own assign does (the window saves it with the next Apply otherwise).
int TesselBusService::AssignKey(int index, const QString& name, QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    if (index < 0 || index >= kb::kKeyCount) {
        message = QStringLiteral("a key index is a number from 0 to %1").arg(kb::kKeyCount - 1);
        return kBadArguments;
    }
    kb::KbAppModel& model = m_window.model();
    const std::string text = name.toStdString();
    if (model.names().codeFromName(text) == 255 && text != model.names().codeName(255)) {
        message = QStringLiteral("no key function is named \"%1\"").arg(name);
        return kBadArguments;
    }
    model.keys().assignByName(index, text);
    return finish(model.store().saveCurrentProfile(), message);
}

} // namespace tessel

namespace tessel {

// The macro folder is the macro page's and the synchronisation's: it is changed neither while
// a macro is recorded into the page nor while a run reads it on its way to the keyboard.
bool TesselBusService::macrosBusy(QString& message) const {
    if (m_window.recording()) {
        message = QStringLiteral("a macro is being recorded in tessel; finish the recording first");
        return true;
    }
    if (m_window.synchronising()) {
        message = QStringLiteral("the keyboard is being written; try again when it is done");
        return true;
    }
    return false;
}

// As choosing a macro for a key in the key settings dialog; saved at once as tesselctl's own
// assign-macro does.
int TesselBusService::AssignMacro(int index, int group, int macro, QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    if (index < 0 || index >= kb::kKeyCount) {
        message = QStringLiteral("a key index is a number from 0 to %1").arg(kb::kKeyCount - 1);
        return kBadArguments;
    }
    if (macrosBusy(message))
        return kFailed;
    // What the macro page holds of its macro counts: it is written before the folder is read.
    m_window.macroPage().saveSelectedMacro();
    kb::KbAppModel& model = m_window.model();
    const kb::MacroBindingCheck found =
        kb::countMacros(model.macroFolder(), model.paths().factoryMacroFolder, model.languageIndex(), group);
    if (macro < 0 || macro >= found.macros) {
        message = QStringLiteral("there is no macro %1 in group %2").arg(macro).arg(group);
        return kBadArguments;
    }
    const kb::KbWarning warning = model.keys().assignMacro(index, group, macro, found.groups, found.macros);
    return finish(warning ? warning : model.store().saveCurrentProfile(), message);
}

// The macro page's macro is written first, so that the command reads the user's latest
// change; the page then reads the folder again without writing its old copy back.
int TesselBusService::MacroCommand(const QStringList& arguments, QString& errors, QString& output) {
    if (!callerAllowed(errors))
        return kFailed;
    QString busy;
    if (macrosBusy(busy)) {
        errors = QStringLiteral("tesselctl: ") + busy + QLatin1Char('\n');
        return kFailed;
    }
    m_window.macroPage().saveSelectedMacro();
    std::vector<std::string> args;
    for (const QString& argument : arguments)
        args.push_back(argument.toStdString());
    std::ostringstream out;
    std::ostringstream err;
    const int status = kb::runMacroCommands(m_window.paths().programFolder, args, out, err);
    m_window.macroFolderChanged();
    output = QString::fromStdString(out.str());
    errors = QString::fromStdString(err.str());
    return status;
}

} // namespace tessel

namespace tessel {

int TesselBusService::ReleaseDevice(QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    if (lent() && !calledByBorrower()) {
        message = QStringLiteral("tessel has lent the keyboard to another program already");
        return kFailed;
    }
    if (!lent()) {
        if (!m_window.lendKeyboard(QStringLiteral("another program"))) {
            message = QStringLiteral("tessel is writing to the keyboard; try again when it is done");
            return kFailed;
        }
        lendTo([this] { m_window.takeKeyboardBack(); });
    }
    message = QStringLiteral("tessel let go of the keyboard until this command ends");
    return kDone;
}

int TesselBusService::TakeDevice(QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    if (lent() && !calledByBorrower()) {
        message = QStringLiteral("the keyboard is lent to another program");
        return kFailed;
    }
    handBack();
    if (!m_window.takeKeyboardBack()) {
        message = QStringLiteral("tessel could not open the keyboard again");
        return kFailed;
    }
    message = QStringLiteral("tessel has the keyboard again");
    return kDone;
}

} // namespace tessel
