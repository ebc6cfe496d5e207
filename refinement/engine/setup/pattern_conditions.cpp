// Per-pattern conditions of the set-up: background points, excluded regions, supplied
// scattering data, global parameters, calculated abscissae, point limit, anode index.
#include "refinement/engine/setup/pattern_conditions.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/crystal/tube_wavelengths.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/setup_lines.h"
#include "refinement/engine/setup/global_parameter_lines.h"
#include "refinement/engine/setup/setup_run.h"
#include "refinement/engine/structure_factors/scattering_factors.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
using namespace setup_lines;

namespace {

using Items = std::vector<io::Out_Item>;

// Serves listings whose item count is known only at run time. The span only views the vector, so
// the items must outlive the call.
void Write_Items(int unit, std::string_view format, const Items& items)
{
    Write(unit, format, std::span<const io::Out_Item>(items));
}

// The background heights of pattern p start at global slot 14.
constexpr Integer Height_Slot = 13;

// Each point adds three items in a fixed order, position, height and code, to match the three
// numbers of a format row. Heights and codes live among the global parameters, not beside the
// positions: point 1 is read from slot 13 + 1 = 14, point 6 from slot 19.
void List_Background_Points(Integer p)
{
    const Job_Model& m = Job();
    Items items{" => Background ==> ", "    Position   Intensity"};
    for (Integer i = 1; i <= m.Patterns.Nba(p); ++i) {
        items.emplace_back(m.Patterns.Bkg_Pos(i, p));
        items.emplace_back(m.Globals.Pattern_Par(Height_Slot + i, p));
        items.emplace_back(m.Globals.Pattern_Par_Code(Height_Slot + i, p));
    }
    Write_Items(Listing_Unit, "(a,/,a,/,20(3f12.2,/))", items);
    Line(Listing_Unit, " ");
}

// Clearing the code here changes the job and not just the listing. The height keeps its value;
// only its refinement code goes to 0.
void Fix_Excluded_Background_Points(Integer p)
{
    Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    if (!ps.Bkg_Refined(p) || ps.Nba(p) <= 0) return;
    for (Integer k = 1; k <= ps.Nex(p); ++k) {
        for (Integer i = 1; i <= ps.Nba(p); ++i) {
            const Real pos = ps.Bkg_Pos(i, p);
            // Both bounds belong to the region: with 20 to 25 excluded, a point at exactly 25 is
            // fixed. The regions form the outer loop, so a point lying in two overlapping regions
            // is reported twice, with the same result.
            if (!(pos >= ps.Excl_Low(k, p) && pos <= ps.Excl_High(k, p))) continue;
            m.Globals.Pattern_Par_Code(Height_Slot + i, p) = 0.0f;
            Write(Listing_Unit, "(2(a,f12.2))", {" => Background height fixed to", m.Globals.Pattern_Par(Height_Slot + i, p),
                                                 " at point (in excluded region): ", pos});
        }
    }
}

void List_Excluded_Regions(Integer p)
{
    const Pattern_Setup& ps = Job().Patterns;
    Items items{" => Excluded regions for Pattern#", p, "    From     to"};
    for (Integer k = 1; k <= ps.Nex(p); ++k) {
        items.emplace_back(ps.Excl_Low(k, p));
        items.emplace_back(ps.Excl_High(k, p));
    }
    Write_Items(Listing_Unit, "(/,a,i3,/,a,/,20(2f12.4,/))", items);
}

void List_Scattering_Factors(Integer p, Integer n)
{
    const Scattering_Tables& t = Job().Scattering;
    for (Integer s = 1; s <= n; ++s) {
        Items items{t.Species_Name(s, p), t.Scatt_Real(s, p), t.Scatt_Imag(s, p)};
        for (Integer c = 1; c <= 9; ++c) items.emplace_back(t.Form_Coeff(c, s, p));
        Write_Items(Listing_Unit, "(' -> For ',a,' Dfp=',f10.6,' Dfpp=',f10.6,/,'    Coefficients: ',9f10.6)", items);
    }
}

// Electron factors follow from the X-ray-like coefficients by the Mott formula: the supplied
// entries take no anomalous terms.
void Electron_Factor_Lines(Integer p, Integer n)
{
    Scattering_Tables& t = Job().Scattering;
    Line(Listing_Unit, " => Electron diffraction, scattering factors calculated using the Mott formula fe=(Z-fx(s))/s^2");
    Line(Listing_Unit, "    The coefficients below correspond to the calculation of fx(s)= Sum{a(i)exp(-b(i)*s^2)}+c  ");
    for (Integer s = 1; s <= n; ++s) t.Scatt_Real(s, p) = t.Scatt_Imag(s, p) = 0.0f;
}

// Factors given as tables (Nsc < 0): each species with its points R* = 1000/d and F(R*).
void List_Scattering_Tables(Integer p, Integer n)
{
    // For these entries Form_Coeff holds the F values of the table, one per point, paired with
    // Form_Table_X, and not the coefficients of a formula.
    const Scattering_Tables& t = Job().Scattering;
    Write(Listing_Unit, "(/,a,/)", {"     *(Tables for Linear Interpolation)*"});
    for (Integer s = 1; s <= n; ++s) {
        Write(Listing_Unit, "(a,a,a,f10.6,a,f10.6)",
              {" => For ", t.Species_Name(s, p), " Dfp=", t.Scatt_Real(s, p), " Dfpp=", t.Scatt_Imag(s, p)});
        Write(Listing_Unit, "(a,/)", {" =>  R*=1000/d       F(R*)   "});
        // The count is held within the table before it serves as a loop bound; a negative count
        // lists no rows.
        const Integer points = std::clamp<Integer>(t.Form_Table_Count(s, p), 0, N_FORM);
        for (Integer i = 1; i <= points; ++i)
            Write(Listing_Unit, "(4x,f10.5,4x,f10.5)", {t.Form_Table_X(i, s, p), t.Form_Coeff(i, s, p)});
    }
}

// The supplied entries are completed and listed in the pattern's scattering tables; the
// control file's own entries stay as read.
void List_Pattern_Scattering(Integer p)
{
    Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    Scattering_Tables& t = m.Scattering;
    const Integer job = ps.Job(p);
    // The sign of Nsc only tells tables from coefficients, so -3 means three species given as
    // tables.
    const Integer n = ps.Nsc(p) < 0 ? -ps.Nsc(p) : ps.Nsc(p);
    const bool neutron = Abs_Is(job, 1) || Abs_Is(job, 3);
    // Has to come first: the kinds, names and factors used below are those of the pattern's
    // tables, which this call fills from the supplied entries.
    Set_User_Scattering_Entries(p);
    Integer kinds = 0;
    for (Integer s = 1; s <= n; ++s) {
        // The sum only serves as a test for zero. One entry of another kind is enough to send the
        // whole pattern to the scattering-factor listing: kinds 0, 2, 0 give 2.
        kinds += t.Species_Kind(s, p);
        if (!neutron && t.Species_Kind(s, p) == 0) halvane::strings::L_Case_In_Place(t.Species_Name(s, p).value);
        if (t.Species_Kind(s, p) == 2) {
            // A kind-2 entry needs its form factor before it is listed, so a failure here ends the
            // pattern with no listing.
            Set_Xray_Form_Factor(s, p);
            if (Setup_Failed()) return;
        }
    }
    // Job 0 and 2 list factors whatever the kinds are; other jobs do so only when some kind is not
    // 0. An electron pattern whose entries are all kind 0 takes neither branch and lists nothing.
    if (job == 0 || job == 2 || kinds != 0) {
        Line(Listing_Unit, " => Scattering factors ==>");
        if (ps.Nsc(p) < 0) {
            List_Scattering_Tables(p, n);
            return;
        }
        // Must precede the listing, which then prints the zeroed Dfp and Dfpp. Table entries have
        // already returned above and keep theirs.
        if (Abs_Is(job, 4)) Electron_Factor_Lines(p, n);
        List_Scattering_Factors(p, n);
    } else if (!Abs_Is(job, 4)) {
        Line(Listing_Unit, " => Scattering lengths (real & imaginary parts) ==>");
        for (Integer s = 1; s <= n; ++s)
            Write(Listing_Unit, "(a,a,1x,2f10.6)", {"    For ", t.Species_Name(s, p), t.Scatt_Real(s, p), t.Scatt_Imag(s, p)});
        for (Integer s = 1; s <= n; ++s)
            for (Integer c = 1; c <= 9; ++c) t.Form_Coeff(c, s, p) = 0.0f;
    }
}

}  // namespace

