// Fuzz target for the calls other programs of the user make on the programs' bus services.
// Each method hands the caller's values (profile numbers, names, file names, key indexes,
// function codes, a macro command's arguments) to the model code the window uses, after the
// few checks the service makes itself (repeated here where noted). Whatever the values and in
// whatever order the calls come: nothing faults, the profile numbers stay in range, a macro
// command answers 0, 1 or 2, and nothing is written outside the program folder and the folder
// of the files the caller names; the program then starts again from what was written.
//
// An input is a program (keyboard for an even first byte, mouse for an odd one) and a sequence
// of calls: a byte for the method, then its arguments. A number is one byte (0-199 as it
// stands, 200-239 as -1 to -40) or, after a byte from 240, four bytes as they stand; a text is
// a length byte and that many bytes; a file's content has a two-byte length.

#include "FuzzTempFolder.h"

#include "keyboard/app/KbAppModel.h"
#include "keyboard/app/KbMacroCommands.h"
#include "keyboard/app/KbProfileStore.h"
#include "mouse/app/ButtonAssigner.h"
#include "mouse/app/MouseMacroCommands.h"
#include "mouse/app/ProductInfo.h"
#include "mouse/app/ProfileStore.h"
#include "platform/ini/FileAccess.h"
#include "platform/ini/IniFile.h"

#include <array>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

void require(bool condition) {
    if (!condition)
        std::abort();
}

class CallReader {
public:
    CallReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool more() const { return m_at < m_size; }
    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }

    int32_t number() {
        const uint8_t first = byte();
        if (first < 200)
            return first;
        if (first < 240)
            return 199 - first;
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | byte();
        int32_t signedValue;
        std::memcpy(&signedValue, &value, sizeof value);
        return signedValue;
    }

    std::string text() { return bytes(byte()); }
    std::string content() {
        const size_t high = byte();
        return bytes(high << 8 | byte());
    }

