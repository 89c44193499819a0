#pragma once

#include "common/skin/SkinLayout.h"
#include "common/skin/WarningDlg.h"

#include <QFont>
#include <QPoint>

#include <filesystem>

class QWidget;

namespace skin {

// The mouse program's use of the warning dialog: its three records come from LBWarning.ini
// (LBWarning_en.ini in the English interface) of the text folder and carry the captions of the
// confirm button, the cancel button and the question; the caller places the box, usually
// below the button that asked.
SkinLayout loadMouseWarningLayout(const std::filesystem::path& textFolder, bool english,
                                  SkinReportSink* sink = nullptr);
WarningDlg::Texts mouseWarningTexts(const SkinLayout& layout);

// Shows the question and returns 1 (confirm) or 2 (cancel).
int showMouseWarning(const std::filesystem::path& skinFolder, const std::filesystem::path& textFolder,
                     bool english, const QFont& font, QPoint position, QWidget* parent);

} // namespace skin
