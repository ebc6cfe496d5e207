// Fuzz target: Read_XYSigma_File on an outside three-column G(r) file. Input: the file.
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
    bremtok_fuzz::Read_Observed(p, data, size, [](pd::PDF_Pattern& q, bool& done) { pd::Read_XYSigma_File(q, done); });
    bremtok_fuzz::Check(p.Rmin == 1.5f && p.Rmax == 2.5f && p.Rstep == 0.25f, "the job's range changed");
    return 0;
}
