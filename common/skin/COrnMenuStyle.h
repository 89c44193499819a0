#pragma once

#include <QProxyStyle>

namespace skin {

// The style that COrnMenu gives its menus: every menu item is measured and drawn by
// COrnMenu's rules, the menu itself has no frame or margins.
class COrnMenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    COrnMenuStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};

} // namespace skin
