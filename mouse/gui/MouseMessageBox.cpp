/*
 * Logs the message text, then either hands it to an installed answerer or shows a modal box with
 * an OK button. When an auto-answer is requested, that box closes itself after the requested
 * delay.
 */
#include "mouse/gui/MouseMessageBox.h"

#include "common/skin/WarningDlg.h"

#include <QLoggingCategory>
#include <QMessageBox>
#include <QTimer>

namespace caliper {

Q_LOGGING_CATEGORY(lcMessage, "tc.caliper.message")

void MouseMessageBox::show(QWidget* parent, const QString& title, const QString& text) {
    qCInfo(lcMessage).noquote() << text;
    // With an answerer installed no box is made at all, so nothing blocks.
    if (const auto& answerer = skin::WarningDlg::installedAnswerer()) {
        answerer(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    int result = 0;
    int delayMs = 0;
    if (skin::WarningDlg::autoAnswerRequested(result, delayMs))
        QTimer::singleShot(delayMs, &box, [&box] { box.done(QMessageBox::Ok); });
    box.exec();
}

} // namespace caliper
