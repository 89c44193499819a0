/*
 * Exposes the window's profile, button, macro and mouse-lending actions on the session bus. Each
 * slot first runs callerAllowed, which fills the message on refusal. It then acts on the window's
 * session and store, redraws through showChange and answers a status: 0 done, 1 failed, 2 bad
 * arguments, 3 unconfirmed. Every action that reaches the mouse goes through send, which refuses
 * while the mouse is lent. m_shownProfile holds the last profile announced, so ProfileChanged is
 * emitted only on a real change. This holds whether the switch came from the bus or from the
 * window's own buttons.
 */
#include "mouse/gui/CaliperBusService.h"

#include "mouse/app/MouseMacroCommands.h"
#include "mouse/gui/ButtonsPage.h"
#include "mouse/gui/CCaliperDlg.h"
#include "mouse/gui/MacroPageSlot.h"

#include <QDBusConnectionInterface>

#include <sstream>

#include <unistd.h>

namespace caliper {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadArguments = 2;
// SwitchProfile accepts profile numbers 1 to 4.
constexpr int kProfiles = 4;


} // namespace

CaliperBusService::CaliperBusService(CCaliperDlg& window)
    : ui::BusService(&window, kBusName, kBusPath, QStringLiteral("caliper")), m_window(window),
      m_shownProfile(window.session().store().currentNumber()) {
    // The window's profile buttons switch profiles too; other desktop software hears of those.
    connect(&window, &CCaliperDlg::profileSwitched, this, &CaliperBusService::noticeProfile);
}

void CaliperBusService::noticeProfile() {
    const int number = m_window.session().store().currentNumber();
    // Switching to the profile that is already current emits nothing.
    if (number == m_shownProfile)
        return;
    m_shownProfile = number;
    emit ProfileChanged(number, {});
}

// As after the window's own profile controls: the button captions and values drawn again.
void CaliperBusService::showChange() {
    m_window.buttonsPage().refreshButtonTexts();
    m_window.update();
}

// "apply profile" through the window's session; the mouse's answer comes back.
int CaliperBusService::send(QString& message, const QString& done) {
    // Refuses while another program borrows the mouse, since the window's link does not hold it
    // then.
    if (m_window.mouseLent()) {
        message = QStringLiteral("caliper has lent the mouse to another program; send it when that has ended");
        return kFailed;
    }
    // The session's error text becomes the caller's message.
    const mouse::SendResult sent = m_window.session().applyProfile();
    if (!sent.ok) {
        message = fromUtf8(sent.error);
        return kFailed;
    }
    message = done;
    return kDone;
}

QString CaliperBusService::ProgramFolder() {
    QString refused;
    // On refusal the answer is an empty string and the refusal text is dropped. Otherwise it is
    // the folder holding the config file.
    return callerAllowed(refused) ? QString::fromStdString(m_window.session().configFile().parent_path().string()) : QString();
}

int CaliperBusService::Apply(QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    return send(message, QStringLiteral("profile %1 sent to the mouse").arg(m_window.session().store().currentNumber()));
}

int CaliperBusService::CurrentProfile() {
    QString refused;
    // A refused caller gets 0, which is outside the 1 to 4 range that SwitchProfile accepts.
    return callerAllowed(refused) ? m_window.session().store().currentNumber() : 0;
}

int CaliperBusService::SwitchProfile(int number, QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    if (number < 1 || number > kProfiles) {
        message = QStringLiteral("profile switch takes a profile number from 1 to %1").arg(kProfiles);
        return kBadArguments;
    }
    // The order matters: noticeProfile reads the store's current number, so it must follow
    // switchTo. Nothing is sent to the mouse here.
    m_window.session().store().switchTo(number);
    showChange();
    noticeProfile();
    message = QStringLiteral("profile %1 is current (not yet sent to the mouse)").arg(number);
    return kDone;
}

int CaliperBusService::SaveProfile(QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    const ini::WriteResult written = m_window.session().store().save();
    message = written.ok ? QStringLiteral("profile saved") : fromUtf8(written.error);
    return written.ok ? kDone : kFailed;
}

int CaliperBusService::DiscardProfile(QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    mouse::ProfileStore& store = m_window.session().store();
    // The store goes back to its last sent settings, and the window redraws them.
    store.discard();
    showChange();
    message = QStringLiteral("profile %1 holds the settings last sent to the mouse").arg(store.currentNumber());
    return kDone;
}

// As the window's import: a settings file of this program takes the place of the profile
// and is sent at once; any other file is refused and nothing changes. caliperctl sends the
// file as an absolute path.
int CaliperBusService::ImportProfile(const QString& file, QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    const mouse::StoreResult imported = m_window.session().store().importFrom(file.toStdString());
    if (!imported.ok) {
        message = fromUtf8(imported.error);
        return kFailed;
    }
    // The window redraws even when sending fails. It then shows the imported settings whether or
    // not the mouse took them.
    const int status = send(message, QStringLiteral("settings imported and sent to the mouse"));
    showChange();
    return status;
}

