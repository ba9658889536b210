// Runs a fuzz target's entry point once over every file of the folders (or
// files) given on the command line, without libFuzzer: the sanitizer build
// replays the seed corpora with the compiler it builds everything else with.
// A target that the fuzzing build leaves out runs longer on random inputs:
// -runs=N inputs after the files, each at most -max_len=L bytes long (128),
// from -seed=S (1). They are random bytes, or what the target's
// KestravaFuzzerRandomInput makes from a seed the driver draws where it
// defines one: a target whose bytes mostly mean nothing makes inputs that
// do. Each is written to the file random-input in the working folder before
// it runs, so that the input a failure stopped on can be replayed.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
// Writes at most maxSize bytes of an input from the seed to data and returns
// how many.
extern "C" __attribute__((weak)) size_t KestravaFuzzerRandomInput(uint8_t* data, size_t maxSize, unsigned int seed);

namespace {

// The files to replay, in name order so that a failure repeats.
bool CollectInputs(const char* argument, std::vector<std::filesystem::path>& inputs)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path path(argument);
    if (fs::is_regular_file(path, error)) {
        inputs.push_back(path);
        return true;
    }
    if (!fs::is_directory(path, error)) {
        std::fprintf(stderr, "%s: no such file or folder\n", argument);
        return false;
    }
    std::vector<fs::path> found;
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error))
            found.push_back(it->path());
    if (error) {
        std::fprintf(stderr, "%s: %s\n", argument, error.message().c_str());
        return false;
    }
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
    return true;
}

// The value of an option "-name=value" given as the argument; false when the
// argument is something else. A value that is no whole number ends the run.
bool ReadOption(const char* argument, const char* name, unsigned long* value)
{
    const std::string prefix = std::string("-") + name + "=";
    if (std::string(argument).rfind(prefix, 0) != 0)
        return false;
    const char* digits = argument + prefix.size();
    char* end = nullptr;
    *value = std::strtoul(digits, &end, 10);
    if (*digits < '0' || *digits > '9' || *end != '\0') {
        std::fprintf(stderr, "%s: the value is not a whole number\n", argument);
        std::exit(1);
    }
    return true;
}

// Runs the target on the input after writing it where a failure leaves it.
void RunRandomInput(const std::vector<uint8_t>& bytes)
{
    std::ofstream("random-input", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> inputs;
    unsigned long runs = 0, maxLength = 128, seed = 1;
    for (int i = 1; i < argc; ++i)
        if (!ReadOption(argv[i], "runs", &runs) && !ReadOption(argv[i], "max_len", &maxLength)
            && !ReadOption(argv[i], "seed", &seed) && !CollectInputs(argv[i], inputs))
            return 1;
    if (inputs.empty() && runs == 0) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    for (const auto& input : inputs) {
        std::ifstream file(input, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!file.good() && !file.eof()) {
            std::fprintf(stderr, "%s: cannot be read\n", input.c_str());
            return 1;
        }
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    for (unsigned long run = 0; run < runs; ++run) {
        std::vector<uint8_t> bytes(random() % (maxLength + 1));
        if (KestravaFuzzerRandomInput)
            bytes.resize(KestravaFuzzerRandomInput(bytes.data(), bytes.size(), random()));
        else
            for (uint8_t& b : bytes)
                b = static_cast<uint8_t>(random());
        RunRandomInput(bytes);
    }
    std::printf("replayed %zu inputs and ran %lu random ones\n", inputs.size(), runs);
    return 0;
}
