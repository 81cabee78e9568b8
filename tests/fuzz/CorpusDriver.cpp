// Without libFuzzer: feeds every file named on the command line (directories are
// walked) to the target once, so the seed corpora run as a regression test.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// The symbol is weak, so its address is null when the target defines no such hook; main tests for
// that before calling.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

int main(int argc, char** argv)
{
    // The hook gets pointers to both arguments and may change them before the loop below reads
    // them.
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i)
    {
        const fs::path arg = argv[i];
        if (fs::is_directory(arg))
        {
            for (const auto& e : fs::recursive_directory_iterator(arg))
                if (e.is_regular_file()) files.push_back(e.path());
        }
        else if (fs::is_regular_file(arg))
            files.push_back(arg);
        else
        {
            std::fprintf(stderr, "corpus: %s is neither a file nor a directory\n", argv[i]);
            return 2;
        }
    }
    for (const fs::path& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        // A default-constructed iterator marks the end of the stream. A file that cannot be opened
        // gives an empty vector, and the target runs with size 0.
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("corpus: %zu input(s) ran\n", files.size());
    // A run without inputs fails, so an empty corpus directory cannot pass as a successful test.
    return files.empty() ? 1 : 0;
}
