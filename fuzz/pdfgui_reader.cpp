// Fuzz target: Read_PDFgui_File on an outside observed G(r) file. Input: byte 1 picks the range
// (0-100, 1-20, 2.5-3, 50-10 with no room), the rest is the file.
//
// Damage table: Pairdist's observed G(r) in the PDFgui layout
//   run: Pairdist cu
//   fixture: pairdist_fit
//   damage: cu.gr
//   outputs: cu_pdf.out cu.prf cu.cif cu.vesta cu_new.kvf
#include <array>
#include <string>

#include "fuzz/observed_pdf_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pd = bremtok::pairdist;
    using bremtok_fuzz::Check;
    constexpr std::array<std::array<float, 2>, 4> Ranges{{{0.0f, 100.0f}, {1.0f, 20.0f}, {2.5f, 3.0f}, {50.0f, 10.0f}}};
    const std::size_t skip = size < 1 ? size : 1;
    const auto range = Ranges[size > 0 ? data[0] % 4 : 0];
    pd::PDF_Pattern p;
    p.Data_File = bremtok_fuzz::Input_File(data + skip, size - skip, ".gr") + ".gr";
    const bool ok = bremtok_fuzz::Read_Observed(p, data + skip, size - skip, [&](pd::PDF_Pattern& q, bool& done) {
        pd::Read_PDFgui_File(q, range[0], range[1], done);
    });
    if (ok) {
        Check(p.Rmin == p.R.front() && p.Rmax == p.R.back(), "limits are not the first and last kept r");
        for (std::size_t k = 0; k < p.R.size(); ++k) {
            Check(!(p.R[k] > range[1]), "a point above the range kept");
            Check(p.G_Obs[k] >= p.G_Obs_Min && p.G_Obs[k] <= p.G_Obs_Max, "G outside its limits");
        }
    }
    return 0;
}
