/*
 * Builds the layouts of three keyboard pages, each from its own record file in the language
 * folder. Each loader opens its file once, appends the BUTTONPOS records 0 up to its type's
 * kRecords - 1 and returns the result by value. The lighting and macro pages use the main window's
 * reader variant, and the settings dialog uses its own. The macro loader also reads its repeat
 * field and display rectangles from the same file.
 */
#include "common/skin/KeyboardPageLayouts.h"

namespace skin {

KeyboardLightingLayout loadKeyboardLightingLayout(const std::filesystem::path& languageFolder,
                                                  SkinReportSink* sink) {
    KeyboardLightingLayout lighting;
    const SkinRecordFile file(languageFolder / kbfiles::Color, SkinReadVariant::KeyboardMain, sink);
    appendLayoutRecords(lighting.layout, file, "BUTTONPOS", 0,
                        KeyboardLightingLayout::kRecords - 1);
    return lighting;
}

KeyboardMacroLayout loadKeyboardMacroLayout(const std::filesystem::path& languageFolder,
                                            SkinReportSink* sink) {
    KeyboardMacroLayout macro;
    const SkinRecordFile file(languageFolder / kbfiles::Macro, SkinReadVariant::KeyboardMain, sink);
    appendLayoutRecords(macro.layout, file, "BUTTONPOS", 0, KeyboardMacroLayout::kRecords - 1);
    macro.repeatRect = rectFromFields(file.read("EDIT", 2));
    // The file numbers displays from 1 and the array from 0, so MACRODISPLAY 1 lands in
    // displays[0], the macro list.
    for (int display = 1; display <= KeyboardMacroLayout::kDisplays; ++display)
        macro.displays[static_cast<size_t>(display - 1)] =
            rectFromFields(file.read("MACRODISPLAY", display));
    return macro;
}

KeyboardSettingsLayout loadKeyboardSettingsLayout(const std::filesystem::path& languageFolder,
                                                  SkinReportSink* sink) {
    KeyboardSettingsLayout settings;
    const SkinRecordFile file(languageFolder / kbfiles::Settings, SkinReadVariant::KeyboardSettings,
                              sink);
    appendLayoutRecords(settings.layout, file, "BUTTONPOS", 0,
                        KeyboardSettingsLayout::kRecords - 1);
    return settings;
}

} // namespace skin
