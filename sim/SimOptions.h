#pragma once

#include "sim/SimBackend.h"
#include "sim/SimKeyboard.h"

#include <map>
#include <string>

namespace sim {

// "key=value,key=value" as given to --simulate=...; a key without value maps to "".
// False (with a message) on an empty key.
bool parseOptionList(const std::string& text, std::map<std::string, std::string>& options,
                     std::string& error);

// The simulated keyboard's options and fault switches from --simulate's keys:
// product=0x2350|0x2130, top=N, base=N, layout=one-node|two-nodes, identity=TEXT,
// silent, garbage, unplug-after=N, deny. The identity defaults to the one given (the
// program folder's own), so a simulated keyboard passes the probe like a genuine one.
bool keyboardOptions(const std::map<std::string, std::string>& options,
                     const std::string& defaultIdentity, SimKeyboard::Options& keyboard,
                     Faults& faults, std::string& error);

} // namespace sim
