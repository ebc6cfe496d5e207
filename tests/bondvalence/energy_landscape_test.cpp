// Energy-landscape and bond-valence-sum maps: a Li probe in LiFePO4 against pymatgen's neighbour
// images, the Morse well of a single pair, the map files and the refused landscapes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/space_groups.h"
#include "halvane/bondvalence/bond_valence.h"
#include "halvane/bondvalence/bv_maps.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "common/capture.h"

using namespace halvane;
namespace bv = halvane::bond_valence;

namespace {

// The map routines take such a path as a stem and append their own endings, so one name here can
// lead to name.map, name_bvel.pgrid or name_bvs.pgrid.
std::string Tmp(const std::string& name)
{
    return bremtok_test::Temp_Dir() + "/" + name;
}

// A file that cannot be opened gives an empty vector, not an error, so a caller has to check the
// size before it indexes a line.
std::vector<std::string> Lines(const std::string& file)
{
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The test is whether the file opens for reading; nothing of its content is looked at.
bool Exists(const std::string& file) { return std::ifstream(file).good(); }

// The map routines need these three together, and the species indices in config are what the pair
// tables are set up for.
struct Structure {
    cells::Cell_Type cell;
    symmetry::Space_Group_Type spg;
    bv::Bond_Valence_Config_Type config;
};

// Charges by element; radii of the atomic-properties table, or the fixed ones below.
void Set_Config(Structure& s, const atoms::Atom_List_Type& list, bool table_radii = false)
{
    // Keys are upper case, values are the charge and the radius in angstroms. The lookups use
    // at(), so an element that is not listed throws instead of getting a zero charge.
    const std::map<std::string, std::pair<float, float>> ions = {
        {"LI", {1, 0.76f}}, {"FE", {2, 0.78f}}, {"P", {5, 0.17f}}, {"O", {-2, 1.40f}}, {"NA", {1, 1.02f}}};
    bv::Allocate_Bond_Valence_Config(list.Num_Atoms, s.config);
    for (int i = 0; i < list.Num_Atoms; ++i) {
        // A copy, so the charge and occupancy set below do not reach the caller's atom list.
        auto a = list.Atoms[i];
        std::string e(a.Chem_Symbol.trimmed());
        // The reader gives symbols such as Li while the keys read LI. The cast to unsigned char is
        // needed because toupper is undefined for negative char values.
        for (auto& c : e) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        a.Charge = ions.at(e).first;
        // Only an occupancy of exactly zero is replaced by full occupancy; partial ones stay as
        // they were read.
        if (a.Occ == 0.0f) a.Occ = 1.0f;
        s.config.Atoms[i] = a;
    }
    // The error flag and text are global and outlive a test, so they are cleared here to make the
    // check below speak for the species list alone.
    bv::Clear_Bond_Valence_Error();
    bv::Species_Options radii;
    radii.covalent = radii.table = table_radii;
    bv::Set_Species_List(s.config, radii);
    // A fatal assertion needs a function returning void, hence the result by reference. It leaves
    // this helper only; the calling test goes on.
    ASSERT_FALSE(bv::BV_Error_Flag) << bv::BV_Error_Text.str();
    if (table_radii) return;
    for (int k = 0; k < s.config.Num_Species; ++k) {
        // Cuts the species name at its sign to get back to the element: LI+1 gives LI and O-2
        // gives O.
        std::string e = s.config.Species[k].substr(0, s.config.Species[k].find_first_of("+-"));
        s.config.Radius[k] = ions.at(e).second;
    }
}

// The 28 atoms are the contents of the full cell, four formula units of seven atoms, so the count
// also shows that the symmetry copies were generated.
Structure LiFePO4(bool table_radii)
{
    Structure s;
    atoms::Atom_List_Type list;
    structure_files::Read_Structure_File(std::string(BREMTOK_FIXTURES) + "/LiFePO4.cif", s.cell, s.spg, list, "CIF");
    EXPECT_EQ(list.Num_Atoms, 28);
    Set_Config(s, list, table_radii);
    return s;
}

// An aggregate filled from brace lists: the order of the members matters, and a list may stop
// after the position to get the default label and an active ion.
struct Placed {
    std::string symbol;
    // Fractional coordinates; 0.5 0.5 0.5 is the centre of the cell whatever its edge.
    math3d::Vec3_SP x;
    std::string label = {};   // the symbol and 1 when empty
    bool active = true;
};

// A cubic P1 cell with the given ions.
Structure Cubic(float a, const std::vector<Placed>& ions)
{
    Structure s;
    cells::Set_Crystal_Cell({a, a, a}, {90, 90, 90}, s.cell, "C");
    // In P 1 no symmetry copies are added, so the ions given are the whole cell content and a
    // multiplicity of 1 is right for them.
    s.spg = bremtok_test::Group("P 1");
    atoms::Atom_List_Type list;
    for (const auto& ion : ions) {
        atoms::Atom_Type at;
        // Runs before the assignments so that its defaults cannot overwrite them.
        atoms::Init_Atom(at);
        at.Label = ion.label.empty() ? ion.symbol + "1" : ion.label;
        at.Chem_Symbol = ion.symbol;
        at.Sfac_Symbol = ion.symbol;
        at.Mult = 1;
        at.Occ = 1.0f;
        at.X = ion.x;
        at.Active = ion.active;
        list.Atoms.push_back(at);
    }
    // The count is kept apart from the vector and must be set before Set_Config, which loops up to
    // Num_Atoms and not to the size of the vector.
    list.Num_Atoms = static_cast<int>(list.Atoms.size());
    Set_Config(s, list);
    return s;
}

// Smallest energy above the minimum at which the region below it, grown from the minimum,
// joins an image of itself one lattice period along the axis.
float Barrier(const arrays::Array<float, 3>& e, int axis)
{
    // The array is indexed from 1, but the search below works on its flat buffer with 0-based
    // indices and the first index fastest.
    const int n[3] = {static_cast<int>(e.extent(1)), static_cast<int>(e.extent(2)), static_cast<int>(e.extent(3))};
    const float* v = e.data();
    const std::int64_t total = e.size();
    std::int64_t start = 0;
    // The strict comparison keeps the first of several equal minima, so the starting point is
    // reproducible.
    for (std::int64_t p = 1; p < total; ++p)
        if (v[p] < v[start]) start = p;
    // Flood fill over the points no higher than level above the minimum, with periodic wrapping.
    // For each point reached it remembers how many cell borders along the axis were crossed on the
    // way. Two different counts for one point mean that the region touches its own image.
    auto joins = [&](float level) {
        std::vector<int> seen(total, 0), period(total, 0);
        std::deque<std::int64_t> q{start};
        seen[start] = 1;
        while (!q.empty()) {
            const std::int64_t p = q.front();
            q.pop_front();
            // Inverse of the flat index built below. On a 40 x 24 x 20 grid, 1003 gives 1003 % 40
            // = 3, 25 % 24 = 1 and 25 / 24 = 1, and back again 3 + 40 * (1 + 24 * 1) = 1003.
            int c[3] = {static_cast<int>(p % n[0]), static_cast<int>(p / n[0] % n[1]), static_cast<int>(p / n[0] / n[1])};
            for (int ax = 0; ax < 3; ++ax)
                for (int step : {-1, 1}) {
                    int d[3] = {c[0], c[1], c[2]};
                    d[ax] += step;
                    int wrap = 0;
                    // Leaving through the lower face enters at the upper one: index -1 becomes n -
                    // 1 and counts as one period backwards.
                    if (d[ax] < 0) d[ax] += n[ax], wrap = -1;
                    if (d[ax] >= n[ax]) d[ax] -= n[ax], wrap = 1;
                    const std::int64_t r = d[0] + static_cast<std::int64_t>(n[0]) * (d[1] + n[1] * d[2]);
                    // The level is measured from the minimum, not from zero, so the result does
                    // not depend on the zero of the energy.
                    if (v[r] > v[start] + level) continue;
                    // Crossings along the other two axes leave the count alone; a channel along b
                    // must not pass for one along a.
                    const int per = period[p] + (ax == axis ? wrap : 0);
                    if (!seen[r]) {
                        seen[r] = 1;
                        period[r] = per;
                        q.push_back(r);
                    } else if (period[r] != per) {
                        // Reached before with another count: the two paths together form a loop
                        // that runs through the cell along the axis.
                        return true;
                    }
                }
        }
        // The region is used up without such a loop, so at this level it is closed along the axis,
        // even if it spreads along the others.
        return false;
    };
    // Raising the level can only add points, so joining is monotonic and can be bisected. If the
    // region does not join even at 200, hi is never lowered and 200 is returned.
    float lo = 0.0f, hi = 200.0f;
    // Thirty halvings narrow the interval from 200 to about 2e-7, far finer than the limits the
    // tests set.
    for (int it = 0; it < 30; ++it) {
        // The conditional picks which bound to move: hi stays a level that joins, lo one that does
        // not.
        const float mid = 0.5f * (lo + hi);
        (joins(mid) ? hi : lo) = mid;
    }
    return hi;
}

}  // namespace

// Runs the energy map with radii from the atomic-properties table and checks it three ways: point
// values from the fixture, the place of the minimum, and the barriers along the axes.
TEST(EnergyLandscape, LithiumInLiFePO4HasItsMinimumAtTheSiteAndAChannelAlongB)
{
    auto s = LiFePO4(true);
    bv::Set_BVEL_Parameter_Tables(s.config);
    ASSERT_FALSE(bv::BV_Error_Flag) << bv::BV_Error_Text.str();
    arrays::Array<float, 3> e;
    arrays::Array<std::int32_t, 3> counts;
    // The negative starting values of volume and npix cannot come out of a calculation, so a
    // result that was never written shows up.
    float volume = -1.0f, emin = 0.0f;
    std::int32_t npix = -1;
    bv::BVEL_Map_Options options;
    options.delta = 0.5f;
    // Results come back through pointers to these locals, which therefore have to live until the
    // map call returns.
    options.mobility_volume = &volume;
    options.emin = &emin;
    options.npix = &npix;
    options.grid = &e;
    options.counts = &counts;
    const std::string name = Tmp("lfp_bvel");
    // The probe is written Li+1 here and LI+1 in the other tests, while the species are stored in
    // upper case; the lookup has to accept both.
    bv::Calc_BVEL_Map(s.config, s.spg, s.cell, name, 40, 24, 20, "Li+1", 8.0f, options);
    ASSERT_FALSE(bv::BV_Error_Flag) << bv::BV_Error_Text.str();
    ASSERT_TRUE(e.allocated());
    EXPECT_TRUE(Exists(name + "_bvel.pgrid"));
    // Without density_map_layout the energy map writes the pgrid file only; the text map is an
    // extra that must be asked for.
    EXPECT_FALSE(Exists(name + ".map"));

    // Energies at grid points against the same sums over pymatgen's neighbour images.
    std::ifstream ref(std::string(BREMTOK_FIXTURES) + "/lifepo4_map_points.txt");
    int points = 0;
    for (float x, y, z, bvs, energy; ref >> x >> y >> z >> bvs >> energy; ++points) {
        // Turns a fractional coordinate into a 1-based grid index: x = 0.25 gives 10 + 1 = 11.
        // Rounding is needed because a product such as 0.3 * 40 may fall just below the whole
        // number.
        const int i = static_cast<int>(std::lround(x * 40)) + 1, j = static_cast<int>(std::lround(y * 24)) + 1,
                  k = static_cast<int>(std::lround(z * 20)) + 1;
        // An absolute part for small energies plus a relative one for the steep wall: at 100 eV
        // the allowance is 0.0002 + 0.002 = 0.0022 eV.
        EXPECT_NEAR(e(i, j, k), energy, 2e-4f + 2e-5f * std::fabs(energy)) << x << " " << y << " " << z;
        EXPECT_GT(counts(i, j, k), 100);
    }
    // Without this count a fixture that is absent or cut short would pass, since the loop would
    // simply compare less.
    EXPECT_EQ(points, 4);

    // The minimum sits on a Li site (Li of this cell near 0 0 0, 0 1/2 0, 1/2 0 1/2, 1/2 1/2 1/2).
    EXPECT_FLOAT_EQ(emin, *std::min_element(e.data(), e.data() + e.size()));
    // Offset in the flat buffer, decoded below with 960 = 40 * 24 points per layer. Offset 490
    // would be 10 / 40, 12 / 24 and 0, the position 0.25 0.5 0.
    std::int64_t at = std::min_element(e.data(), e.data() + e.size()) - e.data();
    const float x[3] = {static_cast<float>(at % 40) / 40, static_cast<float>(at / 40 % 24) / 24,
                        static_cast<float>(at / 960) / 20};
    bool on_site = false;
    for (const auto& li : std::vector<std::array<float, 3>>{{0, 0, 0}, {0, 0.5f, 0}, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0.5f}}) {
        float d2 = 0.0f;
        for (int c = 0; c < 3; ++c) {
            float f = x[c] - li[c];
            // Takes the nearest periodic image: a difference of 0.975 becomes -0.025, so a minimum
            // just inside the far face still counts as near 0.
            f -= std::round(f);
            // Adding the squares axis by axis is valid because the cell is orthorhombic; an
            // oblique cell would need the cross terms.
            d2 += f * f * s.cell.Cell_Lengths[c] * s.cell.Cell_Lengths[c];
        }
        on_site |= d2 < 0.3f * 0.3f;
    }
    EXPECT_TRUE(on_site) << x[0] << " " << x[1] << " " << x[2];
    EXPECT_GE(npix, 1);
    // Each grid point stands for 1 / 19200 of the cell volume, so the volume has to agree with the
    // number of points.
    EXPECT_NEAR(volume, npix * s.cell.Volume / (40.0f * 24 * 20), 1e-3f);

