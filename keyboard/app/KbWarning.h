#pragma once

#include <string>
#include <vector>

namespace kb {

// A message for the user, returned as a value: the window shows it in its warning dialog
// (text list and entry number of the language's text file), the command-line tool prints it.
// A literal message carries its text and no list.
struct KbWarning {
    enum class List { None, TipText, UniqueName, Literal };
    List list = List::None;
    int entry = -1;
    std::string text; // the literal text (List::Literal)

    static KbWarning tipText(int entry) { return {List::TipText, entry, {}}; }
    static KbWarning literal(std::string text) { return {List::Literal, -1, std::move(text)}; }
    explicit operator bool() const { return list != List::None; }
    bool operator==(const KbWarning&) const = default;

    // The text to show, looked up in the language's lists.
    std::string resolve(const std::vector<std::string>& tipTexts,
                        const std::vector<std::string>& uniqueNames) const {
        const auto pick = [this](const std::vector<std::string>& table) {
            return entry >= 0 && entry < static_cast<int>(table.size()) ? table[entry] : std::string();
        };
        switch (list) {
        case List::TipText: return pick(tipTexts);
        case List::UniqueName: return pick(uniqueNames);
        case List::Literal: return text;
        case List::None: break;
        }
        return {};
    }
};

// Texts of messages that the program has always shown as they stand.
inline constexpr const char* kMacroLimitMessage = " The number of macros has exceeded  !";
inline constexpr const char* kBusyMessage =
    "The keyboard is being written. Please wait until it has finished and try again.";

// TipText entries used by the profile store and the synchronisation.
inline constexpr int kTipTooManyProfiles = 28;
inline constexpr int kTipLastProfile = 29;
inline constexpr int kTipNoKeyboard = 23;

} // namespace kb
