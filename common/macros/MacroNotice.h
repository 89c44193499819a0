#pragma once

#include <functional>
#include <string>
#include <utility>

namespace macros {

// Where the text of a warning comes from. The macro code never shows anything itself: it hands
// the caller the list and entry number of the language text (or a fixed text), and the caller
// shows it in its own way (the keyboard's warning dialog, the mouse's message box).
enum class TextList {
    None,    // no warning: the operation went through
    TipText, // keyboard: the TipText list of KbIndexText.ini
    TipName, // mouse: the TipName list of language.ini
    Fixed,   // a text fixed in the program (fixedText)
};

struct MacroNotice {
    TextList list = TextList::None;
    int entry = -1;
    std::string prefix;    // shown before the list text, e.g. a name in single quotes
    std::string fixedText; // the text itself when list is Fixed

    bool any() const { return list != TextList::None; }
    explicit operator bool() const { return any(); }

    static MacroNotice none() { return {}; }
    static MacroNotice tipText(int entry, std::string prefix = {}) {
        return {TextList::TipText, entry, std::move(prefix), {}};
    }
    static MacroNotice tipName(int entry, std::string prefix = {}) {
        return {TextList::TipName, entry, std::move(prefix), {}};
    }
    static MacroNotice fixed(std::string text) {
        return {TextList::Fixed, -1, {}, std::move(text)};
    }

    // The full text, given a lookup for the list entries.
    std::string render(const std::function<std::string(TextList, int)>& lookup) const {
        if (list == TextList::None)
            return {};
        if (list == TextList::Fixed)
            return prefix + fixedText;
        return prefix + (lookup ? lookup(list, entry) : std::string());
    }
};

} // namespace macros