// Nba is compared by magnitude and its sign is asked of Nba_Negative: -3 arrives as 3 with the
// sign set and gives true, while a plain 3 gives false. The flag must be set before
// List_Background_And_Exclusions, which reads it.
void Set_Background_File_Flag(Integer p)
{
    Pattern_Setup& ps = Job().Patterns;
    const Integer nba = ps.Nba(p);
    ps.Bac_File_Flag(p) = Nba_Negative(p) ? (nba == 2 || nba == 3) : nba == 1;
}

void List_Background_And_Exclusions()
{
    const Job_Model& m = Job();
    if (m.Flags.Cry != 0) return;
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) {
        if (m.Patterns.Int(p)) continue;
        // Listed before the exclusions are applied, so a point that is fixed just below still
        // appears here with its earlier code.
        if (m.Patterns.Nba(p) >= 6 && !m.Patterns.Bac_File_Flag(p)) List_Background_Points(p);
        if (m.Patterns.Nex(p) > 0) {
            Fix_Excluded_Background_Points(p);
            List_Excluded_Regions(p);
        }
    }
}

void List_Scattering_Data()
{
    const Job_Model& m = Job();
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) {
        if (m.Patterns.Nsc(p) == 0) continue;
        List_Pattern_Scattering(p);
        // The first pattern that fails ends the loop; later patterns are neither completed nor
        // listed.
        if (Setup_Failed()) return;
    }
}

