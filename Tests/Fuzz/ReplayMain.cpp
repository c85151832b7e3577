// Runs a fuzz harness over every file of the corpus folders given on the command line, so the
// harnesses build and run under g++ as ordinary tests.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

int main(int argc, char** argv)
{
    std::size_t Inputs = 0;
    for (int Index = 1; Index < argc; ++Index)
    {
        std::vector<std::filesystem::path> Files;
        for (const auto& Entry : std::filesystem::recursive_directory_iterator(argv[Index]))
        {
            if (Entry.is_regular_file())
            {
                Files.push_back(Entry.path());
            }
        }
        std::sort(Files.begin(), Files.end());
        for (const auto& File : Files)
        {
            std::ifstream In(File, std::ios::binary);
            std::vector<char> Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
            ++Inputs;
        }
    }
    std::printf("replayed %zu inputs\n", Inputs);
    return Inputs > 0 ? 0 : 1;
}
