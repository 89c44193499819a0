// tessel: the keyboard configuration program.
#include "keyboard/gui/CTesselApp.h"
#include "platform/ui/SessionPlatform.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // Help and version need no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(tessel::usageText().c_str(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs(tessel::versionText().c_str(), stdout);
            return 0;
        }
    }
    // In a Wayland session the program runs on XWayland, where its grabs and shapes work.
    ui::chooseSessionPlatform(argc, argv);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("tessel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tesselcaliper.Tessel"));

    // Qt has taken its own options (-platform and the like) out of the arguments by now.
    std::vector<std::string> arguments;
    const QStringList list = QCoreApplication::arguments();
    for (qsizetype i = 1; i < list.size(); ++i)
        arguments.push_back(list[i].toStdString());
    tessel::TesselOptions options = tessel::TesselOptions::parse(arguments);
    if (options.error.empty() && !options.input.empty())
        options.error = "unknown argument: --input"; // only the mouse program puts input in
    if (!options.error.empty()) {
        std::fprintf(stderr, "tessel: %s\n%s", options.error.c_str(), tessel::usageText().c_str());
        return 2;
    }
    tessel::CTesselApp program(std::move(options));
    return program.run();
}
