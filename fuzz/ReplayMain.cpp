// Runs a fuzz target over saved inputs, without libFuzzer: every file named
// on the command line, and every file in every folder named there. This is
// how the test suite replays the corpora in the ordinary builds. A folder
// without inputs fails the replay: a test that replays nothing tests
// nothing. So does an input after which the replay has held more memory
// than any input justifies: libFuzzer stops at a resident size too, and an
// input of a few bytes whose header claims gigabytes is a finding.

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

// The targets' pixel budgets keep an execution to a few megabytes; under
// AddressSanitizer the replay holds its quarantine and shadow besides.
constexpr long kPeakResidentKiB = 512L << 10;

long PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::vector<fs::path> InputsOf(const fs::path& argument)
{
    std::vector<fs::path> inputs;
    if (fs::is_directory(argument)) {
        // Hidden files (a folder's .keep) are no inputs.
        for (const fs::directory_entry& entry : fs::directory_iterator(argument))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') inputs.push_back(entry.path());
        std::sort(inputs.begin(), inputs.end());
    } else {
        inputs.push_back(argument);
    }
    return inputs;
}

bool Replay(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s INPUT_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        if (!fs::exists(argv[i])) {
            std::fprintf(stderr, "%s: no such input\n", argv[i]);
            return 1;
        }
        const std::vector<fs::path> inputs = InputsOf(argv[i]);
        if (inputs.empty()) {
            std::fprintf(stderr, "%s: no inputs in this folder\n", argv[i]);
            return 1;
        }
        for (const fs::path& input : inputs) {
            if (!Replay(input)) {
                std::fprintf(stderr, "%s: cannot be read\n", input.c_str());
                return 1;
            }
            if (PeakResidentKiB() > kPeakResidentKiB) {
                std::fprintf(stderr, "%s: the replay held %ld MB, more than %ld MB\n", input.c_str(),
                             PeakResidentKiB() >> 10, kPeakResidentKiB >> 10);
                return 1;
            }
            ++replayed;
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    return 0;
}
