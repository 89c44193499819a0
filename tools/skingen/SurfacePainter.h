#pragma once

#include "SkinStyle.h"
#include "common/skin/SkinLayout.h"

#include <QImage>
#include <QPainter>

namespace skingen {

// Draws the parts every surface shares: the backdrop inside the outline, key caps, buttons,
// icons and drawn captions, each in the normal, highlighted or pressed state.
class SurfacePainter {
public:
    SurfacePainter(QImage& image, const Palette& palette);

    void backdrop(const QPainterPath& shape);
    void deck(const QRect& area);
    void keyCap(const skin::SkinRect& rect, State state);
    void button(const skin::SkinRect& rect, State state, bool framed);
    void tab(const skin::SkinRect& rect, State state);
    void roller(const skin::SkinRect& rect, State state);
    void field(const skin::SkinRect& rect);
    void caption(const skin::SkinRect& rect, const QString& text, State state, int pixelSize);

    enum class Icon { Close, Minimise, Tray, Menu, Check, Cross, Warning };
    void icon(const skin::SkinRect& rect, Icon icon, State state);
    void wordmark(QPoint at, const QString& text);

    QPainter& painter() { return m_painter; }

private:
    QColor edgeFor(State state) const;
    QPainter m_painter;
    Palette m_palette;
};

} // namespace skingen
