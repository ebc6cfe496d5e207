// Fuzz target: Read_XYSigma_File on an outside three-column G(r) file cut to 1.5 .. 2.5. Input: the file.
//
// Damage table: Pairdist's observed G(r) in the XYSIGMA layout
//   run: Pairdist cu
//   fixture: pairdist_xy
//   damage: cu.gr
//   outputs: cu_pdf.out cu.prf cu.cif cu.vesta cu_new.kvf
#include <string>

#include "fuzz/observed_pdf_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pd = bremtok::pairdist;
    pd::PDF_Pattern p;
    p.Data_File = bremtok_fuzz::Input_File(data, size, ".dat") + ".dat";
    p.Rmin = 1.5f;
    p.Rmax = 2.5f;
    p.Rstep = 0.25f;
    using bremtok_fuzz::Check;
    const bool ok =
        bremtok_fuzz::Read_Observed(p, data, size, [](pd::PDF_Pattern& q, bool& done) { pd::Read_XYSigma_File(q, done); });
    if (ok) {
        Check(p.Rmin == p.R.front() && p.Rmax == p.R.back(), "limits are not the first and last kept r");
        for (const float r : p.R) Check(r >= 1.5f && r <= 2.5f, "a point outside the range kept");
    }
    return 0;
}
