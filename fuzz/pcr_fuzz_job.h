// Fuzz helper of the control-file targets: a scratch directory of the process's own (a control
// file may name files beside it) with small dimensions, and one read of a control file's text.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "halvane/base/program.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok_fuzz {

inline void Enter_Pcr_Scratch_Directory()
{
    static bool entered = false;
    if (entered) return;
    char name[] = "/tmp/bremtok_fuzz_pcr_XXXXXX";
    if (!mkdtemp(name)) std::abort();
    std::filesystem::current_path(name);
    // Small dimensions keep the per-job allocation quick.
    std::FILE* dim = std::fopen("bremtok.dim", "w");
    if (!dim) std::abort();
    std::fputs("MaxPOINT = 2000 !\nMaxREFLX = 500 !\nMaxPARAM = 60 !\nMaxOVERL = 100 !\n", dim);
    std::fclose(dim);
    entered = true;
}

// Reads the text as the job driver reads a control file, and checks the counts it leaves.
inline void Read_Pcr_Text(std::string_view text)
{
    namespace engine = bremtok::engine;
    Enter_Pcr_Scratch_Directory();
    engine::Job_Model& job = engine::Job();
    job.Patterns.Data_File_Name(0) = "fuzz";
    job.Patterns.Data_File_Name(1) = "fuzz";
    job.Patterns.Data_File_Ext(1) = "";
    Memory_Unit unit(engine::Pcr_Unit, text);
    try {
        engine::Read_Control_File();
    } catch (const halvane::program::Program_Stop&) {
        // A fatal stop of the program is an answer too, as long as it is reached cleanly.
    }
    const engine::Job_Error& e = job.Error;
    Check(e.N_Error_Lines >= 0 && e.N_Error_Lines <= static_cast<int>(e.Error_Lines.size()),
          "error line count outside its table");
    Check(job.Flags.N_Patterns >= 0 && job.Flags.N_Patterns <= engine::NPATT, "pattern count outside its tables");
    Check(job.Flags.Nph >= 0 && job.Flags.Nph <= engine::NPHT, "phase count outside its tables");
}

}  // namespace bremtok_fuzz