    // Li moves along b through a low channel; along a and c it meets far higher barriers.
    const float ba = Barrier(e, 0), bb = Barrier(e, 1), bc = Barrier(e, 2);
    // Limits in eV with wide margins: they fix the order of the three directions, not the barrier
    // heights. An axis that never joins returns 200 and so still passes as a high barrier.
    EXPECT_LT(bb, 1.5f);
    EXPECT_GT(ba, bb + 2.0f);
    EXPECT_GT(bc, bb + 2.0f);
}

// Uses the same grid and fixture points as the energy test, now for the valence sums, and then
// reads the text map back line by line.
TEST(BondValenceSumMap, LithiumInLiFePO4AgainstPymatgenNeighbours)
{
    auto s = LiFePO4(false);
    bv::Set_BV_Parameter_Tables(s.config);
    ASSERT_FALSE(bv::BV_Error_Flag) << bv::BV_Error_Text.str();
    arrays::Array<float, 3> b;
    bv::BVS_Map_Options options;
    options.grid = &b;
    const std::string name = Tmp("lfp_bvs");
    bv::Calc_BVS_Map(s.config, s.spg, s.cell, name, 40, 24, 20, "LI+1", 8.0f, options);
    ASSERT_FALSE(bv::BV_Error_Flag) << bv::BV_Error_Text.str();
    std::ifstream ref(std::string(BREMTOK_FIXTURES) + "/lifepo4_map_points.txt");
    // The rows have five columns, so the energy must be read as well, though it is not used here,
    // to keep the reading in step.
    for (float x, y, z, bvs, energy; ref >> x >> y >> z >> bvs >> energy;) {
        const int i = static_cast<int>(std::lround(x * 40)) + 1, j = static_cast<int>(std::lround(y * 24)) + 1,
                  k = static_cast<int>(std::lround(z * 20)) + 1;
        // The tolerance is absolute up to a sum of 1 and relative above it, because sums close to
        // an ion grow very large.
        EXPECT_NEAR(b(i, j, k), bvs, 1e-4f * std::max(1.0f, bvs)) << x << " " << y << " " << z;
    }
    EXPECT_TRUE(Exists(name + "_bvs.pgrid"));
    const auto lines = Lines(name + ".map");
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0], "BVS Map Calculations using Linkval Program");
    EXPECT_EQ(lines[1], "BVS Map for species LI+1");
    bool candidates = false, grid = false;
    std::size_t values = 0;
    // The number of listed positions varies, so the GRID line is searched for by its text and not
    // expected at a fixed place.
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].rfind("! List ot favourable positions for inserting the species LI+1", 0) == 0) candidates = true;
        if (lines[n] == "GRID     40    24    20     0    39     0    23     0    19") {
            grid = true;
            ASSERT_LT(n + 1, lines.size());
            EXPECT_EQ(lines[n + 1], "DENSITY_MAP");
            // What follows the GRID and DENSITY_MAP lines is taken as values, hence the 2; a
            // trailer after them would be counted too and fail the check below.
            values = lines.size() - n - 2;
        }
    }
    EXPECT_TRUE(candidates);
    // At most ndimx favourable positions, each within 0.15 of the valence, best first.
    float last = 0.0f;
    int listed = 0;
    for (const auto& l : lines) {
        if (l.rfind("#", 0) != 0 || l.find("  Position: (") == std::string::npos) continue;
        // The 9 is the length of the text "Valence: ", so the number is read from right behind it.
        const float valence = std::stof(l.substr(l.find("Valence: ") + 9));
        EXPECT_LT(std::fabs(valence - 1.0f), 0.15f);
        // The list must run from the smallest deviation to the largest. The 1e-3 allows for
        // valences that are printed with few digits and then read back.
        EXPECT_GE(std::fabs(valence - 1.0f) + 1e-3f, last);
        last = std::fabs(valence - 1.0f);
        ++listed;
    }
    EXPECT_GT(listed, 0);
    EXPECT_LE(listed, 40);
    EXPECT_TRUE(grid);
    // 19200 values at ten to a line make 1920 lines.
    EXPECT_EQ(values, 40u * 24 * 20 / 10);

    // With a window the volume counts the accepted points.
    float volume = -1.0f;
    bv::BVS_Map_Options window;
    window.delta = 0.2f;
    window.mobility_volume = &volume;
    window.grid = &b;
    bv::Calc_BVS_Map(s.config, s.spg, s.cell, name, 40, 24, 20, "LI+1", 8.0f, window);
    std::int64_t kept = 0;
    for (std::int64_t n = 0; n < b.size(); ++n) {
        // With a window set, rejected points are stored as exactly zero, so what is not zero was
        // accepted.
        if (b.data()[n] == 0.0f) continue;
        ++kept;
        EXPECT_LE(std::fabs(b.data()[n] - 1.0f), 0.2f);
    }
    // Keeps the loop above from passing on a map in which nothing was accepted.
    EXPECT_GT(kept, 0);
    EXPECT_NEAR(volume, kept * s.cell.Volume / (40.0f * 24 * 20), 1e-3f);
}

