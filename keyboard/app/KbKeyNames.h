#pragma once

#include "keyboard/app/KbSettings.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kb {

// The names under which key functions are shown and chosen. They come from the language's
// text file (the key-function name list, section BUTTONPOS, and the UniqueName list), from a
// few fixed names, and for macro slot codes from the name of the macro bound to the slot.
class KbKeyNames {
public:
    KbKeyNames();
    KbKeyNames(std::vector<std::string> keyFunctionNames, std::vector<std::string> uniqueNames);

    // Names of all macros, entry group * 12 + macro (the macro library's name table).
    void setMacroNames(std::vector<std::string> names) { m_macroNames = std::move(names); }

    // The display name of a key function code; empty for codes without one. bindings names the
    // macro slot bindings used for macro slot codes (none given: macro slot codes are empty).
    std::string codeName(int code, const std::array<MacroSlot, kMacroSlotCount>* bindings = nullptr) const;
    // The name used to match key positions to key indices: G1 ... G10 for 256-265.
    std::string matchName(int code) const;
    // The code 0-255 whose name is exactly this text; 255 when none has it. Macro slot codes
    // are never returned: their names are the user's macro names, not functions.
    int codeFromName(std::string_view name) const;
    // Fn-function list names: UniqueName entries 0-25 and four fixed names; 255 otherwise.
    int fnCodeFromName(std::string_view name) const;
    // The caption of an Fn function (the Fn-function button), at most 20 characters.
    std::string fnCaption(int code) const;
    // Scroll controls: menu entry 0-7 gives value 0, 1, 2, 3, 7, 8, 9, 10; names from
    // UniqueName entries 98-105; a value without a menu entry has no name.
    static int scrollValueOfEntry(int entry);
    std::string scrollName(int value) const;

    const std::string& keyFunctionName(int entry) const;
    const std::string& uniqueName(int entry) const;

private:
    std::vector<std::string> m_keyFunctionNames;
    std::vector<std::string> m_uniqueNames;
    std::vector<std::string> m_macroNames;
    // Name -> lowest code 0-255 with that name (macro slot codes left out), made with the names:
    // the key settings look names up for every key of a profile.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> m_codeByName;
};

} // namespace kb
