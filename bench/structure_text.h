// The synthetic structures of the structure-factor benchmarks as text for their cctbx companion
// scripts ("hall", "cell", "atom" and "refl" lines), written by the main's --dump=DIR.
#pragma once

#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/benchmark_main.h"
#include "tests/common/engine_phases.h"

namespace bremtok_bench {

// With f2, each "refl" line carries our F^2 after its indices.
template <typename Index>
void Write_Structure_Text(const std::string& path, const std::string& hall, const std::array<float, 6>& cell,
                          const std::vector<bremtok_test::Atom_Row>& atoms, const std::vector<std::array<Index, 3>>& hkl,
                          const std::vector<float>* f2 = nullptr)
{
    std::ofstream out(path);
    out << "hall " << hall << "\ncell";
    for (float v : cell) out << " " << v;
    out << "\n";
    out.precision(9);
    for (const auto& a : atoms) {
        out << "atom " << a.label << " " << a.typ;
        for (float v : a.p) out << " " << v;
        for (float v : a.beta) out << " " << v;
        out << "\n";
    }
    for (std::size_t r = 0; r < hkl.size(); ++r) {
        out << "refl " << hkl[r][0] << " " << hkl[r][1] << " " << hkl[r][2];
        if (f2) out << " " << (*f2)[r];
        out << "\n";
    }
}

}  // namespace bremtok_bench
