// Shared by the fuzz targets of the observed G(r) readers: the console silenced, the reader run
// on a readable file, and the promises of every reader checked afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "pairdist/observed_pdf.h"

namespace bremtok_fuzz {

// Runs read(pattern, ok) with the console going nowhere; then the arrays hold exactly the
// points, no more than the file's lines, and an accepted pattern has a step and positive sigmas.
template <class Reader>
bool Read_Observed(bremtok::pairdist::PDF_Pattern& p, const std::uint8_t* data, std::size_t size, Reader read)
{
    namespace io = halvane::io;
    io::Close_Unit(io::Console_Out);
    io::Attach_Unit(io::Console_Out, std::fopen("/dev/null", "w"), true);
    std::size_t lines = 1;
    for (std::size_t k = 0; k < size; ++k) lines += data[k] == '\n';
    bool ok = true;
    try {
        read(p, ok);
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
        for (std::size_t k = 0; k < n; ++k) Check(p.Sigma[k] > 0.0f, "a sigma that is not positive accepted");
    }
    io::Close_Unit(io::Console_Out);
    return ok;
}

}  // namespace bremtok_fuzz