// One Li-O pair in a cell so large that, with a cut-off of 3 A, a grid point sees at most one
// oxygen. The expected numbers are therefore the pair parameters themselves.
TEST(EnergyLandscape, MorseWellOfOnePairAndTheMapFile)
{
    // Grid step 1.94001 A, the Li-O Rmin: the points next to the oxygen sit at the well bottom.
    // An inactive oxygen takes no part and is not listed; long labels are cut to six.
    auto s = Cubic(19.4001f, {{"Li", {0.5f, 0.5f, 0.5f}}, {"O", {0, 0, 0}, "Oxygen12"},
                              {"O", {0.2f, 0, 0}, "O9", false}});
    bv::Set_BVEL_Parameter_Tables(s.config);
    ASSERT_FALSE(bv::BV_Error_Flag) << bv::BV_Error_Text.str();
    arrays::Array<float, 3> e;
    arrays::Array<std::int32_t, 3> counts;
    float volume = 0.0f, emin = 0.0f;
    std::int32_t npix = 0;
    bv::BVEL_Map_Options options;
    // Tight enough to admit only the points at the well bottom; those diagonal to the oxygen, 2.74
    // A away, are also within the cut-off but lie higher.
    options.delta = 1.0e-4f;
    options.mobility_volume = &volume;
    options.emin = &emin;
    options.npix = &npix;
    options.grid = &e;
    options.counts = &counts;
    options.density_map_layout = true;
    const std::string name = Tmp("well");
    bv::Calc_BVEL_Map(s.config, s.spg, s.cell, name, 10, 10, 10, "LI+1", 3.0f, options);
    ASSERT_FALSE(bv::BV_Error_Flag) << bv::BV_Error_Text.str();
    // This point is 0.1 * 19.4001 = 1.94001 A from the oxygen, so the energy is minus the well
    // depth. The next one, at y = 0.9, has the same distance only through the periodic image.
    EXPECT_NEAR(e(2, 1, 1), -0.98816f, 1e-5f);
    EXPECT_NEAR(e(1, 10, 1), -0.98816f, 1e-5f);
    // The inactive oxygen at x = 0.2 is one grid step away as well; if it took part the count
    // would be 2.
    EXPECT_EQ(counts(2, 1, 1), 1);
    // The Li ion sits exactly on this point, so a count of 0 shows that the probe species does not
    // act on itself.
    EXPECT_EQ(counts(6, 6, 6), 0);
    EXPECT_EQ(e(6, 6, 6), 0.0f);
    EXPECT_NEAR(emin, -0.98816f, 1e-5f);
    // The six neighbours of the oxygen along plus and minus a, b and c.
    EXPECT_EQ(npix, 6);
    EXPECT_NEAR(volume, 6.0f * s.cell.Volume / 1000.0f, 1e-2f);

    const auto lines = Lines(name + ".map");
    ASSERT_GT(lines.size(), 20u);
    EXPECT_EQ(lines[0], "BVEL Map Calculations using Linkval Program");
    EXPECT_EQ(lines[1], "BVEL Map for species LI+1");
    EXPECT_EQ(lines[2], "CELL      19.4001     19.4001     19.4001     90.000  90.000  90.000");
    EXPECT_EQ(lines[4], " => Global distance cutoff:    3.0000 angstroms");
    EXPECT_EQ(lines[8], "   Type  1: LI+1 with type  2: O-2 ");
    EXPECT_EQ(lines[9], "    D0  =  0.98816       Rmin =  1.94001  Alpha =  1.93798");
    EXPECT_EQ(lines[10].substr(0, 81),
              "  Av. Coord.=  5.02100    R0  =  1.17096   R-cutoff =  5.50000   => Reference: H.");
    EXPECT_EQ(lines[11], "   Cation (Eff. radius): LI+1( 0.760)      Anion  (Eff. radius): O-2 ( 1.400)");
    EXPECT_EQ(lines[13], "   Principal Quantum Number (test ion):   2 for species: LI+1");
    EXPECT_EQ(lines[16], " List of atoms  ");
    EXPECT_EQ(lines[18], "Atom Oxygen  O          0.00000     0.00000     0.00000     0.00000     1.00000     1.00000");
    EXPECT_EQ(lines[22], "    1 Atom Oxygen  O       0.00000     0.00000     0.00000     0.00000     1.00000     1.00000");
    EXPECT_EQ(lines[24], "Value of delta for volumen calculation:    0.0001 eV");
    EXPECT_EQ(lines[27].substr(0, 31), "Minum Energy (in eV):   -0.9882");
    EXPECT_EQ(lines[29], "GRID     10    10    10     0     9     0     9     0     9");
    EXPECT_EQ(lines[30], "DENSITY_MAP");
    EXPECT_EQ(lines.size(), 31u + 100u);
    // Values are 14 characters wide with i running fastest, so the second field is the point
    // (2,1,1) checked above.
    EXPECT_EQ(lines[31].substr(14, 14), "  -0.98816E+00");

    // The point-list layout: one line per point, i fastest, with the count of terms.
    options.density_map_layout = false;
    bv::Calc_BVEL_Map(s.config, s.spg, s.cell, name, 10, 10, 10, "LI+1", 3.0f, options);
    const auto points = Lines(name + ".map");
    ASSERT_EQ(points.size(), 31u + 1000u);
    EXPECT_EQ(points[30], "    X         Y         Z        Energy(eV)   #Contr.Terms");
    EXPECT_EQ(points[32], "   0.10000   0.00000   0.00000     -0.988160           1");

    // A 1 x 1 x 1 grid evaluates the origin alone.
    bv::BVEL_Map_Options one;
    one.grid = &e;
    bv::Calc_BVEL_Map(s.config, s.spg, s.cell, name, 1, 1, 1, "LI+1", 3.0f, one);
    // The array still held 1000 values from the previous call; the map has to resize it and not
    // just fill its start.
    ASSERT_EQ(e.size(), 1);
    EXPECT_GT(e(1, 1, 1), 1000.0f);   // the oxygen itself, 1e-4 A away: the Morse wall
}

