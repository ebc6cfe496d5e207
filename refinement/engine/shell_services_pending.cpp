// Placeholders of the shell services the control-file reader calls (job arrays, dimension
// file, job reset, console prompt), in their smallest form until the shell's own come: only
// the arrays the reader fills are allocated, and the reset leaves the model as it is.
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "refinement/engine/dimensions.h"
#include "refinement/engine/job_arrays.h"
#include "refinement/engine/job_reset.h"
#include "refinement/engine/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

void Deallocate_Job_Arrays()
{
    Refined_Parameters& r = Job().Refined;
    r.NAMPAR.deallocate();
    r.ILI.deallocate();
    r.NUMPAR.deallocate();
    r.JPOUT.deallocate();
    r.VLIM1.deallocate();
    r.VLIM2.deallocate();
    r.VX.deallocate();
    r.DVX.deallocate();
    Job().Patterns.WGHT.deallocate();
}

void Read_Dim_File() {}

void Allocate_Job_Arrays()
{
    Job_Model& m = Job();
    const Integer p = m.Dimensions.MaxPARAM;
    Refined_Parameters& r = m.Refined;
    r.NAMPAR.allocate(p);
    r.ILI.allocate(p);
    r.NUMPAR.allocate(p);
    r.JPOUT.allocate(p);
    r.VLIM1.allocate(p);
    r.VLIM2.allocate(p);
    r.VX.allocate(p);
    r.DVX.allocate(p);
    m.Patterns.WGHT.allocate(m.Flags.N_Patterns);
}

void Allocate_SimAnneal_Arrays() {}

void Init_Job() {}

void Write_Prompt(std::string_view t)
{
    io::Write_Text(io::Console_Out, t);
    io::Flush_Unit(io::Console_Out);
}

void Read_Keyboard_Line(std::string& t)
{
    const std::size_t length = t.size();
    std::string line;
    t = io::Read_Record(io::Console_In, line) == 0 ? text::Pad(line, length) : std::string(length, text::Blank);
}

}  // namespace bremtok::engine
