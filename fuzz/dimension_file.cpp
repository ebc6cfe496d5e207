// Fuzz target: the dimension file bremtok.dim read from outside text. Input: the file. Whatever
// it holds, the four dimensions come out with a value or the run stops (a value that does not
// hold is refused), and nothing is refused by a crash.
//
// Damage table: brk2k's dimension file (bremtok.dim)
//   run: brk2k cl
//   fixture: pcr_dim
//   damage: bremtok.dim
//   outputs: cl.prf
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "fuzz/engine_fuzz_job.h"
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
    bremtok::engine::Job_Dimensions& d = bremtok::engine::Job().Dimensions;
    d = {};
    bool stopped = true;
    bremtok_fuzz::Run([&] {
        bremtok::engine::Read_Dim_File();
        stopped = false;
    });
    bremtok_fuzz::Check(stopped || (d.MaxPOINT > 0 && d.MaxREFLX > 0 && d.MaxPARAM > 0 && d.MaxOVERL > 0),
                        "a dimension read that is no size");
    return 0;
}
