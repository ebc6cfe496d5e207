// Gransim's powder pattern over the library's reflections, structure factors and the stacking
// library's pseudo-Voigt.
#include "tools/gransim/powder_pattern.h"

#include <cmath>
#include <complex>

#include "halvane/annealing/structure_factors/hkl_structure_factor.h"
#include "halvane/annealing/structure_factors/reflection_structure_factors.h"
#include "halvane/annealing/structure_factors/scatterer_factors.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/math_state.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/trig.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/crystal/atom_listing.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/crystal/reflection_generation.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/symmetry/spacegroup_listing.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "stacking/peak_profiles.h"

namespace bremtok::gransim {

namespace io = halvane::io;
namespace text = halvane::text;
namespace sfac = halvane::sfac;
namespace refl = halvane::reflections;
namespace mg = halvane::mathgen;

namespace {

// Turns a structure, or a random supercell grown from it, into a calculated powder pattern and its
// two output files. Calc_Powder_Pattern drives the run: Compute_Powder_Pattern checks the
// conditions, gathers atoms and reflections in one Calculation_Type, puts |F| on each reflection,
// stores the scale in the state's conditions and hands over to Sum_Pattern_Profiles. Refusals
// travel back as text, and an empty text means the step succeeded. The library reports through
// shared error flags, so a flag has to be cleared before a group of calls and tested after it.
constexpr float Degrees_Per_Radian = 57.29577951308232f;

// The tail takes 39 characters and the joining blank one, so a title of up to 140 characters keeps
// lambda and both sizes whole; a longer one pushes them past the cut at 180.
std::string Pattern_Title(const Pattern_Conditions& c)
{
    const std::string t(text::Trimmed(text::Adjust_Left(c.Title)));
    const std::string tail = io::Format("(a,f7.4,2f7.1)", {" => lambda,Ls,Gs: ", c.Lambda, c.Ls, c.Gs});
    return (t + " " + tail).substr(0, 180);
}

// Takes the supercell from calc, not from the switch in the state, so the report describes what
// was computed. The cell and group written first are those of the loaded structure; the
// supercell's own cell follows when there is one.
void Write_Report_Body(int u, const Gransim_State& s, const Calculation_Type& calc)
{
    const Pattern_Conditions& c = s.Cond;
    io::Write_Formatted(u, "(/,/,6(a,/))",
                        {"              ------ PROGRAM: POWDER PATTERN CALCULATION  ------",
                         "                     ---- Version 0.1 April-2009----",
                         "    ***********************************************************************",
                         "    * Calculates powder diffraction patterns from a *.KVF or a *.CIF file *",
                         "    ***********************************************************************",
                         "                            (April 2009)"});
    halvane::cells::Write_Crystal_Cell(s.Cell, u);
    halvane::symmetry::Write_SpaceGroup_Info(s.Spg, u);
    if (calc.Supercell) {
        const Supercell_Type& sc = *calc.Supercell;
        io::Write_Formatted(u, "(/,a)", {" -- SUPERCELL Calculations, atoms randomly generated around ideal positions"});
        io::Write_Formatted(u, "(a)", {" -- The Effective Space Group after atom randomization is 'P 1' "});
        io::Write_Formatted(u, "(a,f8.4)", {" -- Box side for atom generation in angstroms: ", s.Box_Side});
        io::Write_Formatted(u, "(a,i3,2(a,i3))", {"    Ormsay : ", s.N1, " x ", s.N2, " x ", s.N3});
        io::Write_Formatted(u, "(a,3f9.5)", {"    Fractional (Subcell) Box Values for atom generation: ", sc.Half_Box[0],
                                             sc.Half_Box[1], sc.Half_Box[2]});
        halvane::cells::Write_Crystal_Cell(sc.Cell, u);
        io::Write_Formatted(u, "(/,a)", {"    THE LIST OF RANDOMLY GENERATED ATOMS IS GIVEN BELOW .... "});
    }
    // These are the working atoms: the listed sites with their multiplicities, or each displaced
    // atom of the supercell.
    halvane::atoms::Write_Atom_List(calc.Atoms, std::nullopt, u);
    io::Write_Formatted(u, "(a)", {" "});
    io::Write_Formatted(u, "(a)", {" "});
    io::Write_Formatted(u, "(/,a)", {c.Job != 0 ? " => CALCULATION OF NEUTRON POWDER DIFFRACTION PATTERN"
                                                : " => CALCULATION OF X-RAY POWDER DIFFRACTION PATTERN "});
    io::Write_Formatted(u, "(a,4f10.5)", {" => Resolution parameters UVWX: ", c.U, c.V, c.W, c.X});
    io::Write_Formatted(u, "(a,f10.5)", {" => Lambda: ", c.Lambda});
    io::Write_Formatted(u, "(a,f10.5,a)", {" => Background level: ", c.Background, " counts"});
    io::Write_Formatted(u, "(a,2f10.2)", {" => Lorentzian and Gaussian sizes: ", c.Ls, c.Gs});
    io::Write_Formatted(u, "(a,3f10.5)", {" => 2Theta range and step: ", c.Thmin, c.Step, c.Thmax});
    io::Write_Formatted(u, "(a,3f10.5)", {" => Maximum sin(Theta)/Lambda (for generating reflections): ", c.Stl_Max});
    if (s.Reflection_List) sfac::List_Reflections_Structure_Factors(u, calc.Reflections, c.Job != 0 ? "NUC" : "XRA");
}

// True needs both the open and the close to return 0, so a report that cannot be closed properly
// counts as a failed write.
bool Write_Report(const std::string& file, const Gransim_State& s, const Calculation_Type& calc)
{
    int u = 0;
    halvane::strings::Get_Free_Unit(u);
    if (io::Open_Whole_File(u, file) != 0) return false;
    Write_Report_Body(u, s, calc);
    return io::Close_Unit(u) == 0;
}

}  // namespace

// The first tests are written as !(a > b) so that a NaN, for which each comparison is false, is
// refused along with zero and negative values.
std::string Check_Conditions(const Pattern_Conditions& c)
{
    if (!(c.Step > 0.0f)) return "The 2Theta step must be positive!";
    if (!(c.Thmax > c.Thmin)) return "T_max must be above T_min!";
    if (!(c.Ls > 0.0f) || !(c.Gs > 0.0f)) return "The Lorentzian and Gaussian sizes must be positive!";
    if (!(c.Lambda > 0.0f)) return "The wavelength must be positive!";
    // The count is compared as a float, before Sum_Pattern_Profiles turns the same expression into
    // an int, because converting a float too large for int is undefined. A range of 120 degrees at
    // a step of 0.0001 gives about 1200001 points and is refused.
    if ((c.Thmax - c.Thmin) / c.Step + 1.02f > static_cast<float>(Max_Pattern_Points))
        return "The pattern would hold more than " + std::to_string(Max_Pattern_Points) + " points!";
    return {};
}

// Rebuilds p from nothing, then works out width, shape and height for one reflection at a time and
// adds its peak over a window of the grid. Scale must already be set in c. The background stays
// out of Ycalc, since Pattern_File_Lines adds it. A refusal can leave p partly filled.
std::string Sum_Pattern_Profiles(const Pattern_Conditions& c, const refl::Reflection_List_Type& r,
                                 halvane::patterns::Diffraction_Pattern_Type& p)
{
    p = halvane::patterns::Diffraction_Pattern_Type{};
    // Counts both ends of the range, with 0.02 to absorb rounding in the quotient: 10 to 20 by
    // 0.02 gives 500 + 1.02, cut to 501, and a quotient of 499.99 still gives 501. Keep it equal
    // to the expression in Check_Conditions, or the limit there no longer guards this size.
    const int n = static_cast<int>((c.Thmax - c.Thmin) / c.Step + 1.02f);
    halvane::patterns::Clear_Patterns_Error();
    halvane::patterns::Allocate_Diffraction_Pattern(p, n);
    if (halvane::patterns::Patterns_Error) return std::string(halvane::patterns::Patterns_Error_Message.trimmed());
    p.Title = Pattern_Title(c);
    // Each abscissa comes from its index rather than from the previous point, so rounding errors
    // do not pile up along a long grid.
    for (int i = 0; i < n; ++i) p.X[static_cast<std::size_t>(i)] = c.Thmin + static_cast<float>(i) * c.Step;
    p.X_Min = c.Thmin;
    // This is the requested end, which the last point may not reach: 10 to 20.05 by 0.1 gives 101
    // points ending at 20.0.
    p.X_Max = c.Thmax;
    p.Step = c.Step;
    p.Constant_Step = true;
    p.Ycalc_Given = true;
    const std::span<const float> grid(p.X);
    for (int k = 0; k < r.Nref && k < static_cast<int>(r.Ref.size()); ++k) {
        const refl::Reflection_Type& h = r.Ref[static_cast<std::size_t>(k)];
        // Stl is sin(theta)/lambda, so Bragg's law reduces to a product: 0.25 at a wavelength of
        // 1.54 gives 0.385, a peak near 2theta = 45.3.
        const float sin_t = h.Stl * c.Lambda;
        // The absolute value keeps the root real when rounding carries sin_t just past 1 near
        // backscattering.
        const float cos_t = std::sqrt(std::fabs(1.0f - sin_t * sin_t));
        const float tan_t = sin_t / cos_t;
        const float tth = 2.0f * mg::Asind_SP(sin_t);
        const float size_g = Degrees_Per_Radian * c.Lambda / c.Gs;
        // Squared Gaussian widths add: the instrument's U, V, W curve and the size term, which
        // grows as 1/cos(theta). With lambda 1.54 and Gs 1000, size_g is 0.088 degrees. V may be
        // negative, hence the test below. At cos_t = 0 the sum is NaN, which passes that test and
        // is caught by the one on the width.
        const float hg2 = c.U * tan_t * tan_t + c.V * tan_t + c.W + size_g * size_g / (cos_t * cos_t);
        if (hg2 < 0.0f)
            return io::Format("(a,f8.3,a)", {"The Gaussian width is negative at 2Theta =", tth,
                                             ": check U, V and W!"});
        const float hg = std::sqrt(hg2);
        // Lorentzian widths add linearly, unlike the Gaussian ones: the size term over cos(theta)
        // plus X tan(theta).
        const float hl = Degrees_Per_Radian * c.Lambda / c.Ls / cos_t + c.X * tan_t;
        const float hg_2 = hg * hg, hl_2 = hl * hl;
        // The Thompson-Cox-Hastings form: the fifth power of the total width as a polynomial in
        // the Gaussian and Lorentzian widths. With both at 0.1 the coefficients add up to 11.671,
        // and the fifth root gives a width of 0.1635.
        const float sum = hg_2 * hg_2 * hg + 2.69269f * hg_2 * hg_2 * hl + 2.42843f * hg_2 * hg * hl_2 +
                          4.47163f * hg_2 * hl_2 * hl + 0.07842f * hg * hl_2 * hl_2 + hl_2 * hl_2 * hl;
        const float width = std::pow(sum, 0.2f);
        // A peak at 2theta = 180 has no finite width and no point on the grid.
        if (!std::isfinite(width) || !(width > 0.0f)) continue;
        const float q = hl / width;
        // The Lorentzian share follows from q = hl / width. Equal widths give q = 0.612 and eta =
        // 0.683. The floor keeps the share above zero.
        const float eta = std::max(1.36603f * q - 0.47719f * q * q + 0.11116f * q * q * q, 0.000001f);
        const int ke = mg::Nint(10.0f * eta);
        // Lorentzian tails fall off slowly, so the window widens with eta. An eta of 0.683 rounds
        // to ke = 7 and reaches 60 widths, or 9.8 degrees each way for a width of 0.1635.
        const float reach = (ke <= 2 ? 25.0f : ke <= 5 ? 45.0f : ke <= 7 ? 60.0f : 90.0f) * width;
        // Grid positions count from 1 here, hence the i - 1 below. Clamping keeps the window on
        // the grid, so a peak centred outside the range can still add its tail; if i2 falls below
        // i1 nothing is added.
        const int i1 = std::max(mg::Locate_Interval_N(grid, n, tth - reach), 1);
        const int i2 = std::min(mg::Locate_Interval_N(grid, n, tth + reach), n);
        // X-rays are polarised by the scattering: (1 + cos^2 2theta) / 2 of an unpolarised beam
        // (the form gives no monochromator); neutrons are not.
        const float cos_2t = 1.0f - 2.0f * sin_t * sin_t;
        // At sin_t = 0.5, which is 2theta = 60, cos_2t is 0.5 and the X-ray factor 0.625.
        const float polarisation = c.Job == 0 ? 0.5f * (1.0f + cos_2t * cos_2t) : 1.0f;
        // For Mult 6, Scale 0.01, Fcalc 20 and polarisation 0.625 at sin_t = 0.5, this is 6 * 0.01
        // * 400 * 0.625 / 0.433, about 34.6.
        const float intensity = static_cast<float>(h.Mult) * c.Scale * h.Fcalc * h.Fcalc * polarisation /
                                (2.0f * cos_t * sin_t * sin_t);
        const float par[2] = {width, eta};
        for (int i = i1; i <= i2; ++i) {
            const auto at = static_cast<std::size_t>(i - 1);
            p.Ycalc[at] += intensity * stacking::PV_Profile_Value(p.X[at] - tth, stacking::Profile_Par(par));
        }
    }
    return {};
}

// The conditions and the volume are checked before calc is reset, so those refusals leave calc as
// it was. Later ones leave it partly filled.
std::string Compute_Powder_Pattern(Gransim_State& s, Calculation_Type& calc)
{
    Pattern_Conditions& c = s.Cond;
    if (const std::string refused = Check_Conditions(c); !refused.empty()) return refused;
    // The volume divides the scale and enters the estimate of the number of reflections, so it
    // must be above zero.
    if (!(s.Cell.Volume > 0.0f)) return "The cell parameters give no volume!";
    calc = Calculation_Type{};
    // From here on the work goes through these two pointers, which the supercell branch turns to
    // its own cell and P 1 group. They point into s or calc, and both outlive the call.
    const halvane::cells::Cell_Type* cell = &s.Cell;
    const halvane::symmetry::Space_Group_Type* spg = &s.Spg;
    refl::Clear_Reflection_Error();
    if (s.Supercell) {
        // A new generator for each calculation lets a fixed seed give the same displacements every
        // time.
        std::mt19937 random = Supercell_Generator(s);
        calc.Supercell.emplace();
        const std::string refused = Generate_Supercell_Atoms(s, random, *calc.Supercell);
        if (!refused.empty()) {
            // Generate_Supercell_Atoms can return with the shared tolerance at 0.0011, so this
            // path must restore it as the successful one does.
            mg::Init_Eps();
            return refused;
        }
        calc.Atoms = calc.Supercell->Atoms;
        cell = &calc.Supercell->Cell;
        spg = &calc.Supercell->P1;
        const int room = refl::Estimate_Num_Reflections(c.Stl_Max, cell->Volume, std::nullopt, 1);
        refl::Generate_Sorted_Reflection_List(*cell, *spg, true, 0.0f, c.Stl_Max, "s", room, calc.Reflections);
        // Restored only now because the reflections of the supercell are generated under the
        // tighter setting left by the atom step.
        mg::Init_Eps();
    } else {
        int status = 0;
        halvane::atoms::Allocate_Atom_List(s.Atoms.Num_Atoms, calc.Atoms, &status);
        if (status != 0) return "Error allocating the atom list";
        calc.Atoms = s.Atoms;
        // The listing shows each site's multiplicity.
        for (int i = 0; i < calc.Atoms.Num_Atoms && i < static_cast<int>(calc.Atoms.Atoms.size()); ++i) {
            auto& at = calc.Atoms.Atoms[static_cast<std::size_t>(i)];
            // Written into the copy, so the state's own atom list keeps its values.
            at.Mult = halvane::symmetry::Get_Site_Multiplicity(at.X, *spg);
        }
        // Room for every lattice point of the sphere: the estimate per set of equivalents runs
        // short for small cells, where a full list would refuse the pattern.
        const int room = refl::Estimate_Num_Reflections(c.Stl_Max, cell->Volume, std::nullopt, 1);
        refl::Generate_Sorted_Reflection_List(*cell, *spg, true, 0.0f, c.Stl_Max, "s", room, calc.Reflections);
    }
    // One test serves both branches; the flag was cleared before either of them ran.
    if (refl::Reflection_Error) return std::string(refl::Reflection_Error_Message.trimmed());

    halvane::Clear_Error(sfac::SFac_Error, sfac::SFac_Error_Message);
    // Job 0 means X-rays, whose scattering factors also need the wavelength; any other value means
    // neutrons.
    if (c.Job != 0)
        sfac::Setup_Scattering_Factors(calc.Atoms, "NUC");
    else
        sfac::Setup_Scattering_Factors(calc.Atoms, "XRA", c.Lambda);
    if (sfac::SFac_Error) return std::string(sfac::SFac_Error_Message.trimmed());
    const std::string_view radiation = c.Job != 0 ? "N" : "X";
    for (refl::Reflection_Type& h : calc.Reflections.Ref) {
        float f2 = 0.0f;
        std::complex<float> f;
        sfac::Calc_Hkl_Structure_Factor("P", radiation, h.Hkl, h.Stl * h.Stl, calc.Atoms, *spg, f2, std::nullopt, &f);
        // The call returns the squared modulus, while Fcalc holds the modulus, which
        // Sum_Pattern_Profiles squares again.
        h.Fcalc = std::sqrt(f2);
        h.F_Real = f.real();
        h.F_Imag = f.imag();
        h.Phase = mg::Atan2d_SP(f.imag(), f.real());
    }
    if (sfac::SFac_Error) return std::string(sfac::SFac_Error_Message.trimmed());
    // Replaces whatever scale the conditions held. It must come before the summing below, which
    // reads it from c.
    c.Scale = 1.0f / cell->Volume;
    // The group's structure factor sums each form Occ over its M operators, M times that of the
    // supercell's atoms, which hold occupancies: the supercell's pattern stands on the cell's scale.
    if (s.Supercell) {
        // Squared because intensity goes with |F|^2: for M = 4 and a supercell volume of 800,
        // 0.00125 becomes 0.02.
        const float m = static_cast<float>(s.Spg.Multiplicity);
        c.Scale *= m * m;
    }
    return Sum_Pattern_Profiles(c, calc.Reflections, calc.Pattern);
}

// A pattern of 501 points gives two heading lines and 63 lines of values, the last holding five.
std::vector<std::string> Pattern_File_Lines(const Pattern_Conditions& c, const halvane::patterns::Diffraction_Pattern_Type& p)
{
    std::vector<std::string> lines = {"!" + std::string(p.Title.trimmed()),
                                      io::Format("(3f10.4)", {c.Thmin, c.Step, c.Thmax})};
    const int n = p.Num_Points;
    for (int i = 0; i < n; i += 8) {
        std::vector<io::Out_Item> v;
        // The background enters the output here, so the values in Ycalc stay pure peak sums.
        for (int j = i; j < std::min(i + 8, n); ++j) v.emplace_back(p.Ycalc[static_cast<std::size_t>(j)] + c.Background);
        lines.push_back(io::Format("(8f16.4)", std::span<const io::Out_Item>(v)));
    }
    return lines;
}

// Each step runs only while refused is empty, so the first failure skips the rest and is the one
// shown. The pattern file goes first and stays on disk if the report then fails. Status is left
// alone on success.
void Calc_Powder_Pattern(Gransim_State& s)
{
    Calculation_Type calc;
    std::string refused = Compute_Powder_Pattern(s, calc);
    const std::string pattern_file(text::Trimmed(s.Output_File));
    const std::string report = std::string(text::Trimmed(s.Code)) + ".powder";
    if (refused.empty() && io::Write_Whole_File(pattern_file, Pattern_File_Lines(s.Cond, calc.Pattern)) != 0)
        refused = io::Write_Failure_Message(pattern_file);
    if (refused.empty() && !Write_Report(report, s, calc)) refused = io::Write_Failure_Message(report);
    if (refused.empty()) return;
    halvane::message_boxes::Error_Message(refused.substr(0, 150));
    s.Status = 1;
}

}  // namespace bremtok::gransim
