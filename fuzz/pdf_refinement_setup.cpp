// Fuzz target: the pair-distribution fit set-up (Set_Refinement_Parameters) over outside kvf
// texts: the job read as Read_PDF_Kvf reads it, then the conditions block and the GVARY, GFIX,
// VARY and FIX lines turned into codes and listed. Restraint files name other files and are left
// out, and so are SUPCEL multipliers above 2.
//
// Damage table: Pairdist's fit set-up (gvary, vary and lsq_conditions lines of its kvf)
//   run: Pairdist cu
//   fixture: pairdist_fit
//   damage: cu.kvf
//   outputs: cu_pdf.out cu.prf cu.cif cu.vesta cu_new.kvf
//   texts: 9-12
//   optional: 1:1
#include <cmath>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/pdf_fuzz_job.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/program.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/codes/refinement_code_tables.h"
#include "pairdist/kvf_reader.h"
#include "pairdist/pdf_job.h"
#include "pairdist/refinement_setup.h"

namespace pd = bremtok::pairdist;
namespace sf = halvane::structure_files;
namespace cd = halvane::codes;
using bremtok_fuzz::Check;

namespace {

void Check_Set_Up()
{
    const pd::PDF_Job& job = pd::Job();
    const pd::PDF_Fit_State& st = pd::Fit_State();
    Check(job.PDF_Parameters.Num_Params == 3 * job.Num_Patterns + 11 * job.Num_Phases, "parameter count");
    Check(st.Parameter_Free.size() == static_cast<std::size_t>(job.PDF_Parameters.Num_Params), "free flags");
    Check(st.Conditions.Maxfun >= 5, "fewer than five cycles");
    Check(st.Conditions.Num_Free == cd::Param_Count && cd::Param_Count <= cd::Param_Capacity, "free count");
    Check(st.Gvary_Lines.size() <= 50 && st.Vary_Lines.size() <= 50, "instruction tables overflow");
    for (const auto& p : job.PDF_Parameters.Params) Check(p.Code >= 0 && p.Code <= cd::Param_Count, "a code outside the vectors");
    for (const auto& list : job.Asym_Atoms)
        for (const auto& a : list.Atoms)
            for (int q = 0; q < 3; ++q) Check(a.X_Codes[q] >= 0 && a.X_Codes[q] <= cd::Param_Count, "an atom code outside the vectors");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const bremtok_fuzz::Null_Console console;

    bremtok_fuzz::New_PDF_Fuzz_Job(data, size);

    if (!bremtok_fuzz::Set_Up_PDF_Fit()) return 0;
    Check_Set_Up();
    return 0;
}
