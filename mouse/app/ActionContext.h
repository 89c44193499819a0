#pragma once

#include "mouse/app/ButtonTable.h"
#include "mouse/app/ConstantMacros.h"
#include "mouse/app/MacroSource.h"
#include "mouse/app/PressFlags.h"
#include "mouse/app/ProductInfo.h"
#include "mouse/app/ProfileStore.h"
#include "mouse/app/ProgramLauncher.h"
#include "mouse/device/MouseCommands.h"
#include "platform/input/InputSynthesizer.h"
#include "platform/os/Clock.h"

#include <functional>

namespace mouse {

// Everything the action thread works with; owned by the mouse session. synthesizer and
// launcher may be null (no desktop): those functions then do nothing.
struct ActionContext {
    PressFlags& flags;
    const ProductInfo& product;
    ProfileStore& store;
    ButtonTable& buttons;
    const ConstantMacros& constantMacros;
    const MacroSource* macroSource;
    MouseCommands& commands;
    input::InputSynthesizer* synthesizer;
    ProgramLauncher* launcher;
    platform::Clock& clock;
    std::function<void()> changed; // the window repaints
};

} // namespace mouse
