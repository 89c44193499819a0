// skin-demo: shows every popup kind of tessel and caliper against fixed lists.
//   skin-demo [--keyboard-skin DIR] [--mouse-skin DIR] [--language-dir DIR]
//             [--screenshot-dir DIR]
// Without skin folders it draws the popup pictures itself into a temporary folder. With
// --screenshot-dir it opens every kind in turn, moves the pointer onto its second row and
// saves what the screen shows as PROGRAM-kind-N.png (for example tessel-kind-24.png), plus a
// few pictures of cascades; then it ends.
#include "DemoData.h"
#include "DemoWindow.h"
#include "PopupPictures.h"
#include "common/skin/CSubMenuDlg.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Options {
    QString keyboardSkin;
    QString mouseSkin;
    QString languageDir;
    QString screenshotDir;
};

bool parse(const QStringList& arguments, Options& options) {
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& name = arguments[i];
        if (i + 1 >= arguments.size())
            return false;
        const QString value = arguments[++i];
        if (name == "--keyboard-skin")
            options.keyboardSkin = value;
        else if (name == "--mouse-skin")
            options.mouseSkin = value;
        else if (name == "--language-dir")
            options.languageDir = value;
        else if (name == "--screenshot-dir")
            options.screenshotDir = value;
        else
            return false;
    }
    return true;
}

void pump(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// What the screen shows around the popup; where the platform cannot read the screen, the
// popup's own drawing cut to its outline.
QImage capture(skin::CMenuDlg& popup, const QRect& area) {
    QScreen* screen = QApplication::primaryScreen();
    QImage shot = screen ? screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage()
                         : QImage();
    if (!shot.isNull() && QGuiApplication::platformName() == "xcb")
        return shot;
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    const QPoint offset = popup.geometry().topLeft() - area.topLeft();
    painter.setClipRegion(popup.popupRegion().translated(offset));
    painter.drawImage(offset, popup.compose());
    return image;
}

// Puts the pointer on a row; where the pointer cannot be moved the popup is told directly.
void hover(skin::PopupSurface& popup, int row) {
    // A pointer already standing on the spot would send no move; it comes in from outside.
    const QPoint target = popup.mapToGlobal(popup.rowCentre(row));
    QCursor::setPos(target + QPoint(0, -1));
    pump(40);
    QCursor::setPos(popup.mapToGlobal(popup.rowCentre(row)));
    pump(250);
    if (popup.hoverRow() != row) {
        std::fprintf(stderr, "skin-demo: pointer did not reach row %d of %s; hovering directly\n",
                     row, qPrintable(popup.windowTitle()));
        popup.pointerMoved(popup.rowCentre(row));
        pump(50);
    }
}

bool save(const QImage& image, const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "skin-demo: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool screenshots(demo::DemoWindow& window, const QDir& folder) {
    const QPoint at(40, 40);
    const QRect area(at, QSize(700, 440));
    bool ok = true;
    const auto shoot = [&](skin::PopupProgram program, int kind) {
        skin::CMenuDlg* popup = window.open(program, kind, at);
        pump(150);
        hover(*popup, 2);
        const QString name = QString("%1-kind-%2.png")
                                 .arg(program == skin::PopupProgram::Keyboard ? "tessel" : "caliper")
                                 .arg(kind);
        ok = save(capture(*popup, area), folder, name) && ok;
        return popup;
    };
    for (const int kind : skin::keyboardKinds())
        shoot(skin::PopupProgram::Keyboard, kind);
    for (const int kind : skin::mouseKinds())
        shoot(skin::PopupProgram::Mouse, kind);

    // The cascades: the keyboard's insert menu on its first row, the mouse's function menu on
    // its macro row with the second group's macros open.
    skin::CMenuDlg* insert = window.open(skin::PopupProgram::Keyboard, 24, at);
    pump(150);
    hover(*insert, 1);
    ok = save(capture(*insert, area), folder, "tessel-kind-24-cascade-241.png") && ok;
    skin::CMenuDlg* functions = window.open(skin::PopupProgram::Mouse, 0, at);
    pump(150);
    hover(*functions, 9);
    if (skin::CSubMenuDlg* groups = functions->cascade()) {
        pump(150);
        hover(*groups, 2);
    }
    ok = save(capture(*functions, area), folder, "caliper-kind-0-cascade-groups.png") && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Options options;
    if (!parse(app.arguments(), options)) {
        std::fprintf(stderr, "usage: skin-demo [--keyboard-skin DIR] [--mouse-skin DIR] "
                             "[--language-dir DIR] [--screenshot-dir DIR]\n");
        return 2;
    }
    QTemporaryDir scratch;
    const std::filesystem::path drawn = scratch.path().toStdString();
    demo::DemoSetup setup;
    setup.keyboardSkin = options.keyboardSkin.isEmpty() ? drawn / "keyboard" : std::filesystem::path(options.keyboardSkin.toStdString());
    setup.mouseSkin = options.mouseSkin.isEmpty() ? drawn / "mouse" : std::filesystem::path(options.mouseSkin.toStdString());
    if (options.keyboardSkin.isEmpty())
        skingen::drawKeyboardPopupPictures(QString::fromStdString(setup.keyboardSkin.string()));
    if (options.mouseSkin.isEmpty())
        skingen::drawMousePopupPictures(QString::fromStdString(setup.mouseSkin.string()));
    demo::writeDemoTexts(drawn);
    setup.keyboardTexts = keys::TextTables::loadKeyboard(
        options.languageDir.isEmpty() ? drawn : std::filesystem::path(options.languageDir.toStdString()));
    setup.mouseTexts = keys::TextTables::loadMouse(drawn, true);

    demo::DemoWindow window(setup);
    window.move(760, 520);
    window.show();
    if (options.screenshotDir.isEmpty())
        return app.exec();
    QDir folder(options.screenshotDir);
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "skin-demo: cannot create %s\n", qPrintable(options.screenshotDir));
        return 1;
    }
    pump(200);
    return screenshots(window, folder) ? 0 : 1;
}
