/*
 * Paints the shared pieces of a skin picture onto one QImage through a single QPainter that lives
 * as long as the object, taking every colour from the Palette copied in at construction. Each
 * drawing method takes a layout rectangle and usually a State, returns at once when the rectangle
 * is empty, and paints over whatever is already there, so a backdrop or deck belongs before the
 * keys, buttons, captions and icons drawn on it. Pen, brush and font stay as the last call left
 * them, so anyone drawing through painter() afterwards must set their own. roller reuses keyCap,
 * and edgeFor supplies the outline colour shared by key caps and buttons.
 */
#include "SurfacePainter.h"

#include <QLinearGradient>

namespace skingen {

// Painting on image starts here and ends only when this object is destroyed, so the image must
// outlive it and must not be painted on by anything else meanwhile.
SurfacePainter::SurfacePainter(QImage& image, const Palette& palette)
    : m_painter(&image), m_palette(palette) {
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
}

// Down uses the accent made 20 percent lighter; the return after the switch covers values outside
// the three enumerators.
QColor SurfacePainter::edgeFor(State state) const {
    switch (state) {
    case State::Normal:
        return m_palette.keyEdge;
    case State::Over:
        return m_palette.accent;
    case State::Down:
        return m_palette.accent.lighter(120);
    }
    return m_palette.keyEdge;
}

void SurfacePainter::backdrop(const QPainterPath& shape) {
    const QRectF bounds = shape.boundingRect();
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    gradient.setColorAt(0, m_palette.backgroundTop);
    gradient.setColorAt(1, m_palette.backgroundBottom);
    m_painter.fillPath(shape, gradient);
    // Fine diagonal hatching gives the surface a brushed look without competing with the keys.
    m_painter.save();
    m_painter.setClipPath(shape);
    m_painter.setPen(QPen(QColor(255, 255, 255, 7), 1));
    // Lines run at 45 degrees from (x, height) to (x + height, 0) every 6 px, starting at minus
    // the height so the left corner is covered too; for bounds 100 by 40, x goes -40, -34, … 98.
    for (int x = -static_cast<int>(bounds.height()); x < bounds.width(); x += 6)
        m_painter.drawLine(QPointF(x, bounds.height()), QPointF(x + bounds.height(), 0));
    m_painter.restore();
    m_painter.setPen(QPen(m_palette.accentDim, 2));
    m_painter.drawPath(shape);
}

void SurfacePainter::deck(const QRect& area) {
    m_painter.setPen(QPen(m_palette.deckEdge, 1.5));
    m_painter.setBrush(m_palette.deck);
    // The half-pixel inset keeps the 1.5 px stroke inside area.
    m_painter.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // A thin accent light strip along the top edge of the deck.
    QLinearGradient strip(area.left(), 0, area.right(), 0);
    strip.setColorAt(0, QColor(0, 0, 0, 0));
    strip.setColorAt(0.5, m_palette.accent);
    strip.setColorAt(1, QColor(0, 0, 0, 0));
    m_painter.setPen(QPen(QBrush(strip), 2));
    m_painter.drawLine(area.left() + 20, area.top() + 1, area.right() - 20, area.top() + 1);
}

void SurfacePainter::keyCap(const skin::SkinRect& rect, State state) {
    if (rect.isEmpty())
        return;
    const QRectF r = QRectF(rect.toQRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The Over glow is a 4 px translucent ring centred one pixel inside r; the cap drawn next
    // covers its inner part, leaving a thin halo around the edge.
    if (state == State::Over) {
        m_painter.setPen(QPen(QColor(m_palette.accent.red(), m_palette.accent.green(),
                                     m_palette.accent.blue(), 70),
                              4));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRoundedRect(r.adjusted(1, 1, -1, -1), 5, 5);
    }
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    if (state == State::Down) {
        face.setColorAt(0, m_palette.accentDim.lighter(130));
        face.setColorAt(1, m_palette.accentDim);
    } else {
        face.setColorAt(0, state == State::Over ? m_palette.keyTop.lighter(125) : m_palette.keyTop);
        face.setColorAt(1, m_palette.key);
    }
    // Outline width is 1 px for Normal and 1.5 px for the other states.
    m_painter.setPen(QPen(edgeFor(state), state == State::Normal ? 1 : 1.5));
    m_painter.setBrush(face);
    m_painter.drawRoundedRect(r, 5, 5);
    // The darker lower lip of a key cap.
    m_painter.setPen(QPen(QColor(0, 0, 0, 90), 2));
    m_painter.drawLine(QPointF(r.left() + 4, r.bottom() - 1.5), QPointF(r.right() - 4, r.bottom() - 1.5));
}

void SurfacePainter::button(const skin::SkinRect& rect, State state, bool framed) {
    if (rect.isEmpty())
        return;
    const QRectF r = QRectF(rect.toQRect()).adjusted(1, 1, -1, -1);
    QColor fill = state == State::Down   ? m_palette.accentDim
                  : state == State::Over ? m_palette.keyTop.lighter(115)
                                         : m_palette.key;
    m_painter.setBrush(fill);
    // An unframed button in the Normal state gets no outline at all.
    m_painter.setPen(framed || state != State::Normal ? QPen(edgeFor(state), 1.2) : Qt::NoPen);
    // Buttons carry one cut corner, echoing the window outline.
    QPainterPath path;
    // Cut is 8 px or a third of the height, whichever is smaller; a height of 18 gives 6. The path
    // trims the top-left and bottom-right corners by that amount on both axes.
    const qreal cut = std::min<qreal>(8, r.height() / 3);
    path.moveTo(r.left() + cut, r.top());
    path.lineTo(r.right(), r.top());
    path.lineTo(r.right(), r.bottom() - cut);
    path.lineTo(r.right() - cut, r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + cut);
    path.closeSubpath();
    m_painter.drawPath(path);
}

void SurfacePainter::tab(const skin::SkinRect& rect, State state) {
    if (rect.isEmpty())
        return;
    const QRect r = rect.toQRect();
    // Normal tabs get no tint; Over gets white at alpha 10 and Down at alpha 18.
    if (state != State::Normal)
        m_painter.fillRect(r, QColor(255, 255, 255, state == State::Down ? 18 : 10));
    const QColor line = state == State::Normal ? m_palette.deckEdge : m_palette.accent;
    // The bar covers the last three pixel rows inside r, from r.bottom() - 2 to r.bottom().
    m_painter.fillRect(QRect(r.left(), r.bottom() - 2, r.width(), 3), line);
}

void SurfacePainter::roller(const skin::SkinRect& rect, State state) {
    if (rect.isEmpty())
        return;
    keyCap(rect, state);
    m_painter.setPen(QPen(state == State::Normal ? m_palette.textDim : m_palette.accent, 1));
    const QRect r = rect.toQRect();
    // Ridges are 5 px apart, 8 px in from each side; for a rectangle with top 0 and height 30,
    // bottom is 29, so lines fall at y = 8, 13 and 18.
    for (int y = r.top() + 8; y < r.bottom() - 6; y += 5)
        m_painter.drawLine(r.left() + 8, y, r.right() - 8, y);
}

void SurfacePainter::field(const skin::SkinRect& rect) {
    if (rect.isEmpty())
        return;
    m_painter.setPen(QPen(m_palette.deckEdge, 1));
    m_painter.setBrush(QColor(0x08, 0x09, 0x0b));
    // The outline sits just outside rect: 1.5 px beyond top and left and 0.5 px beyond right and
    // bottom, so the 1 px pen never covers the field's interior.
    m_painter.drawRect(QRectF(rect.toQRect()).adjusted(-1.5, -1.5, 0.5, 0.5));
}

void SurfacePainter::caption(const skin::SkinRect& rect, const QString& text, State state,
                             int pixelSize) {
    if (rect.isEmpty() || text.isEmpty())
        return;
    m_painter.setFont(captionFont(pixelSize, true));
    m_painter.setPen(state == State::Normal ? m_palette.text : QColor(Qt::white));
    m_painter.drawText(rect.toQRect(), Qt::AlignCenter, text);
}

void SurfacePainter::icon(const skin::SkinRect& rect, Icon icon, State state) {
    if (rect.isEmpty())
        return;
    // Icons use fixed pixel offsets around the centre and do not scale with the rectangle; the
    // cross, for example, always spans 14 by 14 px.
    const QPointF c = QRectF(rect.toQRect()).center();
    const QColor colour = state == State::Normal ? m_palette.textDim : QColor(Qt::white);
    m_painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    m_painter.setBrush(Qt::NoBrush);
    switch (icon) {
    case Icon::Close:
    case Icon::Cross:
        m_painter.drawLine(c + QPointF(-7, -7), c + QPointF(7, 7));
        m_painter.drawLine(c + QPointF(-7, 7), c + QPointF(7, -7));
        break;
    case Icon::Minimise:
        m_painter.drawLine(c + QPointF(-8, 5), c + QPointF(8, 5));
        break;
    case Icon::Tray:
        m_painter.drawLine(c + QPointF(0, -8), c + QPointF(0, 3));
        m_painter.drawPolyline(QPolygonF({c + QPointF(-5, -2), c + QPointF(0, 3), c + QPointF(5, -2)}));
        m_painter.drawPolyline(QPolygonF({c + QPointF(-9, 3), c + QPointF(-9, 8), c + QPointF(9, 8),
                                          c + QPointF(9, 3)}));
        break;
    case Icon::Menu:
        m_painter.setBrush(colour);
        m_painter.drawPolygon(QPolygonF({c + QPointF(-6, -3), c + QPointF(6, -3), c + QPointF(0, 4)}));
        break;
    case Icon::Check:
        m_painter.setPen(QPen(state == State::Normal ? m_palette.accent : QColor(Qt::white), 3,
                              Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_painter.drawPolyline(QPolygonF({c + QPointF(-9, 0), c + QPointF(-3, 6), c + QPointF(9, -7)}));
        break;
    // Warning always uses the accent, whatever the state.
    case Icon::Warning:
        m_painter.setPen(QPen(m_palette.accent, 2));
        m_painter.drawPolygon(QPolygonF({c + QPointF(0, -10), c + QPointF(11, 9), c + QPointF(-11, 9)}));
        m_painter.drawLine(c + QPointF(0, -3), c + QPointF(0, 3));
        m_painter.drawPoint(c + QPointF(0, 6));
        break;
    }
}

void SurfacePainter::wordmark(QPoint at, const QString& text) {
    QFont font = captionFont(22, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 5);
    m_painter.setFont(font);
    m_painter.setPen(m_palette.text);
    // The point gives the text baseline; the 34 by 3 px accent bar starts 8 px below it at the
    // same x.
    m_painter.drawText(at, text);
    m_painter.fillRect(QRect(at.x(), at.y() + 8, 34, 3), m_palette.accent);
}

} // namespace skingen
