// Fuzz target: Read_PDFgui_File on an outside observed G(r) file. Input: byte 1 picks the range
// (0-100, 1-20, 2.5-3, 50-10 with no room), the rest is the file.
#include <array>
#include <cmath>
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

    constexpr std::array<std::array<float, 2>, 4> Ranges{{{0.0f, 100.0f}, {1.0f, 20.0f}, {2.5f, 3.0f}, {50.0f, 10.0f}}};
    const std::size_t skip = size < 1 ? size : 1;
    const auto range = Ranges[size > 0 ? data[0] % 4 : 0];
    const std::string file = bremtok_fuzz::Input_File(data + skip, size - skip, ".gr");
    std::size_t lines = 1;
    for (std::size_t k = skip; k < size; ++k) lines += data[k] == '\n';

    pd::PDF_Pattern p;
    p.Data_File = file + ".gr";
    p.Rmin = range[0];
    p.Rmax = range[1];
    bool ok = true;
    try {
        pd::Read_PDFgui_File(p, range[0], range[1], ok);
    } catch (const halvane::program::Program_Stop&) {
        Check(false, "a readable file stopped the program");
    }
    const auto n = static_cast<std::size_t>(p.Num_Points < 0 ? 0 : p.Num_Points);
    Check(p.Num_Points >= 0, "negative point count");
    Check(n <= lines, "more points than lines");
    Check(p.R.size() == n && p.G_Obs.size() == n && p.G_Calc.size() == n && p.Sigma.size() == n,
          "point arrays differ from the point count");
    if (ok) {
        Check(n >= 2, "a pattern without a step accepted");
        Check(p.Rmin == p.R.front() && p.Rmax == p.R.back(), "limits are not the first and last kept r");
        for (std::size_t k = 0; k < n; ++k) {
            Check(p.Sigma[k] > 0.0f, "a sigma that is not positive accepted");
            Check(!(p.R[k] > range[1]), "a point above the range kept");
            Check(p.G_Obs[k] >= p.G_Obs_Min && p.G_Obs[k] <= p.G_Obs_Max, "G outside its limits");
        }
    }
    io::Close_Unit(io::Console_Out);
    return 0;
}