void List_Refined_Count()
{
    Write(Listing_Unit, "(a,i5)", {" => Number of Least-Squares parameters varied: ", Job().Flags.N_Refined_Params});
}

void List_Pattern_Banner(Integer p)
{
    Write(Listing_Unit, "(/,a)", {" =>--------------------------->"});
    Write(Listing_Unit, "(a,i3)", {" =>------->  PATTERN number:", p});
    Write(Listing_Unit, "(a)", {" =>--------------------------->"});
}

void List_Pattern_Globals(Integer p)
{
    Job_Model& m = Job();
    Pattern_Setup& ps = m.Patterns;
    const Pattern_Globals& g = m.Globals;
    Write(Listing_Unit, "(a,/,a,2f10.4)",
          {" => Global parameters and codes ==>", " => Zero-point: ", g.Pattern_Par(1, p), g.Pattern_Par_Code(1, p)});
    // A code above 0.5 marks the wavelength as refined, and a value above 0.1 shows that slot 9
    // holds a usable one. Both wavelengths then take that value, so whatever reads Lambda1
    // afterwards, such as Set_Anode_Indices, works from the refined start value and not from the
    // one given with the pattern.
    if (g.Pattern_Par_Code(9, p) > 0.5f && g.Pattern_Par(9, p) > 0.1f && ps.Uni(p) == 0) {
        ps.Lambda1(p) = g.Pattern_Par(9, p);
        ps.Lambda2(p) = g.Pattern_Par(9, p);
        Line(Summary_Unit, " => Wavelength is refined");
        Write(Listing_Unit, "(a,f9.6,f8.2)", {" => Refined Wavelength: ", g.Pattern_Par(9, p), g.Pattern_Par_Code(9, p)});
    }
    List_Microabsorption_And_Window(p);
    const Integer nba = ps.Nba(p);
    const bool minus = Nba_Negative(p);
    // The polynomial coefficients occupy the same slots, from 14 on, that hold the heights of
    // background points; Nba decides which reading applies, so slots 14 to 25 must not be
    // interpreted without it.
    if (nba == 0 || (nba == 3 && minus)) {
        Items items{" => Background parameters and codes ==>", " => Origin of polynomial at 2theta/TOF/E(KeV): ",
                    ps.Bkpos(p), "  "};
        // All six values go in before the six codes, because the format prints them as two
        // separate rows.
        for (Integer k = 14; k <= 19; ++k) items.emplace_back(g.Pattern_Par(k, p));
        for (Integer k = 14; k <= 19; ++k) items.emplace_back(g.Pattern_Par_Code(k, p));
        Write_Items(Listing_Unit, "(a,/,a,f8.3,a,/,6g12.5,/,6f12.2)", items);
        // Inside this block Nba 3 can only be the negative one, which has twelve coefficients: the
        // second six are in slots 20 to 25.
        if (nba == 3) {
            Items more;
            for (Integer k = 20; k <= 25; ++k) more.emplace_back(g.Pattern_Par(k, p));
            for (Integer k = 20; k <= 25; ++k) more.emplace_back(g.Pattern_Par_Code(k, p));
            Write_Items(Listing_Unit, "(6g15.6,/,6f12.2)", more);
        }
    }
    List_Background_Model_Parameters(p);
    List_Conversion_Terms(p);
    if (ps.Uni(p) == 1 || ps.Uni(p) == 2) return;  // no displacement lines off 2theta
    // Slots 2 and 3 are printed either way; the geometry flag only changes what they mean and how
    // they are labelled.
    if (ps.Ds_Geometry_Flag(p))
        Write(Listing_Unit, "(a,2f8.2,/,a,2f8.2)",
              {" => Perpendicular Displacement parameter and code: ", g.Pattern_Par(2, p), g.Pattern_Par_Code(2, p),
               " => Parallel      Displacement parameter and code: ", g.Pattern_Par(3, p), g.Pattern_Par_Code(3, p)});
    else
        Write(Listing_Unit, "(a,2f8.2,/,a,2f8.2)",
              {" => Displacement peak-shift parameter and code: ", g.Pattern_Par(2, p), g.Pattern_Par_Code(2, p),
               " => Transparency peak-shift parameter and code: ", g.Pattern_Par(3, p), g.Pattern_Par_Code(3, p)});
}

