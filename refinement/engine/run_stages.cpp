// The stages of a job that are still to come, in their smallest form: the reader does only its
// header and the sizing and reset of the job model; the set-up, the cycles, the searches and
// the final output do nothing; the variance corrections only warn; the sequential mode refuses to run.
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "refinement/engine/dimensions.h"
#include "refinement/engine/final_output.h"
#include "refinement/engine/job_arrays.h"
#include "refinement/engine/job_reset.h"
#include "refinement/engine/messages.h"
#include "refinement/engine/read_control_file.h"
#include "refinement/engine/refinement_cycles.h"
#include "refinement/engine/searches.h"
#include "refinement/engine/sequential_mode.h"
#include "refinement/engine/setup_run.h"
#include "refinement/engine/variance_corrections.h"

namespace bremtok::engine {

namespace io = halvane::io;

void Read_Control_File(std::optional<Integer>)
{
    Job_Model& m = Job();
    Job_Flags& f = m.Flags;
    f.N_Patterns = 1;
    f.Pattern_Flag.fill(1);
    f.W_PAT(1) = 1.0f;
    f.Start_Chi2 = 1.0e8f;
    f.Opt = f.Aut = false;
    f.Single_Pattern_Layout = true;
    m.Error.Line_Number = 1;
    m.Error.Read_Error_Code = 0;
    m.Error.N_Error_Lines = 0;

    std::string title;
    if (io::Read_Record(1, title) != 0) {
        m.Error.Read_Error_Code = -2;
        m.Error.N_Error_Lines = 1;
        m.Error.Error_Lines(1) = "  Error reading the *.PCR at the first line";
        return;
    }
    f.Title = title;

    Deallocate_Job_Arrays();
    Read_Dim_File();
    Allocate_Job_Arrays();
    Init_Job();
}

void Setup_Run() {}

void Read_Variance_Corrections(Integer, Integer)
{
    Write_Message(" => WARNING: variance corrections (Iwg=3) are not available in this version of the program!");
    Write_Message(" => WARNING: corrected variances are not used!");
}

void Refinement_Cycles(Integer&, Integer) {}

void Final_Output(Integer) {}

void Simulated_Annealing(Integer, Integer) {}

void Montecarlo_Search(Integer) {}

void Sequential_Mode(std::string_view)
{
    Error_Stop(" The sequential mode (cyc, seq) is not available in this version of the program.", true);
}

}  // namespace bremtok::engine
