// Energy-landscape and bond-valence-sum maps of a probe ion, with their text map and grid files.
#include "halvane/bondvalence/bv_maps.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/sorting.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/bondvalence/atomic_properties.h"
#include "halvane/bondvalence/bv_tables.h"
#include "halvane/crystal/cell_atoms.h"
#include "halvane/structure/export_writers.h"
#include "halvane/structure/geometry_measures.h"

namespace halvane::bond_valence {

namespace {

using math3d::Vec3_SP;

// Floor put under each probe-ion distance, because the like-charge terms divide by d and a grid
// point may coincide with an ion.
constexpr float Shortest_Distance = 1.0e-4f;
// Largest exponent a map term may reach: its square times any well depth and term count stays
// finite in single precision.
constexpr float Max_Exponent = 40.0f;
// Far beyond any map a program asks for; keeps the grids within memory.
constexpr std::int64_t Max_Grid_Points = std::int64_t{1} << 27;

// Records the failure in the module's global flag and text and returns normally, so the caller has
// to leave by itself; the void map routines do so with "return Fail(...)".
void Fail(std::string_view text) { Set_Error(BV_Error_Flag, BV_Error_Text, text); }

// Builds the fixed-width key that species are compared by: "o-2" becomes "O-2 ". Anything past
// four characters is dropped, and the padding makes it comparable with the four characters taken
// from a table row.
std::string Upper4(std::string_view s)
{
    std::string k = strings::U_Case(std::string(s.substr(0, std::min<std::size_t>(4, s.size()))));
    k.resize(4, ' ');
    return k;
}

// What both maps share: the probe taken out of the working copy and the framework over the cell.
struct Probe_Setup {
    std::string key;          // 4 characters
    // Stays 0 until Prepare finds the probe among the atoms; from then on it is the 1-based row of
    // the probe in the pair tables.
    int k_p = 0;              // species number
    float q_p = 0.0f;
    int s_p = 1;
    float r_p = 0.0f;
    // Keeps the indices of config.Atoms, so the energy map's listing can look up here which atoms
    // were taken out as the probe.
    atoms::Atom_List_Type working;
    atoms::Atom_List_Type framework;
};

// Finds the probe among the configuration's atoms, switches those atoms off in a working copy,
// then expands that copy over the cell. False means the error text is already set. The probe must
// occur as an atom, because its charge and radius are read from there; a name in the species list
// alone is not enough.
bool Prepare(const Bond_Valence_Config_Type& config, const symmetry::Space_Group_Type& spg,
             std::string_view probe_species, Probe_Setup& ps)
{
    ps.key = Upper4(probe_species);
    ps.working.Atoms.assign(config.Atoms.begin(), config.Atoms.begin() + config.Num_Atoms);
    ps.working.Num_Atoms = config.Num_Atoms;
    for (auto& a : ps.working.Atoms) {
        const int s = a.Ind[0];
        if (s < 1 || s > config.Num_Species) continue;
        if (text::Trimmed(strings::U_Case(config.Species[s - 1])) != text::Trimmed(ps.key)) continue;
        a.Active = false;
        // With several atoms of the probe species, the last one decides the charge, its sign and
        // the radius used for the whole map.
        ps.k_p = s;
        ps.q_p = a.Charge;
        ps.s_p = a.Charge < 0.0f ? -1 : 1;
        ps.r_p = config.Radius[s - 1];
    }
    if (ps.k_p == 0) {
        Fail("The point atom " + std::string(probe_species) + " is not in the Species Table");
        return false;
    }
    // The expansion has to follow the loop above, since the Active flags set there are what marks
    // the probe's atoms in the list handed over.
    atoms::Expand_Atom_List_To_Cell(spg, ps.working, ps.framework, true);
    // The map loops use Ind[0] unchecked as an index into Radius and the pair tables, so a species
    // number outside 1 to Num_Species has to be stopped here.
    for (const auto& a : ps.framework.Atoms)
        if (a.Ind[0] < 1 || a.Ind[0] > config.Num_Species) {
            Fail("The atom " + std::string(a.Label.trimmed()) + " is not in the Species Table");
            return false;
        }
    return true;
}

// Lowest and highest lattice translation along one axis that can bring an image within reach.
void Translation_Range(float x, float reach, int& lo, int& hi)
{
    // The cast truncates toward zero, so a low end at or below 0 needs one more step down. For x =
    // 0.25 and reach = 0.5, low is -0.25, which casts to 0 and becomes -1, while hi is 0. An ion
    // at 0.9 is then also tried at -0.1. Surplus images are dropped later by the distance test.
    const float low = x - reach;
    lo = static_cast<int>(low);
    if (low <= 0.0f) --lo;
    hi = static_cast<int>(x + reach);
}

double Cell_Volume_From_Constants(const cells::Cell_Type& cell)
{
    constexpr double deg = 3.14159265358979323846 / 180.0;
    const double ca = std::cos(cell.Cell_Angles[0] * deg), cb = std::cos(cell.Cell_Angles[1] * deg),
                 cg = std::cos(cell.Cell_Angles[2] * deg);
    // With three right angles the root is 1 and the volume is a b c. The absolute value keeps
    // rounding in a nearly flat cell from putting a negative number under the root.
    return static_cast<double>(cell.Cell_Lengths[0]) * cell.Cell_Lengths[1] * cell.Cell_Lengths[2] *
           std::sqrt(std::fabs(1.0 - ca * ca - cb * cb - cg * cg + 2.0 * ca * cb * cg));
}

std::string_view Reference_Text(int ref)
{
    // An out-of-range reference number falls back to row 0 instead of reading past the table.
    if (ref < 0 || ref >= Num_BV_References) ref = 0;
    return text::Trimmed(data::BV_Reference_Rows[ref]);
}

void Write_Cell_Records(int u, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg, float dmax)
{
    io::Write_Formatted(u, "(a,3f12.4,3x,3f8.3)",
                        {"CELL ", cell.Cell_Lengths[0], cell.Cell_Lengths[1], cell.Cell_Lengths[2],
                         cell.Cell_Angles[0], cell.Cell_Angles[1], cell.Cell_Angles[2]});
    io::Write_Record(u, "SPGR  " + std::string(spg.HM_Symbol.trimmed()));
    io::Write_Formatted(u, "(a,f10.4,a)", {" => Global distance cutoff:", dmax, " angstroms"});
}

void Write_Radii_Record(int u, const Bond_Valence_Config_Type& config, int i, int j)
{
    // Both indices are 1-based species numbers, the cation first; the columns take their headings
    // from that order.
    io::Write_Formatted(u, "(2(a,a,a,f6.3,a))",
                        {"   Cation (Eff. radius): ", config.Species[i - 1], "(", config.Radius[i - 1], ")   ",
                         "   Anion  (Eff. radius): ", config.Species[j - 1], "(", config.Radius[j - 1], ")"});
}

void Write_Volume_Records(int u, float mobility_volume, const cells::Cell_Type& cell)
{
    // The fraction is taken against cell.Volume, while the mobility volume was scaled with
    // Cell_Volume_From_Constants, so the cell's stored volume has to agree with its constants.
    // 12.5 out of 250 prints as 5 percent.
    io::Write_Formatted(u, "(a,f10.4,a)",
                        {"Available volume for ion mobility in the unit cell:", mobility_volume, " angstroms^3"});
    io::Write_Formatted(u, "(a,f10.4,a)", {"Volume  fraction for ion mobility in the unit cell:",
                                           100.0f * mobility_volume / cell.Volume, "%"});
}

void Write_Grid_Records(int u, int nx, int ny, int nz)
{
    io::Write_Record(u, "! Grid values: ndimx,ndimy,ndimz [0,ndimx-1] [0,ndimy-1] [0,ndimz-1]  ");
    io::Write_Formatted(u, "(a,9i6)", {"GRID ", nx, ny, nz, 0, nx - 1, 0, ny - 1, 0, nz - 1});
}

void Write_Density_Values(int u, const arrays::Array<float, 3>& g)
{
    io::Write_Record(u, "DENSITY_MAP");
    const std::int64_t n = g.size();
    const float* v = g.data();
    std::vector<io::Out_Item> items;
    // Writes ten values to a record in the storage order of the array, with a shorter last record:
    // 23 values give records of 10, 10 and 3.
    for (std::int64_t start = 0; start < n; start += 10) {
        items.clear();
        for (std::int64_t k = start; k < std::min(n, start + 10); ++k) items.emplace_back(v[k]);
        io::Write_Formatted(u, "(10e14.5)", std::span<const io::Out_Item>(items));
    }
}

int Open_Map_File(std::string_view map_name)
{
    // Returns -1 both when no unit is free and when the file cannot be opened. On success the
    // caller owns the unit and must close it.
    const int u = io::Lowest_Free_Unit();
    if (u < 1) return -1;
    const std::string file = std::string(text::Trimmed(map_name)) + ".map";
    if (io::Open_Whole_File(u, file) != 0) return -1;
    return u;
}

// The set-up's tables must cover the configuration's species before a map reads them.
bool Tables_Set(const Bond_Valence_Config_Type& config, std::initializer_list<const arrays::Array<float, 2>*> tables)
{
    // Tests allocation and extents, not contents: a table larger than needed passes. The set-up
    // therefore has to be run again when the species or their order change, or the maps would read
    // another pair's values.
    for (const auto* t : tables)
        if (!t->allocated() || t->extent(1) < config.Num_Species || t->extent(2) < config.Num_Species) {
            Fail("The pair tables are not set for the species of this configuration");
            return false;
        }
    return true;
}

// A positive finite cut-off whose translation ranges, over every framework ion and grid point,
// keep the direct summation within a bound that a map run can afford.
bool Reach_Allowed(const cells::Cell_Type& cell, float dmax, std::int64_t points, std::size_t ions)
{
    // Written as a negated comparison so that a NaN cut-off is refused as well.
    if (!(dmax > 0.0f) || !std::isfinite(dmax)) {
        Fail("The distance cut-off of the map must be positive");
        return false;
    }
    // Estimates the distance evaluations as points times ions times images per axis. A cut-off of
    // 8 in a cubic cell of edge 10 gives 4.6 images per axis, about 97 in all; with 50 x 50 x 50
    // points and 20 ions that is some 2.4e8, well under the limit.
    double work = static_cast<double>(points) * static_cast<double>(std::max<std::size_t>(ions, 1));
    for (int c = 0; c < 3; ++c) work *= 2.0 * dmax / cell.Cell_Lengths[c] + 3.0;
    // The negated form also refuses a NaN or infinite estimate, such as a cell length of 0 would
    // give.
    if (!(work <= 1.0e11)) {
        Fail("The distance cut-off of the map is too long for its cell and grid");
        return false;
    }
    return true;
}

bool Grid_Allowed(std::int32_t nx, std::int32_t ny, std::int32_t nz)
{
    // A grid of 512 points along each axis is exactly 2^27 and still passes.
    if (static_cast<std::int64_t>(nx) * ny * nz <= Max_Grid_Points) return true;
    Fail("The map grid is too large");
    return false;
}

Vec3_SP Grid_Point(int i, int j, int k, float rx, float ry, float rz)
{
    // Turns 1-based indices into fractional coordinates. Four points along an axis lie at 0, 0.25,
    // 0.5 and 0.75; the point at 1 is left out because it repeats the one at 0.
    return {static_cast<float>(i - 1) * rx, static_cast<float>(j - 1) * ry, static_cast<float>(k - 1) * rz};
}

}  // namespace

void Calc_BVEL_Map(const Bond_Valence_Config_Type& config, const symmetry::Space_Group_Type& spg,
                   const cells::Cell_Type& cell, std::string_view map_name, std::int32_t ndimx, std::int32_t ndimy,
                   std::int32_t ndimz, std::string_view probe_species, float dmax, const BVEL_Map_Options& options)
{
    // An empty configuration or grid returns without setting the error flag and without touching
    // the caller's outputs.
    if (config.Num_Atoms < 1 || ndimx < 1 || ndimy < 1 || ndimz < 1) return;
    if (!Grid_Allowed(ndimx, ndimy, ndimz)) return;
    // A first check with one point and one ion refuses an unusable cut-off before any set-up is
    // done. The real load is checked further down, once the framework's size is known.
    if (!Reach_Allowed(cell, dmax, 1, 1)) return;
    if (!Atomic_Properties_Table) Set_Atomic_Properties_Table();
    // Indexed by species number, so slot 0 is unused. A species without a row in the table keeps
    // 0, which the pair check below turns into an error if a like-charged term needs it.
    std::vector<float> n_pr(config.Num_Species + 1, 0.0f);
    Probe_Setup ps;
    // Prepare sets the same key, but the loop below needs it earlier to pick out the probe's own
    // quantum number.
    ps.key = Upper4(probe_species);
    float n_p = 0.0f;
    for (int s = 1; s <= config.Num_Species; ++s) {
        const std::string key = Upper4(config.Species[s - 1]);
        for (const auto& r : *Atomic_Properties_Table)
            if (std::string_view(r.Species, 4) == key) {
                n_pr[s] = static_cast<float>(r.Principal_Quantum_Number);
                break;
            }
        if (key == ps.key) n_p = n_pr[s];
    }
    if (!Prepare(config, spg, probe_species, ps)) return;
    // Prepare has to succeed first: the checks from here on use its k_p, charge sign and
    // framework.
    if (!Tables_Set(config, {&Pair_Morse_D0, &Pair_Rmin, &Pair_Alpha, &Pair_Avg_Coord, &Pair_R0, &Pair_Cutoff})) return;
    if (!Reach_Allowed(cell, dmax, static_cast<std::int64_t>(ndimx) * ndimy * ndimz, ps.framework.Atoms.size())) return;

    // Pairs the sums would meet: each must give finite terms.
    bool counter_ion = false;
    // Checks each pair before any grid is allocated, so that a bad parameter stops the run with
    // the pair's name instead of spreading NaN or infinity through the map.
    for (const auto& a : ps.framework.Atoms) {
        const int kn = a.Ind[0];
        const int s_n = a.Charge < 0.0f ? -1 : 1;
        const std::string pair = std::string(text::Trimmed(config.Species[ps.k_p - 1])) + "-" +
                                 std::string(text::Trimmed(config.Species[kn - 1]));
        if (s_n != ps.s_p) {
            counter_ion = true;
            const float alpha = Pair_Alpha(ps.k_p, kn), d0 = Pair_Morse_D0(ps.k_p, kn), rmin = Pair_Rmin(ps.k_p, kn);
            // The negated test on alpha catches NaN and also the 0 of a pair that was never filled
            // in.
            if (!(alpha > 0.0f) || !std::isfinite(alpha) || !std::isfinite(d0) || !std::isfinite(rmin))
                return Fail(" No energy-landscape softness for pair: " + pair);
            // Beyond this the Morse wall at the shortest distance leaves single precision.
            if (alpha * rmin > Max_Exponent) return Fail(" The energy-landscape parameters give no finite energy for pair: " + pair);
        } else if (!(n_p * n_pr[kn] > 0.0f)) {
            // The product of both quantum numbers goes under a square root that the charge term is
            // divided by, so it has to be above 0.
            return Fail(" No principal quantum number for the like-charged pair: " + pair);
        }
    }
    // With like-charged ions alone there would be repulsion and no well, hence no minimum that
    // means a site for the probe.
    if (!counter_ion)
        return Fail("The framework holds no counter-ion of the point atom " + std::string(text::Trimmed(ps.key)) +
                    ": no energy landscape");

    // Cleared once the input has passed, so a run that stops at the reach test below reports 0
    // pixels and not the count of an earlier map.
    if (options.npix) *options.npix = 0;
    arrays::Array<float, 3> e(ndimx, ndimy, ndimz);
    arrays::Array<std::int32_t, 3> count(ndimx, ndimy, ndimz);
    e.fill(0.0f);
    count.fill(0);
    const float rx = 1.0f / static_cast<float>(ndimx), ry = 1.0f / static_cast<float>(ndimy),
                rz = 1.0f / static_cast<float>(ndimz);
    // The cut-off in fractions of each cell edge, the unit that Translation_Range works in.
    const float ra = dmax / cell.Cell_Lengths[0], rb = dmax / cell.Cell_Lengths[1], rc = dmax / cell.Cell_Lengths[2];
    // Brings the like-charge sum, held as charge squared over distance, to the eV of the Morse sum
    // it is added to.
    constexpr double Coulomb = 14.39964485168457;
    // Holds what depends on the ion but not on the grid point, worked out once so that the
    // innermost loop needs no table look-up. A counter-ion uses pm, alpha and rmin; a like-charged
    // ion uses pc, rho and shift.
    struct Ion {
        Vec3_SP x;
        bool counter;
        float pm, pc, alpha, rmin, rho, shift;
    };
    std::vector<Ion> ions;
    for (const auto& a : ps.framework.Atoms) {
        const int kn = a.Ind[0];
        const int s_n = a.Charge < 0.0f ? -1 : 1;
        const float w = a.Free_Vars[0];
        // Screening length of the repulsion: radii of 1.0 and 1.4 give 0.74 x 2.4 = 1.776.
        const float rho = 0.74f * (ps.r_p + config.Radius[kn - 1]);
        // The initialisers follow the member order of Ion. The shift is the screened term's own
        // value at dmax; subtracting it brings each repulsion smoothly to 0 at the cut-off instead
        // of leaving a step there.
        Ion ion{a.X, s_n != ps.s_p, 0.0f, 0.0f, 0.0f, 0.0f, rho, std::erfc(dmax / rho) / dmax};
        if (ion.counter) {
            ion.pm = Pair_Morse_D0(ps.k_p, kn) * w;
            ion.alpha = Pair_Alpha(ps.k_p, kn);
            ion.rmin = Pair_Rmin(ps.k_p, kn);
        } else {
            // Charges of 1 and 2 with quantum numbers 4 and 4 at full occupancy give 2 / 4 = 0.5.
            // The product is not negative, as both charges carry the same sign, so this part can
            // only raise the energy.
            ion.pc = ps.q_p * a.Charge / std::sqrt(n_p * n_pr[kn]) * w;
        }
        ions.push_back(ion);
    }
    std::int64_t reached = 0;
    for (int k = 1; k <= ndimz; ++k)
        for (int j = 1; j <= ndimy; ++j)
            for (int i = 1; i <= ndimx; ++i) {
                const Vec3_SP p = Grid_Point(i, j, k, rx, ry, rz);
                int alo, ahi, blo, bhi, clo, chi;
                // The ranges depend on the grid point alone and are shared by all ions, which
                // presumes framework coordinates lying within one cell.
                Translation_Range(p[0], ra, alo, ahi);
                Translation_Range(p[1], rb, blo, bhi);
                Translation_Range(p[2], rc, clo, chi);
                float em = 0.0f, ec = 0.0f;
                std::int32_t terms = 0;
                for (const auto& ion : ions)
                    for (int tc = clo; tc <= chi; ++tc)
                        for (int tb = blo; tb <= bhi; ++tb)
                            for (int ta = alo; ta <= ahi; ++ta) {
                                const Vec3_SP xn{ion.x[0] + ta, ion.x[1] + tb, ion.x[2] + tc};
                                const float d = std::max(geometry::Distance_In_Cell(p, xn, cell), Shortest_Distance);
                                // Cuts the box of translations down to a sphere; the images passed
                                // over here are not counted as terms.
                                if (d > dmax) continue;
                                ++terms;
                                if (ion.counter) {
                                    // Morse term with its zero at infinite distance: at d = rmin
                                    // the exponential is 1, m is 0 and the energy is minus the
                                    // well depth. Far away m tends to -1 and the energy to 0.
                                    // Below rmin it climbs steeply.
                                    const float m = std::exp(ion.alpha * (ion.rmin - d)) - 1.0f;
                                    em += (m * m - 1.0f) * ion.pm;
                                } else {
                                    ec += (std::erfc(d / ion.rho) / d - ion.shift) * ion.pc;
                                }
                            }
                count(i, j, k) = terms;
                reached += terms;
                e(i, j, k) = static_cast<float>(static_cast<double>(em) + static_cast<double>(ec) * Coulomb);
            }
    // Without this test a cut-off shorter than the distance from the grid to the nearest ion would
    // give a map of zeros that looks like a flat landscape.
    if (reached == 0) return Fail("No framework ion lies within the distance cut-off of any map point");

    // The mobility volume needs all four options together. With one of them absent nothing is
    // evaluated and the others are left as they were, apart from npix, which has been cleared
    // above.
    const bool volume = options.delta && options.mobility_volume && options.emin && options.npix;
    float emin = 0.0f, mobility = 0.0f;
    std::int32_t npix = 0;
    if (volume) {
        // The threshold is measured from the lowest energy of the map, not from 0, so the minimum
        // itself is counted for a delta of 0 or more.
        emin = *std::min_element(e.data(), e.data() + e.size());
        for (std::int64_t n = 0; n < e.size(); ++n)
            if (e.data()[n] <= emin + *options.delta) ++npix;
        // Each point stands for an equal share of the cell: 500 points out of 100000 in a cell of
        // 1000 cubic angstroms make 5.
        mobility = static_cast<float>(npix * Cell_Volume_From_Constants(cell) /
                                      (static_cast<double>(ndimx) * ndimy * ndimz));
        *options.emin = emin;
        *options.npix = npix;
        *options.mobility_volume = mobility;
    }

    // Whether this option is present decides if a text map is written at all; its value selects
    // the layout further down. The binary grid is written in either case.
    if (options.density_map_layout) {
        const int u = Open_Map_File(map_name);
        if (u < 0) {
            // Sets the error but does not return, so the binary grid and the caller's arrays are
            // still delivered.
            Fail("The map file " + std::string(text::Trimmed(map_name)) + ".map cannot be written");
        } else {
            using io::Write_Formatted;
            using io::Write_Record;
            Write_Record(u, "BVEL Map Calculations using Linkval Program");
            Write_Record(u, "BVEL Map for species " + std::string(text::Trimmed(ps.key)));
            Write_Cell_Records(u, cell, spg, dmax);
            Write_Record(u, " Bond-Valence Energy parameters (D0,Rmin,alpha) for Morse Potential:  "
                            "D0*[{exp(alpha(dmin-d))-1}^2-1]");
            Write_Record(u, "   (data read from internal table or provided by the user)");
            Write_Record(u, "");
            // Species are numbered with the cations first, so these two ranges visit each
            // cation-anion pair once, in the index order of the pair tables.
            for (int ic = 1; ic <= config.Num_Cations; ++ic)
                for (int ja = config.Num_Cations + 1; ja <= config.Num_Species; ++ja) {
                    Write_Formatted(u, "(2(a,i3,a,a4))", {"   Type", ic, ": ", config.Species[ic - 1], " with type", ja,
                                                          ": ", config.Species[ja - 1]});
                    Write_Formatted(u, "(3(a,f9.5))", {"    D0  =", Pair_Morse_D0(ic, ja), "       Rmin =",
                                                       Pair_Rmin(ic, ja), "  Alpha =", Pair_Alpha(ic, ja)});
                    Write_Formatted(u, "(3(a,f9.5),a)",
                                    {"  Av. Coord.=", Pair_Avg_Coord(ic, ja), "    R0  =", Pair_R0(ic, ja),
                                     "   R-cutoff =", Pair_Cutoff(ic, ja),
                                     "   => Reference: " + std::string(Reference_Text(Pair_Ref(ic, ja)))});
                    Write_Radii_Record(u, config, ic, ja);
                    Write_Record(u, "");
                }
            Write_Formatted(u, "(a,i3,a)", {"   Principal Quantum Number (test ion): ",
                                            static_cast<int>(std::lround(n_p)),
                                            " for species: " + std::string(text::Trimmed(probe_species))});
            for (int s = 1; s <= config.Num_Species; ++s)
                Write_Formatted(u, "(a,i3,a)", {"   Principal Quantum Number: ", static_cast<int>(std::lround(n_pr[s])),
                                                " for species: " + config.Species[s - 1]});
            Write_Record(u, " List of atoms  ");
            Write_Record(u, "      Label  Species       X           Y           Z         Biso     OccFactor    Occupancy ");
            for (int n = 0; n < config.Num_Atoms; ++n) {
                // Leaves the probe's atoms out of the list: Active was cleared in the working
                // copy, and config.Atoms shares its indices.
                if (!ps.working.Atoms[n].Active) continue;
                const auto& a = config.Atoms[n];
                Write_Formatted(u, "(a5,a6,a6,t20,6f12.5)",
                                {"Atom ", a.Label.trimmed(), " " + a.Sfac_Symbol.str(), a.X[0], a.X[1], a.X[2], a.Biso,
                                 a.Occ, a.Free_Vars[0]});
            }
            Write_Record(u, "");
            Write_Record(u, " Expanded List of atoms  ");
            Write_Record(u, "    #      Label  Species     X           Y           Z         Biso     OccFactor    Occupancy ");
            for (int n = 0; n < ps.framework.Num_Atoms; ++n) {
                const auto& a = ps.framework.Atoms[n];
                Write_Formatted(u, "(i5,a6,a6,a6,t23,6f12.5)",
                                {n + 1, " Atom ", a.Label.trimmed(), " " + a.Sfac_Symbol.str(), a.X[0], a.X[1], a.X[2],
                                 a.Biso, a.Occ, a.Free_Vars[0]});
            }
            if (volume) {
                Write_Record(u, "");
                Write_Formatted(u, "(a,f10.4,a)", {"Value of delta for volumen calculation:", *options.delta, " eV"});
                Write_Volume_Records(u, mobility, cell);
                Write_Formatted(u, "(a,f10.4,a,i8)", {"Minum Energy (in eV):", emin,
                                                      "  Number of pixels with Emin < Energy < Emin+Delta: ", npix});
            }
            Write_Grid_Records(u, ndimx, ndimy, ndimz);
            // True gives the bare block of values; false gives one line per point with its
            // coordinates, energy and number of contributing terms.
            if (*options.density_map_layout) {
                Write_Density_Values(u, e);
            } else {
                Write_Record(u, "    X         Y         Z        Energy(eV)   #Contr.Terms");
                for (int k = 1; k <= ndimz; ++k)
                    for (int j = 1; j <= ndimy; ++j)
                        for (int i = 1; i <= ndimx; ++i) {
                            const Vec3_SP p = Grid_Point(i, j, k, rx, ry, rz);
                            Write_Formatted(u, "(3f10.5,f14.6,i12)", {p[0], p[1], p[2], e(i, j, k), count(i, j, k)});
                        }
            }
            io::Close_Unit(u);
        }
    }
    // Has to come before the moves below, which empty e and count into the caller's arrays.
    exports::Write_Binary_Grid(exports::View_Of(e), cell, "Bond Valence Energy Landscape",
                               std::string(text::Trimmed(map_name)) + "_bvel", "P");
    if (options.grid) *options.grid = std::move(e);
    if (options.counts) *options.counts = std::move(count);
}

void Calc_BVS_Map(const Bond_Valence_Config_Type& config, const symmetry::Space_Group_Type& spg,
                  const cells::Cell_Type& cell, std::string_view map_name, std::int32_t ndimx, std::int32_t ndimy,
                  std::int32_t ndimz, std::string_view probe_species, float dmax, const BVS_Map_Options& options)
{
    if (config.Num_Atoms < 1 || ndimx < 1 || ndimy < 1 || ndimz < 1) return;
    if (!Grid_Allowed(ndimx, ndimy, ndimz)) return;
    Probe_Setup ps;
    if (!Prepare(config, spg, probe_species, ps)) return;
    if (!Tables_Set(config, {&Pair_D0, &Pair_B0})) return;
    if (!Reach_Allowed(cell, dmax, static_cast<std::int64_t>(ndimx) * ndimy * ndimz, ps.framework.Atoms.size())) return;
    // Releases the working copy, which is not used again here; unlike in the energy map, the atom
    // list below is taken straight from config and includes the probe.
    ps.working = {};
    // The valence is the number after the sign of the key.
    const auto sign = ps.key.find_first_of("+-");
    float valence = 0.0f;
    // The number is read without its sign, to match a sum of bond valences that is never negative:
    // "O-2" gives 2 and "NA+1" gives 1. The test for a missing sign has to come first, as the
    // substring starts right after it.
    if (sign == std::string::npos || io::Read_List_Internal(ps.key.substr(sign + 1), {valence}) != 0)
        return Fail("The point atom " + std::string(probe_species) + " has no valence after its sign");
    for (const auto& a : ps.framework.Atoms) {
        const int kn = a.Ind[0];
        if ((a.Charge < 0.0f ? -1 : 1) == ps.s_p) continue;
        const float b0 = Pair_B0(ps.k_p, kn);
        const std::string pair = std::string(text::Trimmed(config.Species[ps.k_p - 1])) + "-" +
                                 std::string(text::Trimmed(config.Species[kn - 1]));
        // Applies to oppositely charged pairs alone, since the repulsion between like charges uses
        // radii and no tabulated parameters.
        if (!(b0 > 0.0f) || !std::isfinite(b0) || !std::isfinite(Pair_D0(ps.k_p, kn)))
            return Fail(" No bond-valence softness for pair: " + pair);
        // As d shrinks, the exponent (d0 - d) / B0 approaches d0 / B0, so bounding that ratio
        // bounds every bond term. A d0 of 1.8 with a B0 of 0.37 gives about 4.9.
        if (Pair_D0(ps.k_p, kn) / b0 > Max_Exponent)
            return Fail(" The bond-valence parameters give no finite sum for pair: " + pair);
    }

    arrays::Array<float, 3> b(ndimx, ndimy, ndimz);
    b.fill(0.0f);
    // A grid point whose valence sum comes close to the probe's own valence, kept as a possible
    // site; dev is the distance from that valence.
    struct Candidate {
        Vec3_SP x;
        float sum, dev;
    };
    std::vector<Candidate> store;
    if (!options.delta) store.reserve(static_cast<std::size_t>(ndimx));
    const float rx = 1.0f / static_cast<float>(ndimx), ry = 1.0f / static_cast<float>(ndimy),
                rz = 1.0f / static_cast<float>(ndimz);
    const float ra = dmax / cell.Cell_Lengths[0], rb = dmax / cell.Cell_Lengths[1], rc = dmax / cell.Cell_Lengths[2];
    std::int64_t accepted = 0;
    for (int k = 1; k <= ndimz; ++k)
        for (int j = 1; j <= ndimy; ++j)
            for (int i = 1; i <= ndimx; ++i) {
                const Vec3_SP p = Grid_Point(i, j, k, rx, ry, rz);
                int alo, ahi, blo, bhi, clo, chi;
                Translation_Range(p[0], ra, alo, ahi);
                Translation_Range(p[1], rb, blo, bhi);
                Translation_Range(p[2], rc, clo, chi);
                float sb = 0.0f, sr = 0.0f;
                for (const auto& a : ps.framework.Atoms) {
                    const int kn = a.Ind[0];
                    const bool like = (a.Charge < 0.0f ? -1 : 1) == ps.s_p;
                    const float r = 0.99f * (ps.r_p + config.Radius[kn - 1]);
                    // The pair tables are filled for cation with anion, so for a like-charged ion
                    // d0 and b0 carry no meaning; that branch leaves them unused.
                    const float d0 = Pair_D0(ps.k_p, kn), b0 = Pair_B0(ps.k_p, kn), w = a.Free_Vars[0];
                    for (int tc = clo; tc <= chi; ++tc)
                        for (int tb = blo; tb <= bhi; ++tb)
                            for (int ta = alo; ta <= ahi; ++ta) {
                                const Vec3_SP xn{a.X[0] + ta, a.X[1] + tb, a.X[2] + tc};
                                const float d = std::max(geometry::Distance_In_Cell(p, xn, cell), Shortest_Distance);
                                if (d > dmax) continue;
                                // The repulsion is not weighted by occupancy, while the bond
                                // valence is: a half-occupied counter-ion contributes half a bond,
                                // but a half-occupied like ion blocks the point in full.
                                if (like)
                                    sr += std::pow(r / d, 18.0f);
                                else
                                    sb += w * std::exp((d0 - d) / b0);
                            }
                }
                const float dev = std::fabs(sb - valence);
                if (options.delta) {
                    // With delta given, a point keeps its sum only when the valence fits and no
                    // like ion is near; otherwise it stays 0. One like ion at 1.3 r adds about
                    // 0.009 and passes, while at 1.25 r it adds about 0.018 and does not.
                    if (dev <= *options.delta && sr <= 0.01f) {
                        b(i, j, k) = sb;
                        ++accepted;
                    }
                    continue;
                }
                b(i, j, k) = sb;
                // At most ndimx candidates are stored. Once that number is reached, later points
                // are passed over even where they would improve on a stored neighbour.
                if (!(dev < 0.15f) || store.size() >= static_cast<std::size_t>(ndimx)) continue;
                // Neighbouring grid points around one site would fill the list, so points closer
                // than 0.8 to a stored candidate compete with it and the one with the smaller
                // deviation stays.
                auto near = std::find_if(store.begin(), store.end(), [&](const Candidate& c) {
                    return geometry::Distance_In_Cell(c.x, p, cell) < 0.8f;
                });
                if (near == store.end())
                    store.push_back({p, sb, dev});
                else if (std::fabs(valence - near->sum) > dev)
                    *near = {p, sb, dev};
            }
    float mobility = 0.0f;
    if (options.delta && options.mobility_volume) {
        mobility = static_cast<float>(accepted * Cell_Volume_From_Constants(cell) /
                                      (static_cast<double>(ndimx) * ndimy * ndimz));
        *options.mobility_volume = mobility;
    }
    std::vector<int> order(store.size());
    if (!store.empty()) {
        std::vector<float> devs;
        for (const auto& c : store) devs.push_back(c.dev);
        // Leaves the candidates in place and fills order with their positions ranked by deviation.
        // The entries are 1-based, hence the "- 1" where they are used below.
        mathgen::SORT_R(devs, static_cast<int>(devs.size()), order);
    }

    // This map always gets its text file, with or without delta; a failure to open it is recorded
    // and the binary grid still follows.
    const int u = Open_Map_File(map_name);
    if (u < 0) {
        Fail("The map file " + std::string(text::Trimmed(map_name)) + ".map cannot be written");
    } else {
        using io::Write_Formatted;
        using io::Write_Record;
        Write_Record(u, "BVS Map Calculations using Linkval Program");
        Write_Record(u, "BVS Map for species " + std::string(text::Trimmed(ps.key)));
        Write_Cell_Records(u, cell, spg, dmax);
        Write_Record(u, "");
        Write_Record(u, " Bond-Valence parameters (d0,B0) for Zachariasen formula:  s= exp{(d0-d)/B0}");
        Write_Record(u, "   (data read from internal table or provided by the user)");
        Write_Record(u, "");
        for (int ic = 1; ic <= config.Num_Cations; ++ic)
            for (int ja = config.Num_Cations + 1; ja <= config.Num_Species; ++ja) {
                Write_Formatted(u, "(2(a,i3,a,a4),2(a,f6.3),a)",
                                {"   Type", ic, ": ", config.Species[ic - 1], " with type", ja, ": ",
                                 config.Species[ja - 1], " d0=", Pair_D0(ic, ja), "    B0=", Pair_B0(ic, ja),
                                 "   => Reference: " + std::string(Reference_Text(Pair_Ref(ic, ja)))});
                Write_Radii_Record(u, config, ic, ja);
                Write_Record(u, "");
            }
        Write_Record(u, "! List ot atoms  ");
        for (int n = 0; n < config.Num_Atoms; ++n) {
            const auto& a = config.Atoms[n];
            Write_Formatted(u, "(a,t20,5f12.5)", {"Atom " + std::string(a.Label.trimmed()) + "  " + a.Sfac_Symbol.str(),
                                                  a.X[0], a.X[1], a.X[2], a.Biso, a.Occ});
        }
        // The report follows the mode of the run: with delta the volume, if it was asked for, and
        // without it the list of candidate sites, which is gathered in that mode alone.
        if (options.delta) {
            if (options.mobility_volume) {
                Write_Record(u, "");
                Write_Formatted(u, "(a,f10.4,a)",
                                {"Value of delta for volumen calculation:", *options.delta, " valence units"});
                Write_Volume_Records(u, mobility, cell);
            }
        } else {
            Write_Record(u, "! List ot favourable positions for inserting the species " +
                                std::string(text::Trimmed(ps.key)));
            for (std::size_t m = 0; m < order.size(); ++m) {
                const auto& c = store[order[m] - 1];
                Write_Formatted(u, "(a,i4,a,3f10.5,a,f8.3)", {"#", static_cast<int>(m + 1), "  Position: (", c.x[0],
                                                              c.x[1], c.x[2], ")  Valence: ", c.sum});
            }
        }
        Write_Grid_Records(u, ndimx, ndimy, ndimz);
        Write_Density_Values(u, b);
        io::Close_Unit(u);
    }
    // Reads b, so it must stay ahead of the move that hands the grid to the caller.
    exports::Write_Binary_Grid(exports::View_Of(b), cell, "Bond Valence Map",
                               std::string(text::Trimmed(map_name)) + "_bvs", "P");
    if (options.grid) *options.grid = std::move(b);
}

}  // namespace halvane::bond_valence
