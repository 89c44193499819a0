#pragma once

#include <filesystem>
#include <random>

namespace e2e {

// Fills a copy of the keyboard's program folder (English language folder) with a random
// profile and random macro groups: random key maps with up to seven macro keys, lighting,
// scroll values, the Fn row, macro slot bindings, and group files written byte by byte with
// key events, pauses of every length class, pointer corrections and lighting programs.
void writeRandomKeyboardFolder(std::mt19937& random, const std::filesystem::path& programFolder);

// The English language folder of a keyboard program folder.
std::filesystem::path englishFolder(const std::filesystem::path& programFolder);

} // namespace e2e
