// Fuzz entry of the Laue block of the control file: the input is the block, read for pattern 1
// and, when that reads, for pattern 2 (a second Laue pattern of the job). The reflection files
// it names are looked up in a scratch directory holding "a.int".
//
// Damage table: the Laue block of brk2k's control file (Uni 10)
//   run: brk2k laue
//   fixture: pcr_laue
//   damage: laue.pcr
//   outputs: laue.prf
//   texts: 1-8 11-42
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz/engine_fuzz_job.h"
#include "fuzz/fuzz_input.h"
#include "halvane/base/findfmt.h"
#include "refinement/engine/control_file/laue_files.h"
#include "refinement/engine/control_file/pcr_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    static const bool entered = [] {
        char name[] = "/tmp/bremtok_fuzz_laue_XXXXXX";
        if (!mkdtemp(name)) std::abort();
        std::filesystem::current_path(name);
        std::ofstream("a.int") << "1 0 0 100.0 1.0\n";
        return true;
    }();
    (void)entered;
    Job_Model& m = bremtok_fuzz::Reader_Job(2, 16);
    m.Error.Read_Error_Code = 0;
    m.Error.N_Error_Lines = 0;
    m.Patterns.Laue_File.deallocate();
    halvane::strings::Reset_FindFMT(0);
    bremtok_fuzz::Memory_Unit unit(Pcr_Unit, bremtok_fuzz::As_Text(data, size));
    bremtok_fuzz::Run([&] {
        for (int p = 1; p <= 2 && !Pcr_Failed(); ++p) {
            Read_Laue_Files(p);
            if (Pcr_Failed()) break;
            bremtok_fuzz::Check(m.Patterns.Laue_File.allocated() &&
                                    m.Patterns.Laue_Sets(p) <= m.Patterns.Laue_File.extent(1),
                                "Laue sets beyond the table of file names");
        }
    });
    return 0;
}
