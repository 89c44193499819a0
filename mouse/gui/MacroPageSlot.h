#pragma once

#include "mouse/gui/MousePage.h"

namespace caliper {

// The macro page's place in the window: its table, pictures and captions. The macro editor
// itself (lists, recording, the key capture) is built on this slot; until then the page shows
// its layout and takes no part in the window's messages.
class MacroPageSlot : public MousePage {
public:
    static constexpr int kRecords = 23;

    explicit MacroPageSlot(PageHost& host) : MousePage(host) {}

    void load(skin::SkinReportSink* sink) override;
    void paint(QPainter& painter) const override;
    // Whether a macro is being recorded: the window then refuses most presses. The recorder
    // of the macro editor sets it.
    bool recording() const { return m_recording; }
    void setRecording(bool recording) { m_recording = recording; }
    static constexpr int kRecordControl = 2;
    // The key capture dialog's confirm (message 0x7EB) arrives here; the macro editor writes
    // the key into its selected event.
    bool onMessage(const ui::WindowMessage& message) override;
    int lastCapturedKey() const { return m_capturedKey; }

private:
    int m_capturedKey = -1;
    bool m_recording = false;
};

} // namespace caliper
