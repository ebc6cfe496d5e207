// Fuzz target: the dimension file bremtok.dim read from outside text. Input: the file. Whatever
// it holds, the four dimensions come out with a value and nothing is refused by a crash.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "fuzz/fuzz_input.h"
#include "refinement/engine/job/dimensions.h"
#include "refinement/engine/job/job_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool entered = false;
    if (!entered) {
        char name[] = "/tmp/bremtok_fuzz_dim_XXXXXX";
        if (!mkdtemp(name)) std::abort();
        std::filesystem::current_path(name);
        entered = true;
    }
    std::FILE* f = std::fopen("bremtok.dim", "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    bremtok::engine::Read_Dim_File();
    return 0;
}
