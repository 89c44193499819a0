// Settings documents: the indexed document against the line-scanning one it replaced, on the
// files we ship and on 64 KB files, for the three things the programs do with them: read a
// whole file key by key (a profile, a text table, a layout), write a profile section key by
// key, and list the names of sections and keys.
//
// Prints one line per file and task: the time of each document and the ratio old / new.
#include "platform/ini/IniFile.h"
#include "tests/platform/ini/reference/LineScanDocument.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Lookup {
    std::string section;
    std::string key;
};

// Every key of the file, as the readers ask for them, and one missing key in four, as readers
// ask for keys that fall back to their defaults.
std::vector<Lookup> lookupsOf(const ini::IniDocument& document) {
    std::vector<Lookup> lookups;
    for (const std::string& section : document.sectionNames()) {
        int count = 0;
        for (const std::string& key : document.keyNames(section)) {
            lookups.push_back({section, key});
            if (++count % 4 == 0)
                lookups.push_back({section, key + "_missing"});
        }
    }
    return lookups;
}

template <typename Document> size_t readAll(const std::string& text, const std::vector<Lookup>& lookups) {
    const Document document = Document::fromText(text);
    size_t characters = 0;
    for (const Lookup& lookup : lookups)
        characters += document.readString(lookup.section, lookup.key, "", 255).size();
    return characters;
}

// Every key written again under new section names, key by key (a profile save), then once more
// over itself.
template <typename Document>
size_t writeSection(const std::string& text, const std::vector<Lookup>& lookups) {
    Document document = Document::fromText(text);
    for (int pass = 0; pass < 2; ++pass) {
        for (const Lookup& lookup : lookups)
            document.writeString("Saved" + lookup.section, lookup.key, "12345");
    }
    return document.text().size();
}

template <typename Document> size_t listNames(const std::string& text) {
    const Document document = Document::fromText(text);
    size_t names = 0;
    for (const std::string& section : document.sectionNames())
        names += document.keyNames(section).size();
    return names;
}

// Runs a task until it has taken at least a quarter of a second; the time of one run in ms.
template <typename Task> double timeOf(Task task) {
    size_t sink = 0;
    int runs = 0;
    const auto start = Clock::now();
    auto elapsed = Clock::duration::zero();
    do {
        sink += task();
        ++runs;
        elapsed = Clock::now() - start;
    } while (elapsed < std::chrono::milliseconds(250));
    if (sink == 0)
        std::printf("(empty task)\n");
    return std::chrono::duration<double, std::milli>(elapsed).count() / runs;
}

void compare(const std::string& name, const std::string& text) {
    const std::vector<Lookup> lookups = lookupsOf(ini::IniDocument::fromText(text));
    struct Task {
        const char* what;
        double before;
        double after;
    };
    using Old = ini::reference::LineScanDocument;
    using New = ini::IniDocument;
    const Task tasks[] = {
        {"read every key", timeOf([&] { return readAll<Old>(text, lookups); }),
         timeOf([&] { return readAll<New>(text, lookups); })},
        {"write all keys", timeOf([&] { return writeSection<Old>(text, lookups); }),
         timeOf([&] { return writeSection<New>(text, lookups); })},
        {"list names", timeOf([&] { return listNames<Old>(text); }),
         timeOf([&] { return listNames<New>(text); })},
    };
    for (const Task& task : tasks)
        std::printf("%-34s %6zu bytes %5zu keys  %-16s line scan %9.3f ms  indexed %7.3f ms  ratio %7.1f\n",
                    name.c_str(), text.size(), lookups.size(), task.what, task.before, task.after,
                    task.before / task.after);
}

// A file grown to about 64 KB by repeating the sections of a shipped one under new names.
std::string grownTo64K(const std::string& shipped) {
    const ini::IniDocument document = ini::IniDocument::fromText(shipped);
    std::string text;
    for (int copy = 0; text.size() < 64 * 1024; ++copy) {
        for (const std::string& section : document.sectionNames()) {
            text += "[" + section + "_" + std::to_string(copy) + "]\n";
            for (const std::string& key : document.keyNames(section))
                text += key + "=" + document.readString(section, key, "", 255) + "\n";
            text += "\n";
        }
    }
    return text;
}

std::string uniqueKeys64K() {
    std::string text = "[Keys]\n";
    for (int key = 0; text.size() < 64 * 1024; ++key)
        text += "Key" + std::to_string(key) + "=" + std::to_string(key * 7) + "\n";
    return text;
}

} // namespace

int main() {
    const std::string source = TC_SOURCE_DIR;
    const std::string keyboardConfig = readWhole(source + "/assets/keyboard/config/config.ini");
    const std::string layout = readWhole(source + "/assets/keyboard/lang/1_INI_EN/KB.ini");
    const std::string texts = readWhole(source + "/assets/keyboard/lang/1_INI_EN/KbIndexText.ini");
    const std::string mouseConfig = readWhole(source + "/assets/mouse/config.ini");
    compare("keyboard config.ini", keyboardConfig);
    compare("keyboard layout KB.ini", layout);
    compare("keyboard texts KbIndexText.ini", texts);
    compare("mouse config.ini", mouseConfig);
    compare("keyboard config.ini grown", grownTo64K(keyboardConfig));
    compare("keyboard layout grown", grownTo64K(layout));
    compare("one section of unique keys", uniqueKeys64K());
    return 0;
}
