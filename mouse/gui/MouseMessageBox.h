#pragma once

#include <QString>

class QWidget;

namespace caliper {

// The mouse program's plain messages (no mouse found, a refused press) appear in the
// desktop's own message box with an OK button. Like the skinned warning box they are written
// to the log, answered by an answerer a test installs on skin::WarningDlg instead of being
// shown, and closed by themselves after a delay when TC_WARNING_AUTOANSWER is set, so that
// unattended runs never wait for a person.
class MouseMessageBox {
public:
    static void show(QWidget* parent, const QString& title, const QString& text);
};

} // namespace caliper