void Build_Calculated_Abscissae(Integer p)
{
    Job_Model& m = Job();
    Pattern_Setup& ps = m.Patterns;
    const Real thmin = ps.Thmin(p), step = ps.Step(p), thmax = ps.Thmax(p);
    // Written as negated comparisons so that a value that is not a number is refused too.
    if (!(step > 0.0f) || !(thmax > thmin)) {
        Set_Pcr_Error({" => The range of a calculated pattern is empty: Thmin, Step, Thmax =" +
                           io::Format("(3f12.5)", {thmin, step, thmax}),
                       " => Give a positive Step and Thmax above Thmin" + Pattern_Tag(p)});
        return;
    }
    // One is added for the first point and a half to round to the nearest count. From 10 to 20 by
    // 0.02 this is 500 + 1.5, cut to 501 points, even if the division falls slightly short of 500.
    // When the step does not divide the range, the last point can pass Thmax by up to half a step:
    // 0 to 1.1 by 0.4 gives 4 points, ending at 1.2.
    const Real count = (thmax - thmin) / step + 1.5f;
    // Converting a float beyond the integer range is undefined, so a huge count becomes the
    // largest integer, which Check_Point_Limit can still compare.
    ps.NPTS(p) = count < 2147483647.0f ? static_cast<Integer>(count) : std::numeric_limits<Integer>::max();
    ps.Constant_Step(p) = 1;
    // NPTS keeps its excessive value here, with no abscissae written and no error set;
    // Check_Point_Limit must follow to refuse the job.
    if (ps.NPTS(p) > m.Dimensions.MaxPOINT) return;
    // Each abscissa is computed from Thmin and not from the point before, so rounding errors do
    // not add up along the pattern.
    for (Integer i = 1; i <= ps.NPTS(p); ++i) m.Points.TXV(i, p) = thmin + static_cast<Real>(i - 1) * step;
}

void Check_Point_Limit(Integer p)
{
    const Job_Model& m = Job();
    const Integer npts = m.Patterns.NPTS(p);
    // A pattern that fills the tables exactly, NPTS equal to MaxPOINT, is accepted.
    if (npts <= m.Dimensions.MaxPOINT) return;
    Write(Listing_Unit, "(a,i5,a,/,5x,i5,a)",
          {" => Program can handle only", m.Dimensions.MaxPOINT, " points", npts, " points were input"});
    Write_Message(" Too many data points NPTS>MaxPOINT!");
    Set_Pcr_Error({" Too many data points ", " => NPTS =" + I_Text(npts, "(i12)") + " above MaxPOINT =" +
                                                   I_Text(m.Dimensions.MaxPOINT, "(i12)") + Pattern_Tag(p)});
}

Integer Anode_From_Wavelength(Real lambda)
{
    const auto& lines = halvane::scattering::Tube_Wavelength_Table;
    for (std::size_t k = 0; k < 5; ++k)
        if (lines[k].Kalpha1 < lambda + 0.1f) return static_cast<Integer>(k) + 1;
    return 5;
}

void Set_Anode_Indices()
{
    Pattern_Setup& ps = Job().Patterns;
    // Clearing first leaves 0 for the patterns the loop skips, whatever an earlier set-up stored.
    ps.Anode_Index.fill(0);
    for (Integer p = 1; p <= Job().Flags.N_Patterns; ++p) {
        const Integer job = ps.Job(p);
        if (job == 0 || job == 2 || Abs_Is(job, 4)) ps.Anode_Index(p) = Anode_From_Wavelength(ps.Lambda1(p));
    }
}

}  // namespace bremtok::engine
