/*
 * Reads the mouse warning box's three records from the text folder, turns their captions into the
 * dialog's texts and shows the dialog, returning what ShowWarning returns. showMouseWarning passes
 * no report sink to the loader.
 */
#include "common/skin/MouseWarning.h"

#include "common/keys/LanguageFolder.h"

namespace skin {

SkinLayout loadMouseWarningLayout(const std::filesystem::path& textFolder, bool english,
                                  SkinReportSink* sink) {
    const SkinRecordFile file(textFolder / keys::mouseFileName("LBWarning.ini", english),
                              SkinReadVariant::MouseMain, sink);
    SkinLayout layout;
    appendLayoutRecords(layout, file, "BUTTONPOS", 0, 2);
    return layout;
}

WarningDlg::Texts mouseWarningTexts(const SkinLayout& layout) {
    // A record missing from the layout gives an empty caption instead of reading past captions.
    const auto caption = [&](int index) {
        return index < layout.size()
                   ? QString::fromStdString(layout.captions[static_cast<size_t>(index)])
                   : QString();
    };
    // The order is confirm, cancel, then the question, as the records hold them.
    return {caption(0), caption(1), caption(2)};
}

int showMouseWarning(const std::filesystem::path& skinFolder, const std::filesystem::path& textFolder,
                     bool english, const QFont& font, QPoint position, QWidget* parent) {
    const SkinLayout layout = loadMouseWarningLayout(textFolder, english);
    WarningDlg dialog(skinFolder, layout, mouseWarningTexts(layout), font, position, parent);
    return dialog.ShowWarning();
}

} // namespace skin
