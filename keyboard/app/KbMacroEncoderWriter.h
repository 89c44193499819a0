#pragma once

#include "common/macros/MacroLibrary.h"
#include "keyboard/app/KbMacroAreaWriter.h"

namespace kb {

// The macro area writer of the program: the slots' macros are read from their group files
// and encoded into the keyboard's macro area.
class KbMacroEncoderWriter final : public KbMacroAreaWriter {
public:
    explicit KbMacroEncoderWriter(const macros::KbMacroLibrary& library) : m_library(library) {}

    KbMacroAreaOutcome write(const KbMacroAreaJob& job, const KbWriteChunk& writeChunk,
                             const KbRaiseWarning& raiseWarning) override;

private:
    const macros::KbMacroLibrary& m_library;
};

} // namespace kb
