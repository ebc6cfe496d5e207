// Fuzz helper of the engine's file readers: one job model for the process, the input as a file, stops caught.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok_fuzz {

// The job model is made and reset once (its fixed part is large); every input starts from the
// readers' own state cleared, with messages and listings going nowhere.
inline bremtok::engine::Job_Model& Reader_Job(int patterns, int max_point)
{
    using namespace bremtok::engine;
    namespace io = halvane::io;
    static Job_Model& m = [&]() -> Job_Model& {
        Job_Model& j = New_Job_Model();
        j.Dimensions.MaxPOINT = max_point;
        j.Dimensions.MaxREFLX = 1;
        j.Dimensions.MaxPARAM = 1;
        j.Dimensions.MaxOVERL = 1;
        j.Flags.N_Patterns = patterns;
        Allocate_Job_Arrays();
        const io::Open_Options sink{io::Open_Status::Old, io::Open_Action::Write};
        (void)io::Open_Unit(7, "/dev/null", sink);
        (void)io::Open_Unit(8, "/dev/null", sink);
        (void)io::Open_Unit(34, "/dev/null", sink);
        Init_Job();
        j.Flags.Message_Unit = 34;
        return j;
    }();
    for (int u : {2, 4, 12, 13, 99}) io::Close_Unit(u);
    m.Error.Error_Flag = false;
    m.Error.Error_Text = "";
    m.Setup_Work.Data_File_Open = false;
    m.Resolution.Irf_Open = false;
    return m;
}

// Runs the reads; a stop of the run is an expected outcome for bad input.
inline void Run(const std::function<void()>& body)
{
    try {
        body();
    } catch (const halvane::program::Program_Stop&) {
    }
}

}  // namespace bremtok_fuzz
