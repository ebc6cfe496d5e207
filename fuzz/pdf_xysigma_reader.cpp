// Fuzz target: Read_XYSigma_File on an outside three-column G(r) file. Input: the file.
#include <cstdio>
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "pairdist/observed_pdf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace io = halvane::io;
    namespace pd = bremtok::pairdist;
    using bremtok_fuzz::Check;
    io::Close_Unit(io::Console_Out);
    io::Attach_Unit(io::Console_Out, std::fopen("/dev/null", "w"), true);

    const std::string file = bremtok_fuzz::Input_File(data, size, ".dat");
    std::size_t lines = 1;
    for (std::size_t k = 0; k < size; ++k) lines += data[k] == '\n';

    pd::PDF_Pattern p;
    p.Data_File = file + ".dat";
    p.Rmin = 1.5f;
    p.Rmax = 2.5f;
    p.Rstep = 0.25f;
    bool ok = true;
    try {
        pd::Read_XYSigma_File(p, ok);
    } catch (const halvane::program::Program_Stop&) {
        Check(false, "a readable file stopped the program");
    }
    const auto n = static_cast<std::size_t>(p.Num_Points < 0 ? 0 : p.Num_Points);
    Check(p.Num_Points >= 0, "negative point count");
    Check(n <= lines, "more points than lines");
    Check(p.R.size() == n && p.G_Obs.size() == n && p.G_Calc.size() == n && p.Sigma.size() == n,
          "point arrays differ from the point count");
    Check(p.Rmin == 1.5f && p.Rmax == 2.5f && p.Rstep == 0.25f, "the job's range changed");
    if (ok) {
        Check(n >= 2, "a pattern without a step accepted");
        for (std::size_t k = 0; k < n; ++k) Check(p.Sigma[k] > 0.0f, "a sigma that is not positive accepted");
    }
    io::Close_Unit(io::Console_Out);
    return 0;
}
