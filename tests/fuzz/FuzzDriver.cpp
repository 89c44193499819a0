// Runs a fuzz target without libFuzzer, so every build (and the sanitizer build) exercises the
// readers as a regression test: each seed file is fed to the target as it is, then a fixed
// number of mutations of it. The mutations come from a fixed seed, so a failing input is found
// again on the next run; the driver prints the file and mutation number before each mutation
// run only when asked (--verbose), to keep test logs short.
//
// Usage: FUZZ_TARGET [--mutations N] [--verbose] (seed file | seed folder)...

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

constexpr size_t kLargestInput = 1 << 16;

// SplitMix64: tiny and the same on every standard library, unlike std::uniform_int_distribution.
class Random {
  public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    uint64_t next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    size_t below(size_t limit) { return limit == 0 ? 0 : static_cast<size_t>(next() % limit); }

  private:
    uint64_t m_state;
};

// Pieces that often mean something to a text reader: line ends, brackets, separators, byte
// order marks, a NUL, multi-byte and broken UTF-8.
constexpr std::string_view kTokens[] = {
    "\n",
    "\r\n",
    "\r",
    "[",
    "]",
    "=",
    ";",
    ",",
    "\"",
    " ",
    "\t",
    std::string_view("\0", 1),
    "\xFF\xFE",
    "\xFE\xFF",
    "\xEF\xBB\xBF",
    "\xF0\x9D\x84\x9E",
    "\xED\xA0\x80",
    "\xC3",
    "-",
    "2147483648",
    "99999999999999999999",
};

void mutateOnce(Bytes& data, const std::vector<Bytes>& seeds, Random& random) {
    const size_t position = random.below(data.size() + 1);
    switch (random.below(7)) {
    case 0: // flip one bit
        if (!data.empty())
            data[random.below(data.size())] ^= static_cast<uint8_t>(1u << random.below(8));
        break;
    case 1: // any byte
        data.insert(data.begin() + static_cast<std::ptrdiff_t>(position),
                    static_cast<uint8_t>(random.next()));
        break;
    case 2: { // a meaningful token
        const std::string_view token = kTokens[random.below(std::size(kTokens))];
        data.insert(data.begin() + static_cast<std::ptrdiff_t>(position), token.begin(),
                    token.end());
        break;
    }
    case 3: { // drop a range
        const size_t length =
            std::min(random.below(16) + 1, data.size() - std::min(position, data.size()));
        data.erase(data.begin() + static_cast<std::ptrdiff_t>(position),
                   data.begin() + static_cast<std::ptrdiff_t>(position + length));
        break;
    }
    case 4: { // repeat a range
        if (data.empty())
            break;
        const size_t start = random.below(data.size());
        const size_t length = std::min(random.below(64) + 1, data.size() - start);
        const Bytes piece(data.begin() + static_cast<std::ptrdiff_t>(start),
                          data.begin() + static_cast<std::ptrdiff_t>(start + length));
        data.insert(data.begin() + static_cast<std::ptrdiff_t>(random.below(data.size() + 1)),
                    piece.begin(), piece.end());
        break;
    }
    case 5: { // a piece of another seed
        const Bytes& other = seeds[random.below(seeds.size())];
        if (other.empty())
            break;
        const size_t start = random.below(other.size());
        const size_t length = std::min(random.below(128) + 1, other.size() - start);
        data.insert(data.begin() + static_cast<std::ptrdiff_t>(position),
                    other.begin() + static_cast<std::ptrdiff_t>(start),
                    other.begin() + static_cast<std::ptrdiff_t>(start + length));
        break;
    }
    default: // cut the end off
        data.resize(position);
        break;
    }
    if (data.size() > kLargestInput)
        data.resize(kLargestInput);
}

void run(const Bytes& data) {
    // A copy of exactly the input's size, so that a read past its end is a heap overflow the
    // address sanitizer reports.
    Bytes exact(data);
    LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
}

std::vector<fs::path> seedFiles(const std::vector<fs::path>& arguments) {
    std::vector<fs::path> files;
    for (const fs::path& argument : arguments) {
        if (!fs::is_directory(argument)) {
            files.push_back(argument);
            continue;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(argument)) {
            if (entry.is_regular_file())
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

Bytes readFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(stream), {});
}

} // namespace

int main(int argc, char** argv) {
    size_t mutations = 300;
    bool verbose = false;
    std::vector<fs::path> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--mutations" && i + 1 < argc)
            mutations = std::strtoul(argv[++i], nullptr, 10);
        else if (argument == "--verbose")
            verbose = true;
        else
            arguments.emplace_back(argument);
    }
    const std::vector<fs::path> files = seedFiles(arguments);
    if (files.empty()) {
        std::fprintf(stderr,
                     "no seed files given (usage: %s [--mutations N] [--verbose] seed...)\n",
                     argv[0]);
        return 1;
    }
    std::vector<Bytes> seeds;
    for (const fs::path& file : files)
        seeds.push_back(readFile(file));

    size_t runs = 0;
    for (size_t index = 0; index < seeds.size(); ++index) {
        run(seeds[index]);
        ++runs;
        Random random(0x5EED0000ULL + index);
        for (size_t mutation = 0; mutation < mutations; ++mutation) {
            if (verbose)
                std::fprintf(stderr, "%s, mutation %zu\n", files[index].c_str(), mutation);
            Bytes data = seeds[index];
            const size_t steps = 1 + random.below(4);
            for (size_t step = 0; step < steps; ++step)
                mutateOnce(data, seeds, random);
            run(data);
            ++runs;
        }
    }
    std::printf("%zu inputs from %zu seed files ran without a fault\n", runs, files.size());
    return 0;
}