int CaliperBusService::ExportProfile(const QString& file, QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    const mouse::StoreResult exported = m_window.session().store().exportTo(file.toStdString());
    message = exported.ok ? QStringLiteral("settings exported to %1").arg(file) : fromUtf8(exported.error);
    return exported.ok ? kDone : kFailed;
}

int CaliperBusService::ResetProfile(QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    // The same order as import: reset, send, then redraw, whatever send answered.
    m_window.session().store().reset();
    const int status = send(message, QStringLiteral("factory settings restored and sent to the mouse"));
    showChange();
    return status;
}

// As the buttons page's choice of a function; saved at once like caliperctl's own assign, and
// sent with the next apply.
int CaliperBusService::AssignButton(int button, int code, bool confirmed, QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    // Only negative codes are rejected here; anything else is left to the assigner.
    if (code < 0) {
        message = QStringLiteral("a function code is a number from 0");
        return kBadArguments;
    }
    mouse::MouseSession& session = m_window.session();
    // Bus button numbers start at 1 and the assigner's at 0, so button 1 becomes index 0. The
    // confirmation question is answered by the caller's flag instead of a dialog.
    const auto result = session.assigner().assign(button - 1, code, [confirmed] { return confirmed; });
    if (result == mouse::ButtonAssigner::Result::NoSuchButton) {
        message = QStringLiteral("the mouse has buttons 1 to %1").arg(session.product().buttonCount);
        return kBadArguments;
    }
    if (result == mouse::ButtonAssigner::Result::Cancelled) {
        message = QStringLiteral("button %1 is the only primary button (code 1); changing it moves the primary "
                                 "button to another button. Add --yes to go on.")
                      .arg(button);
        return 3;
    }
    showChange();
    // The assignment is saved at once. A failed save answers 1 with the store's error text.
    if (const ini::WriteResult written = session.store().save(); !written.ok) {
        message = QString::fromStdString(written.error);
        return kFailed;
    }
    message = QStringLiteral("button %1 of profile %2 takes code %3 - send it with: caliperctl apply")
                  .arg(button)
                  .arg(session.store().currentNumber())
                  .arg(code);
    return kDone;
}

// The macro folder is the macro page's and the button functions': it is not changed while a
// macro is recorded into the page. The page, and the macros the buttons play, read it again.
int CaliperBusService::MacroCommand(const QStringList& arguments, QString& errors, QString& output) {
    if (!callerAllowed(errors))
        return kFailed;
    MacroPageSlot& page = m_window.macroPage();
    // Refuses while recording, so the folder does not change under the recording page.
    if (page.recording()) {
        errors = QStringLiteral("caliperctl: a macro is being recorded in caliper; finish the recording first\n");
        return kFailed;
    }
    // Keeps the page's shown macro before the commands run. The folder is reread afterwards.
    page.keepShownMacro();
    std::vector<std::string> args;
    for (const QString& argument : arguments)
        args.push_back(argument.toStdString());
    std::ostringstream out;
    std::ostringstream err;
    // The commands write to string streams, and their text is handed back as output and errors.
    const int status = mouse::runMacroCommands(m_window.session().configFile().parent_path(), args, out, err);
    // Reloads even when the commands failed, because some may have changed files before the
    // failure.
    m_window.session().reloadMacros();
    page.reloadFolder();
    output = QString::fromStdString(out.str());
    errors = QString::fromStdString(err.str());
    return status;
}

int CaliperBusService::ReleaseDevice(QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    // A second program is refused while the mouse is lent. The borrower calling again succeeds
    // without lending a second time.
    if (lent() && !calledByBorrower()) {
        message = QStringLiteral("caliper has lent the mouse to another program already");
        return kFailed;
    }
    if (!lent()) {
        // The window lets go first. The callback given to lendTo takes the mouse back when lending
        // ends, and any problem text is dropped.
        m_window.lendMouse();
        lendTo([this] {
            QString problem;
            m_window.takeMouseBack(problem);
        });
    }
    message = QStringLiteral("caliper let go of the mouse until this command ends");
    return kDone;
}

int CaliperBusService::TakeDevice(QString& message) {
    if (!callerAllowed(message))
        return kFailed;
    if (lent() && !calledByBorrower()) {
        message = QStringLiteral("the mouse is lent to another program");
        return kFailed;
    }
    // Ends the lending first, then the window reopens the mouse. If that fails, the window's
    // message is the answer.
    handBack();
    if (!m_window.takeMouseBack(message))
        return kFailed;
    message = QStringLiteral("caliper has the mouse again");
    return kDone;
}

} // namespace caliper
