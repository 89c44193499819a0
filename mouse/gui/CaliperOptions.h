/*
 * Declares the help and version texts; the program's options are sim::ProgramOptions.
 */
#pragma once

#include "sim/ProgramOptions.h"

#include <string>

namespace caliper {

using CaliperOptions = sim::ProgramOptions;

std::string usageText();
std::string versionText();

} // namespace caliper
