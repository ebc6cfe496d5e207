// Replays saved inputs through a fuzz target without libFuzzer: each argument is a folder
// whose files are fed to LLVMFuzzerTestOneInput one by one, in name order, or a single file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    // "--need DIR": a folder that must hold at least one input (the seed corpus);
    // a plain DIR may be missing or empty (no input has failed there yet).
    // Every input is listed before the first runs: a target may change the working directory.
    std::vector<fs::path> files;
    for (int a = 1; a < argc; ++a) {
        const bool needed = std::string(argv[a]) == "--need";
        if (needed && ++a >= argc) break;
        const fs::path dir = fs::absolute(argv[a]);
        std::vector<fs::path> here;
        std::error_code ec;
        if (fs::is_directory(dir, ec)) {
            for (const auto& e : fs::directory_iterator(dir))
                if (e.is_regular_file()) here.push_back(e.path());
        } else if (fs::is_regular_file(dir, ec)) {
            here.push_back(dir);
        }
        if (needed && here.empty()) {
            std::fprintf(stderr, "no inputs in %s\n", dir.c_str());
            return 1;
        }
        std::sort(here.begin(), here.end());
        files.insert(files.end(), here.begin(), here.end());
    }
    int replayed = 0;
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", f.c_str());
            return 1;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A copy of just the right size, so that a read past the input shows under ASan.
        std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        std::printf("%s\n", f.c_str());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(data.empty() ? nullptr : data.data(), data.size());
        ++replayed;
    }
    std::printf("replayed %d inputs\n", replayed);
    return 0;
}
