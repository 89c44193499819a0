/*
 * Holds the hit-testing, hover tracking and caption drawing that every page shares, all working on
 * the page's control table. The value 255 means "no control" both as a hit-test result and as the
 * hovered index.
 */
#include "mouse/gui/MousePage.h"

#include <QPainter>

namespace caliper {

QColor pageTextColour() { return QColor(0xFF, 0xFF, 0xFF); }
QColor pageHighlightColour() { return QColor(0x00, 0xD8, 0xFF); }

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int MousePage::hitTest(QPoint point) const {
    // Clamping to the table's size keeps a short layout file from being read past its end. With
    // the default m_lastTested of -1, nothing is hit until setTested runs.
    const int last = std::min(m_lastTested, m_table.size() - 1);
    for (int index = m_firstTested; index <= last; ++index)
        if (m_table.rects[static_cast<size_t>(index)].contains(point))
            return index;
    return 255;
}

QRect MousePage::controlRect(int index) const {
    if (index < 0 || index >= m_table.size())
        return {};
    return m_table.rects[static_cast<size_t>(index)].toQRect();
}

QRegion MousePage::updateHover(QPoint point) {
    const int index = hitTest(point);
    // An unchanged hover returns an empty region, so the caller repaints nothing.
    if (index == m_hovered)
        return {};
    // controlRect gives an empty rect for 255, so moving from no control to control 3 repaints
    // only control 3's area.
    QRegion area = QRegion(controlRect(m_hovered)).united(controlRect(index));
    m_hovered = index;
    return area;
}

void MousePage::drawHovered(QPainter& painter, const QImage& picture) const {
    if (m_hovered != 255)
        skin::drawButton(painter, picture, m_table.rects[static_cast<size_t>(m_hovered)]);
}

void MousePage::drawCaptions(QPainter& painter, int first, int last) const {
    // last is clamped to the table, so callers may pass a larger bound.
    last = std::min(last, m_table.size() - 1);
    for (int index = first; index <= last; ++index) {
        const std::string& caption = m_table.captions[static_cast<size_t>(index)];
        // Empty captions are skipped; the caption of the hovered control is drawn in the highlight
        // colour.
        if (!caption.empty())
            drawText(painter, index, fromUtf8(caption), index == m_hovered);
    }
}

void MousePage::drawText(QPainter& painter, int index, const QString& text, bool highlighted) const {
    if (index < 0 || index >= m_table.size())
        return;
    skin::drawCaption(painter, m_table.rects[static_cast<size_t>(index)], text, m_host.font(),
                      highlighted ? pageHighlightColour() : pageTextColour());
}

} // namespace caliper
