#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <filesystem>
#include <string>

namespace popuptest {

inline QApplication& application() {
    static int argc = 1;
    static char name[] = "skin-popups-test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: widgets some tests leave behind must not outlive their application.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Put first among a fixture's members so that the application exists before its widgets.
struct ApplicationFirst {
    ApplicationFirst() { application(); }
};

// A skin folder with picture sets of known sizes: every face one flat colour, every mask
// black (inside) with the top-left pixel white (outside).
class SkinFolder {
public:
    SkinFolder() { std::filesystem::create_directories(path() / "MacMenu"); }
    std::filesystem::path path() const { return m_dir.path().toStdString(); }

    void addSet(const std::string& base, int width, int height) {
        QImage mask(width, height, QImage::Format_RGB32);
        mask.fill(Qt::black);
        mask.setPixel(0, 0, qRgb(255, 255, 255));
        save(mask, base + "_mask.jpg", 100);
        for (const auto& [state, colour] : {std::pair{"normal", QColor(10, 10, 10)},
                                            std::pair{"over", QColor(0, 200, 0)},
                                            std::pair{"down", QColor(200, 0, 0)}}) {
            QImage face(width, height, QImage::Format_RGB32);
            face.fill(colour);
            save(face, base + "_" + state + ".jpg", 100);
        }
    }

    void save(const QImage& image, const std::string& name, int quality) {
        image.save(QString::fromStdString((path() / name).string()), "JPG", quality);
    }

private:
    QTemporaryDir m_dir;
};

} // namespace popuptest
