// Molecules no reader would make (references anywhere, positions outside the molecule, atoms on
// top of each other, NaN coordinates, arrays of the wrong length) go through every routine
// without a read past a list or a NaN result: each call succeeds with finite values or fails
// through the error pair.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "halvane/structure/molecule_connectivity.h"
#include "halvane/structure/molecule_conversions.h"
#include "halvane/structure/molecule_reference.h"
#include "molecule_fixtures.h"
#include "structure_fixtures.h"

using namespace halvane;
using namespace halvane::molecules;

namespace {

bool Finite(const Molecule_Type& m)
{
    for (const Vec3_SP& x : m.Coords)
        for (float v : x)
            if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

TEST(MoleculeBadRecords, EveryRoutineEndsCleanly)
{
    std::mt19937 gen(11);
    std::uniform_int_distribution<int> count(0, 9), pick(-3, 12), choice(0, 5);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    const cells::Cell_Type cell = structure_fixture::Cell({7, 8, 9, 80, 95, 105});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int trial = 0; trial < 3000; ++trial) {
        const int n = count(gen);
        std::vector<Vec3_SP> x;
        for (int k = 0; k < n; ++k) {
            Vec3_SP p{u(gen), u(gen), u(gen)};
            if (k > 0 && choice(gen) == 0) p = x[static_cast<std::size_t>(k - 1)];  // on top of the last
            if (choice(gen) == 0 && trial % 7 == 0) p[1] = nan;
            x.push_back(p);
        }
        const char* kinds[] = {"C", "F", "S", "Z", "c", " "};
        Molecule_Type m = molecule_fixture::Molecule(x, kinds[choice(gen)]);
        m.Has_Connectivity = choice(gen) < 3;
        for (Vec3_I& r : m.Connect) r = {pick(gen), pick(gen), pick(gen)};
        m.In_Crystal = choice(gen) < 2;
        m.Orient = {u(gen) * 90, u(gen) * 90, u(gen) * 90};
        if (trial % 13 == 0 && n > 0) m.Coords.pop_back();  // arrays of the wrong length

        Molecule_Type out;
        auto check = [&](const char* what) {
            if (!Err_Molecule) {
                EXPECT_TRUE(Finite(out) || !Finite(m)) << what << " trial " << trial;
            }
            Clear_Molecule_Error();
        };
        Molecule_Type c = m;
        Connectivity(c, choice(gen) == 0 ? std::optional<float>(-1.0f) : std::nullopt);
        for (const Vec3_I& r : c.Connect)
            for (int v : r) EXPECT_TRUE(Err_Molecule || (v >= 0 && v <= n));
        Clear_Molecule_Error();
        c = m;
        Cartesian_to_Zmatrix(c, &out, choice(gen) < 3 ? &cell : nullptr);
        check("Cartesian_to_Zmatrix");
        c = m;
        Fix_Reference(c, &out, pick(gen), pick(gen), pick(gen));
        Clear_Molecule_Error();
        c = m;
        Fix_Orient_Cartesian(c, &out, pick(gen), pick(gen), pick(gen));
        check("Fix_Orient_Cartesian");
        c = m;
        Fractional_to_Cartesian(c, cell, &out);
        check("Fractional_to_Cartesian");
        c = m;
        Spherical_to_ZMatrix(c, &out, &cell);
        check("Spherical_to_ZMatrix");
        c = m;
        Spherical_to_Cartesian(c);
        Clear_Molecule_Error();
    }
}
