/*
 * Builds skinned surface layouts from record files: each record becomes a rectangle, a caption and
 * a label appended at the next button number, and the keyboard main window takes its main records
 * before its key records.
 */
#include "common/skin/SkinLayout.h"

namespace skin {

SkinRect rectFromFields(const SkinFields& fields) {
    // Fields 1 to 4 fill the rectangle's four members in order.
    return {fieldToInt(fields[1]), fieldToInt(fields[2]), fieldToInt(fields[3]),
            fieldToInt(fields[4])};
}

void SkinLayout::append(const SkinFields& fields) {
    // The three vectors grow together, so index i names the same button in each.
    rects.push_back(rectFromFields(fields));
    captions.push_back(fields[5]);
    labels.push_back(fields[0]);
}

void appendLayoutRecords(SkinLayout& layout, const SkinRecordFile& file, std::string_view section,
                         int first, int last) {
    for (int key = first; key <= last; ++key)
        layout.append(file.read(section, key));
}

KeyboardMainLayout loadKeyboardMainLayout(const std::filesystem::path& languageFolder,
                                          SkinReportSink* sink) {
    KeyboardMainLayout main;
    const SkinRecordFile mainFile(languageFolder / kbfiles::Main, SkinReadVariant::KeyboardMain,
                                  sink);
    appendLayoutRecords(main.layout, mainFile, "BUTTONPOS", 0, KeyboardMainLayout::kMainRecords - 1);
    const SkinRecordFile keysFile(languageFolder / kbfiles::Keys, SkinReadVariant::KeyboardMain,
                                  sink);
    // Read after the main records, so key k lands at button number 30 + k.
    appendLayoutRecords(main.layout, keysFile, "BUTTONPOS", 0, KeyboardMainLayout::kKeyRecords - 1);
    // The profile box comes from the keys file's EDIT section, key 1.
    main.editRect = rectFromFields(keysFile.read("EDIT", 1));
    return main;
}

SkinLayout loadKeyboardWarningLayout(const std::filesystem::path& languageFolder) {
    SkinLayout layout;
    const SkinRecordFile file(languageFolder / kbfiles::Warning, SkinReadVariant::KeyboardWarning);
    appendLayoutRecords(layout, file, "BUTTONPOS", 0, 2);
    return layout;
}

} // namespace skin
