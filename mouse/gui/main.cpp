// caliper: the mouse configuration program.
#include "mouse/gui/CCaliperApp.h"
#include "platform/ui/SessionPlatform.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // Help and version need no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(caliper::usageText().c_str(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs(caliper::versionText().c_str(), stdout);
            return 0;
        }
    }
    // In a Wayland session the program runs on XWayland, where its grabs and shapes work.
    ui::chooseSessionPlatform(argc, argv);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("caliper"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tesselcaliper.Caliper"));

    // Qt has taken its own options (-platform and the like) out of the arguments by now.
    std::vector<std::string> arguments;
    const QStringList list = QCoreApplication::arguments();
    for (qsizetype i = 1; i < list.size(); ++i)
        arguments.push_back(list[i].toStdString());
    caliper::CaliperOptions options = caliper::CaliperOptions::parse(arguments);
    if (!options.error.empty()) {
        std::fprintf(stderr, "caliper: %s\n%s", options.error.c_str(), caliper::usageText().c_str());
        return 2;
    }
    caliper::CCaliperApp program(std::move(options));
    return program.run();
}
