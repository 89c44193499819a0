#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace keys {

// The numbered text lists of a language. The keyboard keeps its in KbIndexText.ini
// (key-function names, interface labels, messages), the mouse in language.ini or
// language_en.ini (interface labels, messages).
enum class TextList {
    KeyFunction, // keyboard BUTTONPOS 0-124: names of the assignable key functions
    UniqueName,  // keyboard 0-109, mouse 0-99: interface labels
    TipText,     // keyboard 0-99: messages of the warning dialog
    TipName,     // mouse 0-99: messages of the message box
};

// A record that held more than six commas; the window that loaded the texts warns about it.
struct RecordProblem {
    std::string section;
    int key = 0;
};

class TextTables {
public:
    // Longest text each program keeps, in UTF-16 code units; longer values are cut.
    static constexpr size_t kKeyboardTextWidth = 259;
    static constexpr size_t kMouseTextWidth = 99;

    TextTables() = default;

    // Reads KbIndexText.ini of a keyboard language folder. A missing file gives empty lists.
    static TextTables loadKeyboard(const std::filesystem::path& languageFolder);
    // Reads language.ini (Chinese) or language_en.ini (English) of the mouse's text folder.
    static TextTables loadMouse(const std::filesystem::path& textFolder, bool english);

    // The entry's text; "" for an absent key or an entry outside the list.
    const std::string& text(TextList list, int entry) const;
    int size(TextList list) const;

    bool fileFound() const { return m_fileFound; }
    const std::filesystem::path& file() const { return m_file; }
    const std::vector<RecordProblem>& problems() const { return m_problems; }

private:
    std::vector<std::string>& listFor(TextList list);
    const std::vector<std::string>* listFor(TextList list) const;

    std::vector<std::string> m_keyFunctions;
    std::vector<std::string> m_uniqueNames;
    std::vector<std::string> m_tipTexts;
    std::vector<std::string> m_tipNames;
    bool m_fileFound = false;
    std::filesystem::path m_file;
    std::vector<RecordProblem> m_problems;
};

} // namespace keys