TEST(EnergyLandscape, LikeChargedIonsGiveOnlyTheScreenedCoulombTerm)
{
    // The grid step is 1 A. The oxygen is out of reach of the points read below, yet it has to be
    // there: a framework without a counter-ion is refused.
    auto s = Cubic(20.0f, {{"Li", {0.5f, 0.5f, 0.5f}}, {"Na", {0, 0, 0}}, {"O", {0.5f, 0, 0}}});
    bv::Set_BVEL_Parameter_Tables(s.config);
    ASSERT_FALSE(bv::BV_Error_Flag) << bv::BV_Error_Text.str();
    arrays::Array<float, 3> e;
    bv::BVEL_Map_Options options;
    options.grid = &e;
    bv::Calc_BVEL_Map(s.config, s.spg, s.cell, Tmp("coulomb"), 20, 20, 20, "LI+1", 4.0f, options);
    ASSERT_FALSE(bv::BV_Error_Flag) << bv::BV_Error_Text.str();
    // 2 A from Na and 8 A from O: 14.4 q q' / sqrt(n n') (erfc(d/rho)/d - erfc(4/rho)/4).
    const double rho = 0.74 * (0.76 + 1.02);
    // The 6 is the product of the principal quantum numbers 2 of Li and 3 of Na. Subtracting the
    // value at 4 A brings the term to zero at the cut-off; the result is about 0.093 eV.
    const double expected = 14.39964485168457 / std::sqrt(6.0) *
                            (std::erfc(2.0 / rho) / 2.0 - std::erfc(4.0 / rho) / 4.0);
    EXPECT_NEAR(e(1, 3, 1), expected, 1e-5);
    EXPECT_GT(e(1, 3, 1), 0.0f);
    EXPECT_EQ(e(1, 6, 1), 0.0f);   // 5 A from Na, 11 A from O: beyond the cut-off
}

