#include "platform/ui/InterfaceFonts.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace ui {

namespace {

// "Arial" is asked for by name; where it is not installed the font system substitutes a
// metric-compatible sans face.
QFont interfaceFont(int tenths) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(tenths / 10.0);
    return font;
}

bool near(double a, double b) { return std::fabs(a - b) < 1e-9; }

} // namespace

int fontBaseTenths(double dotsPerInch) {
    const double s = dotsPerInch / 96.0;
    if (near(s, 1.0))
        return 87;
    if (near(s, 1.25))
        return 63;
    if (near(s, 1.5))
        return 53;
    if (near(s, 1.75) || near(s, 2.0))
        return 43;
    if (s > 2.0 && s < 3.0)
        return 30;
    if (near(s, 3.0))
        return 20;
    if (s <= 0.0)
        return 87;
    // Keep the main font's pixel height of the s = 1 size (104 tenths at 96 dpi).
    const int mainTenths = static_cast<int>(std::lround(104.0 / s));
    return std::max(mainTenths - 17, 10);
}

FontSizes fontSizesFor(double dotsPerInch) {
    const int base = fontBaseTenths(dotsPerInch);
    return {base + 17, base + 13};
}

void InterfaceFonts::setFamilies(const QStringList& families) {
    QStringList all = families;
    all << QStringLiteral("Arial");
    m_main.setFamilies(all);
    m_small.setFamilies(all);
}

InterfaceFonts InterfaceFonts::forPrimaryScreen() {
    double dpi = 96.0;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInchX();
    return forDensity(dpi);
}

InterfaceFonts InterfaceFonts::forDensity(double dotsPerInch) {
    InterfaceFonts fonts;
    fonts.m_sizes = fontSizesFor(dotsPerInch);
    fonts.m_main = interfaceFont(fonts.m_sizes.mainTenths);
    fonts.m_small = interfaceFont(fonts.m_sizes.smallTenths);
    return fonts;
}

} // namespace ui
