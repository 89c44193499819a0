#pragma once

#include "common/skin/SkinHitTest.h"
#include "common/skin/SkinLayout.h"

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <filesystem>
#include <functional>

namespace skin {

// The skinned message and confirmation box: a window cut from warning_mask.jpg, a confirm
// and a cancel button from LBWarning.ini, and the message centred in its area. ShowWarning()
// returns 1 for confirm and 2 for cancel (also when the box is closed another way).
//
// Every message is also written to the log (category tc.skin.warning). For unattended runs
// the environment variable TC_WARNING_AUTOANSWER=RESULT[:MILLISECONDS] closes each box by
// itself with that result after the delay (default 300 ms); tests can instead install an
// answerer that replaces the box altogether.
class WarningDlg : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        QString confirm; // keyboard: empty (its buttons carry their meaning in the picture)
        QString cancel;
        QString message;
    };

    WarningDlg(const std::filesystem::path& skinFolder, const SkinLayout& layout, Texts texts,
               const QFont& font, QPoint position, QWidget* parent = nullptr);

    int ShowWarning();
    int hover() const { return m_hover; }

    using Answerer = std::function<int(const QString& message)>;
    static void setAnswerer(Answerer answerer);
    // For other boxes of the programs (the mouse's plain message box) that follow the same
    // test and unattended-run rules: the installed answerer (may be empty), and the result and
    // delay TC_WARNING_AUTOANSWER asks for (false when it is not set).
    static const Answerer& installedAnswerer();
    static bool autoAnswerRequested(int& result, int& delayMs);

    // The places the keyboard program opens the box: centred on the desktop while the main
    // window is being set up, beside the main window afterwards.
    static QPoint centredPosition();
    static QPoint besidePosition(const QWidget& owner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void reject() override;

private:
    int hitTest(QPoint point) const;

    std::filesystem::path m_skinFolder;
    SkinLayout m_layout;
    Texts m_texts;
    QFont m_font;
    int m_hover = kNoButton;
};

} // namespace skin
