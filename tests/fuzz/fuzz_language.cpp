// Fuzz target for the keyboard program's language files: the text file (KbIndexText.ini), the
// keyboard picture (KB.ini) and the window texts (skin_main.ini) of a language folder may hold
// anything, and the key names, key labels and Fn-function list the program makes of them must
// hold together: a name found for a code gives back a code of that name, every key and matrix
// position gets a code from the names, and the Fn row takes only codes the keyboard knows.

#include "FuzzTempFolder.h"

#include "keyboard/app/KbAppModel.h"
#include "keyboard/app/KbProgramPaths.h"
#include "platform/ini/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool withinWidth(const std::string& text, size_t width) {
    return ini::utf8ToUtf16(text).size() <= width;
}

// Each position of the matrix holds a code with a name in most languages (4-163), so the
// labels the input gives find positions.
kb::KbLayout matrixLayout() {
    kb::KbLayout layout;
    for (int row = 0; row < kb::kMatrixRows; ++row)
        for (int column = 0; column < kb::kMatrixColumns; ++column)
            layout.defaultCodes[row][column] = 4 + row * kb::kMatrixColumns + column;
    for (int fn = 0; fn < kb::kFnKeyCount; ++fn)
        layout.factoryFn[fn] = 201 + fn;
    return layout;
}

void checkNames(const kb::KbKeyNames& names) {
    for (int code = 0; code <= 255; ++code) {
        if (kb::isMacroSlotCode(code))
            continue;
        const std::string name = names.codeName(code);
        if (name.empty())
            continue;
        // Two codes may share a name; the lowest one is the one found.
        const int found = names.codeFromName(name);
        require(found <= code && names.codeName(found) == name);
    }
}

constexpr std::string_view kConfig = "[Init]\r\nVER_SEL=1\r\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::TempFolder folder("fuzz_language");
    static const kb::KbLayout layout = matrixLayout();
    static const fs::path language = [] {
        folder.write("config/config.ini", reinterpret_cast<const uint8_t*>(kConfig.data()), kConfig.size());
        return fs::relative(kb::ProgramPaths::build(folder.path(), "1").languageFolder, folder.path());
    }();
    for (const char* file : {"KbIndexText.ini", "KB.ini", "skin_main.ini"})
        folder.write(language / file, data, size);

    kb::KbAppModel model(folder.path());
    model.loadLanguage();
    require(model.paths().languageFolder == folder.path() / language);
    checkNames(model.names());

    kb::KbKeyAssignment& keys = model.keys();
    keys.setLayout(layout);
    const std::vector<std::string> labels = kb::KbAppModel::loadKeyLabels(folder.path() / language / "KB.ini");
    require(labels.size() == static_cast<size_t>(kb::kKeyCount));
    keys.setLabels(labels);
    keys.computeFactoryMap();
    keys.computeChangedFlags(kb::ChangedRule::StartUp);
    (void)keys.buildDeviceKeyMap();
    for (int row = 0; row < kb::kMatrixRows; ++row)
        for (int column = 0; column < kb::kMatrixColumns; ++column)
            require(keys.deviceKeyMap()[row][column] >= 0 && keys.deviceKeyMap()[row][column] <= 255);

    const std::vector<std::string> fnSel = model.fnSelList();
    require(fnSel.size() == 26);
    for (const std::string& entry : fnSel)
        require(withinWidth(entry, 19));
    for (int fn = 1; fn <= kb::kFnKeyCount; ++fn) {
        keys.selectFnKey(fn);
        keys.chooseFnRow(1 + (fn * 7 + static_cast<int>(size)) % 25, fnSel);
        const int code = model.settings().fnFunctions[fn - 1];
        require(code >= 0 && code <= 255);
        require(withinWidth(keys.fnFunctionCaption(), 20));
    }
    for (const int entry : {-1, 0, 25, 99, 100})
        (void)model.warningText(kb::KbWarning::tipText(entry));
    return 0;
}
