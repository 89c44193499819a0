/*
 * Loads the main window's layout for the chosen language. It reads the BUTTONPOS records 0-44 into
 * the table, then 256 function names from FUN_STRING. Each name is the first field of its record,
 * stored at its function code as the index.
 */
#include "mouse/gui/MouseMainLayout.h"

#include "common/keys/LanguageFolder.h"

namespace caliper {

MouseMainLayout MouseMainLayout::load(const std::filesystem::path& textFolder, bool english,
                                      skin::SkinReportSink* sink) {
    MouseMainLayout main;
    const skin::SkinRecordFile file(textFolder / keys::mouseFileName("skin_main.ini", english),
                                    skin::SkinReadVariant::MouseMain, sink);
    skin::appendLayoutRecords(main.layout, file, "BUTTONPOS", 0, kRecords - 1);
    main.functionNames.reserve(kFunctionNames);
    for (int code = 0; code < kFunctionNames; ++code)
        main.functionNames.push_back(file.read("FUN_STRING", code)[0]);
    return main;
}

} // namespace caliper
