#include "mouse/gui/MacroPageSlot.h"

#include "common/keys/LanguageFolder.h"
#include "common/skin/SkinRecordFile.h"

#include <QPainter>

namespace caliper {

void MacroPageSlot::load(skin::SkinReportSink* sink) {
    m_table = {};
    const skin::SkinRecordFile file(m_host.textFolder() / keys::mouseFileName("skin_mac.ini", m_host.english()),
                                    skin::SkinReadVariant::MouseMain, sink);
    skin::appendLayoutRecords(m_table, file, "BUTTONPOS", 0, kRecords - 1);
    setTested(0, kRecords - 1);
    m_pictures = skin::SkinPictureSet::load(m_host.skinFolder(), "mac");
}

bool MacroPageSlot::onMessage(const ui::WindowMessage& message) {
    if (message.message != 0x7EB)
        return false;
    m_capturedKey = static_cast<int>(message.wParam & 0xFF);
    return true;
}

void MacroPageSlot::paint(QPainter& painter) const {
    drawHovered(painter, m_pictures.over);
    drawCaptions(painter, 0, m_table.size() - 1);
}

} // namespace caliper