private:
    std::string bytes(size_t length) {
        length = std::min(length, m_size - m_at);
        std::string taken(reinterpret_cast<const char*>(m_data + m_at), length);
        m_at += length;
        return taken;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

void writeFile(const fs::path& file, std::string_view bytes) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void clearFolder(const fs::path& folder) {
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
        fs::remove_all(entry.path(), ignored);
}

// The program folders are laid out once as the build lays them out, from the shipped files,
// three folders down so that a path that climbs out of a program folder still lands in the
// scratch folder, where the check after each input sees it. The files a caller names live
// beside the program folders. What the calls change is put back before each input.
class Programs {
public:
    Programs() : m_scratch("fuzz_bus_calls") {
        const fs::path source = fs::path(TC_SOURCE_DIR) / "assets";
        m_top = m_scratch.path() / "a" / "b" / "c";
        m_keyboard = m_top / "tessel";
        m_mouse = m_top / "caliper";
        m_files = m_top / "files";
        fs::create_directories(m_files);
        fs::create_directories(m_keyboard / "config");
        for (const char* name : {"config.ini", "KBconfig.ini", "reset_config.ini"})
            fs::copy_file(source / "keyboard" / "config" / name, m_keyboard / "config" / name);
        m_keyboardLanguage = m_keyboard / "1" / "skins" / "1_INI_EN";
        fs::create_directories(m_keyboardLanguage);
        fs::copy(source / "keyboard" / "lang" / "1_INI_EN", m_keyboardLanguage);
        // Two profiles instead of the shipped five: every call reads and writes the whole
        // settings file, whose reader has a target of its own. The calls can add the others.
        {
            kb::KbAppModel model(m_keyboard);
            (void)model.startUp();
            while (model.store().profileCount() > 2)
                require(!model.store().deleteProfile());
        }
        m_keyboardConfig = ini::detail::readFileBytes(m_keyboard / "config" / "config.ini").bytes;

        m_mouseLanguage = m_mouse / "skins" / "INI_EN";
        fs::create_directories(m_mouseLanguage);
        fs::copy(source / "mouse" / "lang" / "INI_EN", m_mouseLanguage);
        m_mouseConfig = ini::detail::readFileBytes(source / "mouse" / "config.ini").bytes;
        writeFile(m_mouse / "config.ini", m_mouseConfig);
        // English throughout: the Chinese folder is not laid out.
        ini::writeString(m_mouse / "config.ini", "Init", "VER_SEL", "1");
        m_mouseConfig = ini::detail::readFileBytes(m_mouse / "config.ini").bytes;

        // One group with one macro, made as a caller would make it; the factory folder the
        // same.
        for (const fs::path& language : {m_keyboardLanguage, m_mouseLanguage})
            fs::create_directories(language / "macro");
        for (const std::vector<std::string>& args :
             std::vector<std::vector<std::string>>{{"new-group", "Mine"}, {"new-macro", "Mine", "Jump"}}) {
            std::ostringstream out, err;
            if (kb::runMacroCommands(m_keyboard, args, out, err) != 0 ||
                mouse::runMacroCommands(m_mouse, args, out, err) != 0) {
                std::fprintf(stderr, "laying out the program folders: %s\n", err.str().c_str());
                std::abort();
            }
        }
        for (const fs::path& language : {m_keyboardLanguage, m_mouseLanguage}) {
            fs::copy(language / "macro", language / "macroReset");
            for (const fs::directory_entry& entry : fs::directory_iterator(language / "macro"))
                m_macroFiles.emplace_back(entry.path(), ini::detail::readFileBytes(entry.path()).bytes);
        }
        std::error_code ignored;
        for (auto it = fs::recursive_directory_iterator(m_scratch.path()); it != fs::recursive_directory_iterator();
             ++it)
            if (it->is_directory(ignored))
                m_folders.insert(it->path());
    }

    void restore() {
        writeFile(m_keyboard / "config" / "config.ini", m_keyboardConfig);
        writeFile(m_mouse / "config.ini", m_mouseConfig);
        for (const fs::path& language : {m_keyboardLanguage, m_mouseLanguage})
            clearFolder(language / "macro");
        for (const auto& [file, bytes] : m_macroFiles)
            writeFile(file, bytes);
        clearFolder(m_files);
    }

    // A file the caller names: a name of its own in the files' folder, as the tools send an
    // absolute path. The name keeps what the caller wrote but for the folder separators.
    fs::path file(std::string name) const {
        for (char& character : name)
            if (character == '/' || character == '\0')
                character = '_';
        if (name.empty() || name == "." || name == "..")
            name = "x";
        return m_files / name;
    }

    // No folder was made, and no file written, outside the program folders and the files'
    // folder, and no folder was made or removed inside them: group names, profile names and
    // file names stay names.
    void checkNothingElseWritten() const {
        std::error_code ignored;
        std::set<fs::path> folders;
        for (auto it = fs::recursive_directory_iterator(m_scratch.path()); it != fs::recursive_directory_iterator();
             ++it) {
            if (it->is_directory(ignored))
                folders.insert(it->path());
            else
                require(it->path().string().starts_with(m_keyboard.string() + "/") ||
                        it->path().string().starts_with(m_mouse.string() + "/") ||
                        it->path().parent_path() == m_files);
        }
        require(folders == m_folders);
    }

    // A file the caller names, written with content from the input.
    void writeCallersFile(CallReader& calls) const {
        const fs::path target = file(calls.text());
        writeFile(target, calls.content());
    }

    const fs::path& keyboard() const { return m_keyboard; }
    const fs::path& mouse() const { return m_mouse; }

private:
    fuzz::TempFolder m_scratch;
    fs::path m_top, m_keyboard, m_mouse, m_files, m_keyboardLanguage, m_mouseLanguage;
    std::string m_keyboardConfig, m_mouseConfig;
    std::vector<std::pair<fs::path, std::string>> m_macroFiles;
    std::set<fs::path> m_folders;
};

const std::array<const char*, 12> kMacroSubcommands = {
    "groups", "list", "show", "new-group", "rename-group", "delete-group",
    "new-macro", "rename-macro", "delete-macro", "import", "export", "reset"};

// A macro command's arguments as the tool sends them: the subcommand, its arguments, and the
// file of import and export made absolute.
std::vector<std::string> macroArguments(CallReader& calls, const Programs& programs) {
    std::vector<std::string> args;
    const uint8_t choice = calls.byte();
    args.push_back(choice < 2 * kMacroSubcommands.size() ? kMacroSubcommands[choice % kMacroSubcommands.size()]
                                                         : calls.text());
    const int count = calls.byte() % 5;
    for (int i = 0; i < count; ++i)
        args.push_back(calls.text());
    if (args[0] == "import" && args.size() > 1)
        args[1] = programs.file(args[1]).string();
    if (args[0] == "export" && args.size() > 2)
        args[2] = programs.file(args[2]).string();
    return args;
}

int runMacroCommand(bool keyboard, CallReader& calls, const Programs& programs) {
    const std::vector<std::string> args = macroArguments(calls, programs);
    std::ostringstream out, err;
    const int status = keyboard ? kb::runMacroCommands(programs.keyboard(), args, out, err)
                                : mouse::runMacroCommands(programs.mouse(), args, out, err);
    require(status >= 0 && status <= 2);
    return status;
}

void checkKeyboard(const kb::KbProfileStore& store) {
    require(store.profileCount() >= 1 && store.profileCount() <= kb::KbProfileStore::kMaxProfiles);
    require(store.currentProfile() >= 1 && store.currentProfile() <= store.profileCount());
}

void keyboardCalls(CallReader& calls, Programs& programs) {
    kb::KbAppModel model(programs.keyboard());
    (void)model.startUp();
    kb::KbProfileStore& store = model.store();
    checkKeyboard(store);
    for (int call = 0; call < 16 && calls.more(); ++call) {
        switch (calls.byte() % 12) {
        case 0: (void)store.switchProfile(calls.number()); break;
        case 1: (void)store.newProfile(); break;
        case 2: (void)store.deleteProfile(); break;
        case 3: {
            const int number = calls.number();
            (void)store.renameProfile(number, calls.text());
            break;
        }
        case 4: (void)store.importProfile(programs.file(calls.text())); break;
        case 5: (void)store.exportProfile(programs.file(calls.text())); break;
        case 6: {
            const bool started = calls.byte() % 2 == 0;
            (void)store.factoryReset([started] { return started; });
            break;
        }
        case 7: { // AssignKey: the service refuses an index out of range and an unknown name
            const int index = calls.number();
            const std::string name = calls.text();
            if (index < 0 || index >= kb::kKeyCount)
                break;
            if (model.names().codeFromName(name) == 255 && name != model.names().codeName(255))
                break;
            model.keys().assignByName(index, name);
            (void)store.saveCurrentProfile();
            break;
        }
        case 8: { // AssignMacro: the service refuses an index out of range and a missing macro
            const int index = calls.number();
            const int group = calls.number();
            const int macro = calls.number();
            if (index < 0 || index >= kb::kKeyCount)
                break;
            const kb::MacroBindingCheck found =
                kb::countMacros(model.macroFolder(), model.paths().factoryMacroFolder, model.languageIndex(), group);
            if (macro < 0 || macro >= found.macros)
                break;
            if (!model.keys().assignMacro(index, group, macro, found.groups, found.macros))
                (void)store.saveCurrentProfile();
            break;
        }
        case 9: runMacroCommand(true, calls, programs); break;
        case 10: programs.writeCallersFile(calls); break;
        default: (void)store.saveCurrentProfile(); break;
        }
        checkKeyboard(store);
    }
    // The program starts again from what the calls left.
    kb::KbAppModel restarted(programs.keyboard());
    (void)restarted.startUp();
    checkKeyboard(restarted.store());
}

void mouseCalls(CallReader& calls, Programs& programs) {
    const fs::path configFile = programs.mouse() / "config.ini";
    const ini::IniDocument config = ini::IniDocument::load(configFile);
    const mouse::ProductInfo product = mouse::ProductInfo::read(config);
    const auto model = static_cast<mouse::MouseModel>(calls.byte() % 4);
    mouse::ProfileStore store(configFile, product, model, true);
    store.setCurrentNumber(static_cast<int>(config.readInt("Init", "CurConfig", 4)));
    store.load(store.currentNumber(), mouse::ProfileSource::Saved);
    mouse::ButtonAssigner assigner(store, product);
    for (int call = 0; call < 16 && calls.more(); ++call) {
        switch (calls.byte() % 10) {
        case 0: { // SwitchProfile: the service takes numbers 1 to 4 only
            const int number = calls.number();
            if (number >= 1 && number <= 4)
                store.switchTo(number);
            break;
        }
        case 1: (void)store.save(); break;
        case 2: store.discard(); break;
        case 3: (void)store.importFrom(programs.file(calls.text())); break;
        case 4: (void)store.exportTo(programs.file(calls.text())); break;
        case 5: store.reset(); break;
        case 6: { // AssignButton: the service refuses a negative code
            const int button = calls.number();
            const int code = calls.number();
            const bool confirmed = calls.byte() % 2 == 0;
            if (code < 0)
                break;
            if (assigner.assign(button - 1, code, [confirmed] { return confirmed; }) ==
                mouse::ButtonAssigner::Result::Assigned)
                (void)store.save();
            break;
        }
        case 7: runMacroCommand(false, calls, programs); break;
        case 8: programs.writeCallersFile(calls); break;
        default: store.load(store.currentNumber(), mouse::ProfileSource::Saved); break;
        }
        require(store.currentNumber() >= 1 && store.currentNumber() <= 4);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Programs programs;
    programs.restore();
    CallReader calls(data, size);
    if (calls.byte() % 2 == 0)
        keyboardCalls(calls, programs);
    else
        mouseCalls(calls, programs);
    programs.checkNothingElseWritten();
    return 0;
}
