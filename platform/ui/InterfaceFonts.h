#pragma once

#include <QFont>
#include <QStringList>

namespace ui {

// The two interface fonts of the keyboard program, sized by the screen's horizontal pixel
// density so that text keeps about the same height in pixels on every common scaling step.
// Sizes are in tenths of a point.
struct FontSizes {
    int mainTenths = 0;
    int smallTenths = 0;
};

// The base size for a density of dotsPerInch (scale s = dotsPerInch / 96): 87 at s = 1, 63 at
// 1.25, 53 at 1.5, 43 at 1.75 and 2, 30 between 2 and 3, 20 at 3. Other densities are common on
// Linux (for example 110 dpi); they get a base that keeps the pixel height of the s = 1 font
// instead of a size too small to read.
int fontBaseTenths(double dotsPerInch);
FontSizes fontSizesFor(double dotsPerInch);

class InterfaceFonts {
public:
    // Sizes from the primary screen's logical horizontal density.
    static InterfaceFonts forPrimaryScreen();
    static InterfaceFonts forDensity(double dotsPerInch);

    // The language's families, best first (its own script, then fallbacks for mixed
    // texts); "Arial" stays last so the sizes keep their meaning.
    void setFamilies(const QStringList& families);

    const QFont& main() const { return m_main; }
    const QFont& small() const { return m_small; }
    FontSizes sizes() const { return m_sizes; }

private:
    QFont m_main;
    QFont m_small;
    FontSizes m_sizes;
};

} // namespace ui
