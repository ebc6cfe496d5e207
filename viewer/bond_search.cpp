// The brute-force bond search: run once per rule, not per frame.
#include "viewer/bond_search.h"

#include "halvane/base/vector3d.h"
#include "viewer/scene.h"

namespace bremtok::vistrom {

using math3d::Vec3_SP;

// Pairs the orbit positions of two atoms, the second shifted by -1, 0 or 1 cell along each axis,
// and keeps those whose Cartesian distance lies in the window. Segments stay in fractional
// coordinates, so a caller can repeat them cell by cell. The orbits must be filled beforehand, and
// an empty set gives an empty result.
std::vector<Bond_Type> Search_Bonds(const std::vector<Found_Atom>& set1, const std::vector<Found_Atom>& set2,
                                    float dmin, float dmax, bool by_symbol, std::optional<Rgba> colour) {
    std::vector<Bond_Type> lists;
    if (set1.empty() || set2.empty()) return lists;
    const bool same = by_symbol ? std::string_view(set1[0].Species) == std::string_view(set2[0].Species)
                                : text::Equal(set1[0].Label, set2[0].Label);
    for (std::size_t i = 0; i < set1.size(); ++i) {
        // When both sets hold the same atoms, j stops at i, so a pair isn't examined again in
        // reverse: 3 atoms give 1 + 2 + 3 = 6 entries, not 9.
        const std::size_t nj = same ? i + 1 : set2.size();
        for (std::size_t j = 0; j < nj; ++j) {
            const Found_Atom& a = set1[i];
            const Found_Atom& b = set2[j];
            const bool coincide = math3d::Norm_SP(math3d::Difference_SP(a.Position, b.Position)) <= 0.01f;
            Bond_Type bond;
            for (std::size_t p = 0; p < a.Orbit.size(); ++p)
                for (int t1 = -1; t1 <= 1; ++t1)
                    for (int t2 = -1; t2 <= 1; ++t2)
                        for (int t3 = -1; t3 <= 1; ++t3) {
                            const Vec3_SP t{static_cast<float>(t1), static_cast<float>(t2), static_cast<float>(t3)};
                            const std::size_t nl = coincide ? p + 1 : b.Orbit.size();
                            for (std::size_t l = 0; l < nl; ++l) {
                                const Vec3_SP& pa = a.Orbit[p];
                                const Vec3_SP& pb = b.Orbit[l];
                                // From 0.9 to 0.1 with a shift of 1 the difference is -0.2, so the
                                // segment runs from 0.9 to 1.1, across the cell face.
                                const Vec3_SP w{pa[0] - pb[0] - t[0], pa[1] - pb[1] - t[1], pa[2] - pb[2] - t[2]};
                                const float d = math3d::Norm_SP(To_Cartesian(w));
                                // The 0.01 limit drops a position paired with itself even when
                                // dmin is 0.
                                if (dmin <= d && d <= dmax && d > 0.01f)
                                    bond.Segments.push_back({pa[0], pa[1], pa[2], pb[0] + t[0], pb[1] + t[1], pb[2] + t[2]});
                            }
                        }
            bond.Colour1 = colour ? *colour : a.Colour;
            bond.Colour2 = colour ? *colour : b.Colour;
            if (bond.Segments.empty()) bond.Segments.push_back({});
            lists.push_back(std::move(bond));
        }
    }
    return lists;
}

}  // namespace bremtok::vistrom
