/*
 * Names tessel's option parser and declares its help and version texts.
 */
#pragma once

#include "sim/ProgramOptions.h"

#include <string>

namespace tessel {

using TesselOptions = sim::ProgramOptions;

std::string usageText();
std::string versionText();

} // namespace tessel
