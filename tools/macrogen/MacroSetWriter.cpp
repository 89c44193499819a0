/*
 * Turns macro definitions into the keyboard's or mouse's fixed-size records for one layout and
 * writes them as group files plus a group list, reading every file back to check it. stepCode
 * resolves each step's code: letters through the layout, pauses to zero, positions and moves
 * unchanged. writeFolder checks each group's size and names, builds its records with the given
 * builder, writes the file through writeGroupFile, and writes the list of group names only at the
 * end. writeConstantMacros writes a single group file the same way but reads it back under several
 * layouts. Any failure stops at once and leaves a message in error.
 */
#include "tools/macrogen/MacroSetWriter.h"

#include "common/macros/GroupFileInfo.h"
#include "common/macros/GroupListFile.h"
#include "common/macros/KbGroupFormat.h"
#include "common/macros/MacroFolder.h"
#include "common/macros/MacroName.h"
#include "common/macros/MouseGroupFormat.h"

#include <algorithm>
#include <array>

namespace macrogen {
namespace {

namespace fs = std::filesystem;

// The key that types a letter in this layout; the key of the US position when the layout's
// table has none for it.
uint8_t letterKey(uint8_t letter, const keys::MacVkAndText& keys) {
    // VkToUsage gives 0 when the layout has no key for the letter. The fallback for 'C' is 67 - 65
    // + 4 = 6; it only makes sense for 'A' to 'Z'.
    const uint8_t code = keys.VkToUsage(letter);
    return code != 0 ? code : static_cast<uint8_t>(letter - 'A' + 4);
}

uint8_t stepCode(const Step& step, const keys::MacVkAndText& keys) {
    switch (step.source) {
    case KeySource::Letter:
        return letterKey(step.value, keys);
    case KeySource::Pause:
        // A Pause step names no key, so its code is 0. Position and Move fall through to the value
        // as given: a device key code or, for a move, its distance.
        return 0;
    case KeySource::Position:
    case KeySource::Move:
        break;
    }
    return step.value;
}

// Format supplies Record, writeGroup and readGroup. The file always holds twelve records, however
// many of them are macros.
template <class Format>
bool writeGroupFile(const fs::path& file, const std::array<typename Format::Record, 12>& records,
                    int count, const keys::MacVkAndText& keys, std::string& error) {
    ini::IniDocument document;
    macros::GroupFileInfo info;
    // The count tells the format how many of the twelve records are macros.
    info.macroCount = count;
    Format::writeGroup(document, records, info, keys);
    if (const ini::WriteResult saved = document.save(file); !saved.ok) {
        error = "cannot write " + file.string() + ": " + saved.error;
        return false;
    }
    // Reading into a fresh array and comparing the count and all twelve records catches a format
    // or layout mismatch, including in the unused records.
    std::array<typename Format::Record, 12> back{};
    const macros::GroupFileInfo read = Format::readGroup(ini::IniDocument::load(file), back, keys);
    if (read.macroCount != count || back != records) {
        error = file.string() + " does not read back as written";
        return false;
    }
    return true;
}

// Build turns one MacroDefinition into a Format::Record for the layout; the callers pass
// keyboardMacro or mouseMacro.
template <class Format, class Build>
bool writeFolder(const fs::path& folder, const std::vector<GroupSpec>& groups,
                 const keys::MacVkAndText& keys, Build build, std::string& error) {
    std::error_code failed;
    // Creation errors land in failed and are not checked here; a folder that could not be made
    // shows up as the first save error.
    fs::create_directories(folder, failed);
    std::vector<std::string> names;
    for (const GroupSpec& group : groups) {
        std::array<typename Format::Record, 12> records{};
        const int count = static_cast<int>(group.macros.size());
        // Checked before any record is built, since records has only twelve entries.
        if (count > Format::kMaxMacros) {
            error = "group " + group.name + " holds more than 12 macros";
            return false;
        }
        // Every name must be one the programs accept as the user's own: a name they would
        // refuse, cut or take for another could never be renamed back.
        if (const std::string problem = macros::nameProblem(group.name, Format::kMaxGroupNameChars);
            !problem.empty()) {
            error = "group name " + group.name + ": " + problem;
            return false;
        }
        // Macro names must be unique within one group; the same name in two groups is accepted.
        std::vector<std::string> macroNames;
        for (const MacroDefinition& macro : group.macros) {
            const std::string problem = macros::nameProblem(macro.name, Format::kMaxMacroNameChars);
            if (!problem.empty() ||
                std::find(macroNames.begin(), macroNames.end(), macro.name) != macroNames.end()) {
                error = "macro name " + macro.name + " in " + group.name + ": " +
                        (problem.empty() ? std::string("used twice") : problem);
                return false;
            }
            macroNames.push_back(macro.name);
        }
        // Records are built only after every name has passed, so no file is written for a group
        // with a bad name.
        for (int i = 0; i < count; ++i)
            records[static_cast<size_t>(i)] = build(group.macros[static_cast<size_t>(i)], keys);
        // groupFile gives an empty path when the group name cannot become a file name.
        const fs::path file = macros::MacroFolder::groupFile(folder, group.name);
        if (file.empty()) {
            error = "the group name " + group.name + " cannot be a file name";
            return false;
        }
        if (!writeGroupFile<Format>(file, records, count, keys, error))
            return false;
        // names keeps the written groups in order, and it becomes the group list.
        names.push_back(group.name);
    }
    // The list is written last, so a failure in any group leaves the folder with no group list
    // file.
    ini::IniDocument list;
    macros::GroupListFile::write(list, names, Format::kWritesAllListKeys);
    const fs::path listFile = folder / macros::GroupListFile::kFileName;
    if (const ini::WriteResult saved = list.save(listFile); !saved.ok) {
        error = "cannot write " + listFile.string() + ": " + saved.error;
        return false;
    }
    // The list read back must equal names in the same order, so a name cut at kMaxGroupNameChars
    // would differ here.
    if (macros::GroupListFile::read(ini::IniDocument::load(listFile), Format::kMaxGroupNameChars) !=
        names) {
        error = listFile.string() + " does not read back as written";
        return false;
    }
    return true;
}

} // namespace

macros::KbMacro MacroSetWriter::keyboardMacro(const MacroDefinition& definition,
                                              const keys::MacVkAndText& keys) {
    // Starts from a cleared record and appends one event per step, so eventCount ends equal to the
    // number of steps.
    macros::KbMacro macro = macros::KbMacro::cleared();
    macro.setNameText(definition.name);
    macro.mode = definition.mode;
    macro.repeatCount = definition.repeatCount;
    for (const Step& step : definition.steps) {
        const size_t k = macro.eventCount++;
        macro.kind[k] = stepCode(step, keys);
        macro.type[k] = step.type;
        macro.pause[k] = step.pauseMs;
    }
    return macro;
}

macros::MouseMacro MacroSetWriter::mouseMacro(const MacroDefinition& definition,
                                              const keys::MacVkAndText& keys) {
    // Works like keyboardMacro, except that the mouse record keeps the event codes in code instead
    // of kind.
    macros::MouseMacro macro = macros::MouseMacro::cleared();
    macro.setNameText(definition.name);
    macro.mode = definition.mode;
    macro.repeatCount = definition.repeatCount;
    for (const Step& step : definition.steps) {
        const size_t k = macro.eventCount++;
        macro.code[k] = stepCode(step, keys);
        macro.type[k] = step.type;
        macro.pause[k] = step.pauseMs;
    }
    return macro;
}

bool MacroSetWriter::writeKeyboardFolder(const fs::path& folder,
                                         const std::vector<GroupSpec>& groups,
                                         const keys::MacVkAndText& keys, std::string& error) {
    return writeFolder<macros::KbGroupFormat>(folder, groups, keys, keyboardMacro, error);
}

bool MacroSetWriter::writeMouseFolder(const fs::path& folder, const std::vector<GroupSpec>& groups,
                                      const keys::MacVkAndText& keys, std::string& error) {
    return writeFolder<macros::MouseGroupFormat>(folder, groups, keys, mouseMacro, error);
}

bool MacroSetWriter::writeConstantMacros(const fs::path& file, const std::vector<MacroDefinition>& specs,
                                         const std::vector<const keys::MacVkAndText*>& layouts,
                                         std::string& error) {
    // At least one layout is needed to resolve letters, and the file has room for twelve macros.
    if (layouts.empty() || specs.size() > 12) {
        error = "constant macros: no layout, or more than 12 macros";
        return false;
    }
    std::array<macros::MouseMacro, 12> records{};
    for (size_t i = 0; i < specs.size(); ++i)
        records[i] = mouseMacro(specs[i], *layouts.front());
    const int count = static_cast<int>(specs.size());
    if (!writeGroupFile<macros::MouseGroupFormat>(file, records, count, *layouts.front(), error))
        return false;
    // The count from readGroup is not compared here, since writeGroupFile already checked it under
    // the first layout; only the twelve records are compared for each layout.
    for (const keys::MacVkAndText* layout : layouts) {
        std::array<macros::MouseMacro, 12> back{};
        macros::MouseGroupFormat::readGroup(ini::IniDocument::load(file), back, *layout);
        if (back != records) {
            error = file.string() + " reads differently with layout " +
                    std::to_string(layout->layoutIndex());
            return false;
        }
    }
    return true;
}

} // namespace macrogen
