// Lattice translations in a distance shell, sorted by length.
#include "pairdist/lattice_translations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "halvane/base/sorting.h"

namespace bremtok::pairdist {

namespace m3 = halvane::math3d;

// Lists the integer cell translations whose length falls in a shell of distances. The shell is
// first widened by the longest body diagonal, because two atoms can sit that far apart within
// their own cells. Get_Lattice_Translations takes its bounds and D from Widened_Shell, tests a box
// of indices by squared length and sorts the hits. No state is kept between calls.
Translation_Shell Widened_Shell(const halvane::cells::Cell_Type& cell, float r_min, float r_max)
{
    static constexpr std::array<m3::Vec3_SP, 4> Diagonals{{{1, 1, 1}, {-1, 1, 1}, {1, -1, 1}, {1, 1, -1}}};
    Translation_Shell s;
    for (const m3::Vec3_SP& t : Diagonals)
        s.Diagonal = std::max(s.Diagonal, m3::Norm_SP(m3::Matrix_Times_Vector_SP(cell.Cr_Orth_cel, t)));
    s.R_Low = r_min - s.Diagonal > 0.1f ? r_min - s.Diagonal : 0.1f;
    s.R_High = r_max + s.Diagonal;
    return s;
}

void Get_Lattice_Translations(const halvane::cells::Cell_Type& cell, float r_min, float r_max, int& n,
                              std::vector<m3::Vec3_SP>& list, float* diag)
{
    list.clear();
    const Translation_Shell shell = Widened_Shell(cell, r_min, r_max);
    if (diag) *diag = shell.Diagonal;
    std::array<int, 3> half{};
    for (int k = 0; k < 3; ++k) {
        // With R_High 20 and an edge of 5, q is 4 and the scan on that axis runs from -6 to 6.
        const float q = shell.R_High / cell.Cell_Lengths[static_cast<std::size_t>(k)];
        // A cell without length gives only the origin.
        half[static_cast<std::size_t>(k)] = std::isfinite(q) && q < 1.0e6f ? static_cast<int>(std::lround(q)) + 2 : -1;
    }
    const float low2 = shell.R_Low * shell.R_Low, high2 = shell.R_High * shell.R_High;
    // The origin is put in by hand: low2 is at least 0.01, so the zero vector of the scan fails
    // the test and cannot enter twice.
    std::vector<m3::Vec3_SP> t{{0.0f, 0.0f, 0.0f}};
    std::vector<float> len{0.0f};
    if (half[0] >= 0 && half[1] >= 0 && half[2] >= 0) {
        for (int i = -half[0]; i <= half[0]; ++i)
            for (int j = -half[1]; j <= half[1]; ++j)
                for (int k = -half[2]; k <= half[2]; ++k) {
                    const m3::Vec3_SP f{static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)};
                    const m3::Vec3_SP v = m3::Matrix_Times_Vector_SP(cell.Cr_Orth_cel, f);
                    const float s = m3::Dot_Product_SP(v, v);
                    if (s >= low2 && s <= high2) {
                        t.push_back(f);
                        len.push_back(s);
                    }
                }
    }
    const int count = static_cast<int>(t.size());
    std::vector<int> p(t.size());
    halvane::mathgen::SORT_R(len, count, p);
    list.resize(t.size());
    // SORT_R leaves 1-based positions in p, hence the minus 1.
    for (int q = 0; q < count; ++q) list[static_cast<std::size_t>(q)] = t[static_cast<std::size_t>(p[static_cast<std::size_t>(q)] - 1)];
    n = count;
}

}  // namespace bremtok::pairdist
