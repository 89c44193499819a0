// skingen: draws the skins' pictures.
//   skingen LANGUAGE_FOLDER SKIN_FOLDER   the keyboard's, for one language folder
//   skingen --mouse SKIN_FOLDER           the mouse's popup pictures
//   skingen --mouse-main LANGUAGE_FOLDER SKIN_FOLDER   the mouse's window pictures (all pages
//                                                      and the key capture dialog)
//   skingen --icons PROGRAM ICON_ROOT     the desktop icons of tessel or caliper (hicolor tree)
// For the keyboard it reads the layout files of LANGUAGE_FOLDER and writes main_*, led_*,
// led_null, advanced_*, warning_* and the popup pictures into SKIN_FOLDER, so that every
// picture matches its layout.
#include "AppIcons.h"
#include "KbSetPictures.h"
#include "MainPictures.h"
#include "MouseMainPictures.h"
#include "MousePagePictures.h"
#include "PagePictures.h"
#include "PopupPictures.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--icons") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return skingen::drawAppIcons(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    if (argc == 4 && std::string(argv[1]) == "--mouse-main") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        const QString skinFolder = QString::fromLocal8Bit(argv[3]);
        if (!QDir().mkpath(skinFolder)) {
            std::fprintf(stderr, "skingen: cannot create %s\n", argv[3]);
            return 1;
        }
        const QString languageFolder = QString::fromLocal8Bit(argv[2]);
        bool ok = skingen::drawMouseMainPictures(languageFolder, skinFolder);
        ok = skingen::drawMousePagePictures(languageFolder, skinFolder) && ok;
        return ok ? 0 : 1;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: skingen LANGUAGE_FOLDER SKIN_FOLDER | --mouse SKIN_FOLDER\n"
                             "       skingen --mouse-main LANGUAGE_FOLDER SKIN_FOLDER\n"
                             "       skingen --icons tessel|caliper ICON_ROOT\n");
        return 2;
    }
    const bool mouse = std::string(argv[1]) == "--mouse";
    // Drawing needs fonts but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString languageFolder = QString::fromLocal8Bit(argv[1]);
    const QString skinFolder = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(skinFolder)) {
        std::fprintf(stderr, "skingen: cannot create %s\n", argv[2]);
        return 1;
    }
    if (mouse)
        return skingen::drawMousePopupPictures(skinFolder) ? 0 : 1;
    bool ok = skingen::drawMainPictures(languageFolder, skinFolder);
    ok = skingen::drawPagePictures(languageFolder, skinFolder) && ok;
    ok = skingen::drawWarningPictures(languageFolder, skinFolder) && ok;
    ok = skingen::drawKeyboardPopupPictures(skinFolder) && ok;
    ok = skingen::drawKeyboardSettingsPictures(languageFolder, skinFolder) && ok;
    return ok ? 0 : 1;
}
