// skingen: draws the keyboard skin's pictures for one language folder.
//   skingen LANGUAGE_FOLDER SKIN_FOLDER
// Reads the layout files of LANGUAGE_FOLDER and writes main_* and warning_* pictures into
// SKIN_FOLDER, so that every picture matches the rectangles its layout gives.
#include "MainPictures.h"
#include "PopupPictures.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: skingen LANGUAGE_FOLDER SKIN_FOLDER\n");
        return 2;
    }
    // Drawing needs fonts but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString languageFolder = QString::fromLocal8Bit(argv[1]);
    const QString skinFolder = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(skinFolder)) {
        std::fprintf(stderr, "skingen: cannot create %s\n", argv[2]);
        return 1;
    }
    bool ok = skingen::drawMainPictures(languageFolder, skinFolder);
    ok = skingen::drawWarningPictures(languageFolder, skinFolder) && ok;
    ok = skingen::drawKeyboardPopupPictures(skinFolder) && ok;
    return ok ? 0 : 1;
}