// In each case the set-up must succeed and the map call must fail with the exact message, leaving
// neither a grid nor a file.
TEST(EnergyLandscape, LandscapesWithoutNeighboursOrSoftnessAreErrors)
{
    struct Case {
        const char* name;
        std::vector<Placed> ions;
        const char* user_line;   // replaces the Li-O parameters when given
        const char* probe;
        float dmax;
        // Compared with the text after trimmed(), which takes off trailing blanks only; that is
        // why some messages start with a blank.
        const char* message;
    };
    // The numbers force the failures. Out of reach: the step is 0.5 A and the oxygen sits midway
    // between points, 0.25 * sqrt(3) = 0.43 A from the nearest, beyond 0.3 A. Steep wall: exp(30 *
    // 2) squared is about 1e52, above the float limit of 3.4e38. A NaN cut-off fails no plain
    // comparison with zero, so it has its own case.
    const Case cases[] = {
        {"no_counter_ion", {{"Li", {0.5f, 0.5f, 0.5f}}, {"Na", {0, 0, 0}}}, nullptr, "LI+1", 3.0f,
         "The framework holds no counter-ion of the point atom LI+1: no energy landscape"},
        {"zero_softness", {{"Li", {0.5f, 0.5f, 0.5f}}, {"O", {0, 0, 0}}}, "Li+1 O-2 5 1.17 5.5 0.98 1.94 0",
         "LI+1", 3.0f, " No energy-landscape softness for pair: LI+1-O-2"},
        {"steep_wall", {{"Li", {0.5f, 0.5f, 0.5f}}, {"O", {0, 0, 0}}}, "Li+1 O-2 5 1.17 5.5 0.98 2.0 30",
         "LI+1", 3.0f, " The energy-landscape parameters give no finite energy for pair: LI+1-O-2"},
        {"out_of_reach", {{"Li", {0.5f, 0.5f, 0.5f}}, {"O", {0.0625f, 0.0625f, 0.0625f}}}, nullptr, "LI+1", 0.3f,
         "No framework ion lies within the distance cut-off of any map point"},
        {"probe_absent", {{"Li", {0.5f, 0.5f, 0.5f}}, {"O", {0, 0, 0}}}, nullptr, "NA+1  ", 3.0f,
         "The point atom NA+1   is not in the Species Table"},
        {"cutoff_nan", {{"Li", {0.5f, 0.5f, 0.5f}}, {"O", {0, 0, 0}}}, nullptr, "LI+1", std::nanf(""),
         "The distance cut-off of the map must be positive"},
        {"cutoff_huge", {{"Li", {0.5f, 0.5f, 0.5f}}, {"O", {0, 0, 0}}}, nullptr, "LI+1", 1.0e6f,
         "The distance cut-off of the map is too long for its cell and grid"},
        {"tables_unset", {{"Li", {0.5f, 0.5f, 0.5f}}, {"Na", {0, 0, 0}}, {"O", {0.5f, 0, 0}}}, nullptr, "LI+1", 3.0f,
         "The pair tables are not set for the species of this configuration"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Cubic(4.0f, c.ions);
        // Tables for two species only leave a three-species configuration without them.
        const auto two = Cubic(4.0f, {{"Li", {0, 0, 0}}, {"O", {0.5f, 0.5f, 0.5f}}});
        bv::Set_BVEL_Parameter_Tables(std::string(c.name) == "tables_unset" ? two.config : s.config, {});
        if (std::string(c.name) == "no_counter_ion") {
            // Two cations: no table pairs to set; the map itself refuses.
            bv::Clear_Bond_Valence_Error();
        }
        // Comes after the tables, since the user line replaces values that the tables have just
        // set.
        if (c.user_line) {
            const std::vector<std::string> lines = {c.user_line};
            bv::Set_BVEL_User_Parameters(s.config, lines);
        }
        // Makes sure that an error seen after the map call was raised by that call.
        ASSERT_FALSE(bv::BV_Error_Flag) << bv::BV_Error_Text.str();
        const std::string name = Tmp(c.name);
        arrays::Array<float, 3> e;
        bv::BVEL_Map_Options options;
        // Grid and text map are both requested, so finding neither afterwards means that the
        // refusal came before any output.
        options.grid = &e;
        options.density_map_layout = true;
        bv::Calc_BVEL_Map(s.config, s.spg, s.cell, name, 8, 8, 8, c.probe, c.dmax, options);
        EXPECT_TRUE(bv::BV_Error_Flag);
        EXPECT_EQ(bv::BV_Error_Text.trimmed(), c.message);
        EXPECT_FALSE(e.allocated());
        EXPECT_FALSE(Exists(name + ".map"));
        EXPECT_FALSE(Exists(name + "_bvel.pgrid"));
        // The sum-map checks below assert a clear flag after their set-up, so the expected error
        // has to go first.
        bv::Clear_Bond_Valence_Error();
        if (std::string(c.name) == "steep_wall") {
            // The sum map's counterpart: a B0 so small that exp(d0/B0) leaves single precision.
            bv::Set_BV_Parameter_Tables(s.config);
            const std::vector<std::string> hard = {"Li+1 O-2 1.466 0.01"};
            // Here exp(1.466 / 0.01) = exp(146.6) is about 1e63, which a float cannot hold.
            bv::Set_BV_User_Parameters(s.config, hard);
            ASSERT_FALSE(bv::BV_Error_Flag);
            bv::Calc_BVS_Map(s.config, s.spg, s.cell, name, 8, 8, 8, c.probe, c.dmax);
            EXPECT_EQ(bv::BV_Error_Text.trimmed(), " The bond-valence parameters give no finite sum for pair: LI+1-O-2");
            EXPECT_FALSE(Exists(name + ".map"));
            bv::Clear_Bond_Valence_Error();
        }
        if (std::string(c.name) == "tables_unset") {
            // The tables now fit the two-species configuration, while the map below is asked for
            // the one with three species.
            bv::Set_BV_Parameter_Tables(two.config);
            ASSERT_FALSE(bv::BV_Error_Flag);
            bv::Calc_BVS_Map(s.config, s.spg, s.cell, name, 8, 8, 8, c.probe, c.dmax);
            EXPECT_EQ(bv::BV_Error_Text.trimmed(), c.message);
            EXPECT_FALSE(Exists(name + ".map"));
            bv::Clear_Bond_Valence_Error();
        }
    }
}
