// Instrument, range, background-point, excluded-region and scattering-factor lines of the
// patterns, and the plot line.
#include "refinement/engine/control_file/pattern_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/laue_files.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/vary_fix_lines.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// The short line of a time-of-flight or energy pattern.
bool Read_Short_Instrument_Line(int m)
{
    Pattern_Setup& p = Job().Patterns;
    if (!Read_Pcr_Values("ffi", {p.Bkpos(m), p.Wdt(m), p.Iabscor(m)}, {.names = "Bkpos Wdt Iabscor"})) return false;
    // The VARY and FIX lines stand right after the instrument line. Their keywords are used later,
    // by the readers of the background points and of the global lines.
    Read_Vary_Fix_Lines(m);
    // This line gives no wavelengths; both wavelengths and both weights are set to 1.
    p.Lambda1(m) = 1.0f;
    p.Lambda2(m) = 1.0f;
    p.Lambda_Weight(1, m) = 1.0f;
    p.Lambda_Weight(2, m) = 1.0f;
    if (p.Uni(m) == 1) {
        if (std::abs(p.Job(m)) == 3 || p.Prf(m) == 1) p.Prf(m) = 3;
        const Integer npr = p.Npr(m);
        // For Uni 1, a profile function other than 7, 9, 10 and 13 becomes 9. Read_Globals_Of
        // relies on the result when it decides whether the extra lines of function 10 follow.
        if (npr != 7 && npr != 9 && npr != 10 && npr != 13) p.Npr(m) = 9;
    }
    return true;
}

// Reads into locals first, because the resolution file may already have set the wavelengths, Cthm
// or Rpolarz and then has priority. Checks come before storing, so a refused line leaves those
// fields alone.
bool Read_Wavelength_Line(int m)
{
    Job_Model& job = Job();
    Pattern_Setup& p = job.Patterns;
    const Resolution_Tables& r = job.Resolution;
    float lambda1 = 0, lambda2 = 0, ratio = 0, cthm = 0, rpolarz = 0;
    if (!Read_Pcr_Values("ffffffffff", {lambda1, lambda2, ratio, p.Bkpos(m), p.Wdt(m), cthm, p.muR(1, m), p.AsyLim(m),
                                        rpolarz, p.muR(2, m)},
                         {.names = "Lambda1 Lambda2 Ratio Bkpos Wdt Cthm muR AsyLim Rpolarz 2nd-muR"}))
        return false;
    if (p.Wdt(m) < 3.0f) {
        Set_Pcr_Range_Error(5, "Wdt", "3 or more (the peak window in full widths at half maximum)");
        return false;
    }
    // Written as a negated range so that a value that is not a number is refused too; the tests of
    // Lambda1 and Ratio below use the same form.
    if (!(cthm >= 0.0f && cthm <= 1.0f)) {
        Set_Pcr_Range_Error(6, "Cthm", "0 to 1 (cos^2 of the monochromator's 2theta; 0 no polarisation term)");
        return false;
    }
    const bool irf = p.Res(m) != 0;
    // When the resolution file gave the wavelengths, the first three items are not used, and so
    // Lambda1 and Ratio are not checked either.
    if (!(irf && r.Irf_Lambda(m)) && !(lambda1 > 0.0f)) {
        Set_Pcr_Range_Error(1, "Lambda1", "above 0 (the wavelength in A)");
        return false;
    }
    if (!(irf && r.Irf_Lambda(m)) && !(std::abs(ratio) <= 1.0f)) {
        Set_Pcr_Range_Error(3, "Ratio",
                            "0 to 1 (the intensity of Lambda2 over Lambda1; given negative, -1 to 0, its magnitude)");
        return false;
    }
    // A negative ratio is legal but makes each phase longer by two lines. A file written without
    // them runs out early, so the hint is prepared now, while the line number and the item's text
    // are at hand.
    if (ratio < 0.0f) {
        const std::string file(text::Trimmed(io::Unit_File_Name(Pcr_Unit)));
        Add_Pcr_End_Of_File_Hint(" => " + file + ", line " + std::to_string(Pcr_Line_Number()) + ": Ratio " +
                                 Pcr_Item_Text(3) +
                                 " is negative, which asks for a line of U2, V2, W2 (the widths of Lambda2) and a line "
                                 "of their codes after the cell lines of each phase; a ratio without them is 0 to 1");
    }
    if (!(irf && r.Irf_Lambda(m))) {
        p.Lambda1(m) = lambda1;
        p.Lambda2(m) = lambda2;
        p.Lambda_Weight(2, m) = ratio;
    }
    // Cthm and Rpolarz are decided one by one: a resolution file may give one of them and leave
    // the other to this line.
    if (!(irf && r.Irf_Cthm(m))) p.Cthm(m) = cthm;
    if (!(irf && r.Irf_Rpolarz(m))) p.Rpolarz(m) = rpolarz;

    // The sign of muR chooses the absorption correction: -0.8 gives Iabscor 4 and muR 0.8. A
    // positive value above 1.0e-4 gives 1 or 2 according to Ilo, and a smaller one leaves Iabscor
    // unchanged.
    if (p.muR(1, m) < 0.0f) {
        p.Iabscor(m) = 4;
        p.muR(1, m) = -p.muR(1, m);
    } else if (p.muR(1, m) > 1.0e-4f) {
        p.Iabscor(m) = p.Ilo(m) == 2 ? 1 : 2;
    }
    // Works on the stored weight, so a ratio from the resolution file is treated like one from the
    // line. A ratio of -0.5 becomes weight 0.5 with Ratio_Negative 1, and everything after this
    // can count on a positive weight or zero.
    Real& weight = p.Lambda_Weight(2, m);
    if (weight < 0.0f) {
        p.Ratio_Negative(m) = 1;
        weight = -weight;
    } else {
        p.Ratio_Negative(m) = 0;
    }
    p.Lambda_Weight(1, m) = 1.0f;
    // A second wavelength without a muR of its own takes the first one's. This must follow the
    // removal of the sign above: with weight 0.5 and muR -0.8 and 0, both end as 0.8.
    if (weight > 0.0f && weight < 1.0f && p.muR(2, m) < 1.0e-9f) p.muR(2, m) = p.muR(1, m);
    Read_Vary_Fix_Lines(m);
    // Needs the VARY line read just before. Slot 13 then starts from the weight with its sign
    // removed.
    if (Vary_Has(m, "ratio")) {
        job.Globals.Pattern_Par(13, m) = weight;
        job.Globals.Pattern_Par_Code(13, m) = 1.0f;
    }
    return true;
}

// The range line values of pattern m: as read, or raised to what the resolution file set.
void Store_Range(int m, const float (&v)[5])
{
    // The fields are listed in the order of the line's items. With a resolution file the larger
    // value wins for all five: Thmin 5 on the line against 10 already set gives 10, and Thmax 120
    // against 100 gives 120.
    Pattern_Setup& p = Job().Patterns;
    Real* fields[5] = {&p.Thmin(m), &p.Step(m), &p.Thmax(m), &p.PSD(m), &p.Sent0(m)};
    for (int k = 0; k < 5; ++k)
        *fields[k] = p.Res(m) == 0 ? v[k] : std::max(v[k], *fields[k]);
}

// NCY and Eps of the cycle line just read: 0 and 1 both run one cycle, a negative count none,
// and the refined control file writes NCY in three digits (1000 would not read back); an Eps
// below 0 would never let the shifts converge.
bool Cycle_Count_Held()
{
    const Job_Flags& f = Job().Flags;
    if (f.NCY < 0 || f.NCY > 999) {
        Set_Pcr_Range_Error(1, "NCY", "0 to 999 cycles (0 and 1 run one; the refined control file holds three digits)");
        return false;
    }
    // The negated test also refuses an Eps that is not a number. Values from 0 up to 0.001 pass
    // here and are raised by Read_Range_Lines.
    if (!(f.Eps >= 0.0f)) {
        Set_Pcr_Range_Error(2, "Eps", "0 or more (below 0.001 it is 0.01; the cycles end when every shift is at most Eps "
                                      "times its standard deviation)");
        return false;
    }
    return true;
}

// Thmin and Thmax of a range line just read (item `first` is Thmin): the scan runs up.
bool Range_Held(const float (&v)[5], std::size_t first)
{
    // Equal limits are accepted. The item number differs with the layout: Thmin is item 7 on the
    // joint line and item 1 on a line of its own, and Thmax always stands two further on.
    if (!(v[0] > v[2])) return true;
    Set_Pcr_Range_Error(first, "Thmin", "below Thmax, " + Pcr_Item_Text(first + 2) + " (the scan runs from Thmin up to Thmax)");
    return false;
}

// The next data line holds a range (three numbers or more before any remark), not the count of
// refined parameters that follows the range lines; the line is read again by the caller.
bool Range_Line_Follows()
{
    std::string line;
    if (!Read_Pcr_Raw_Non_Comment(line, false)) return false;
    Step_Back_Pcr_Line();
    // The remark is cut off before counting, since its words would count as numbers: "10.0 0.05
    // 120.0" gives three words and true, "12 ! refined parameters now" gives one and false.
    return halvane::reading::Words(std::string_view(line).substr(0, line.find('!')), {.commas = false}).size() >= 3;
}

bool In_Excluded_Region(int m, Real x)
{
    const Pattern_Setup& p = Job().Patterns;
    // Both ends of a region belong to it.
    for (int w = 1; w <= p.Nex(m); ++w)
        if (p.Excl_Low(w, m) <= x && x <= p.Excl_High(w, m)) return true;
    return false;
}

// Handles one pattern: background points, then excluded regions, then the backgd keyword, which
// needs both. Thmin and Thmax must already be set, because a Bkpos of 0 or less is replaced by a
// value derived from them.
bool Read_Background_Of(int m)
{
    Job_Model& job = Job();
    Pattern_Setup& p = job.Patterns;
    Pattern_Globals& g = job.Globals;
    if (p.Bkpos(m) <= 0.0f) p.Bkpos(m) = (p.Thmax(m) - p.Thmin(m)) * 0.5f;
    if (p.Int(m)) return true;
    const Integer nba = p.Nba(m);
    // Point w shares slot 13 + w with the background coefficients of the global lines, so point 1
    // is slot 14.
    if (nba >= 2 && (p.Bkg_Sign(m) == 1 || nba >= 6)) {
        for (int w = 1; w <= nba; ++w) {
            // Spline points (Nba -6 or less) carry no code.
            if (!Read_Pcr_Values("fff", {p.Bkg_Pos(w, m), g.Pattern_Par(13 + w, m), g.Pattern_Par_Code(13 + w, m)},
                                 {.required = p.Bkg_Sign(m) == 1 ? 3 : 2, .names = "2Theta/TOF/E Background Code"}))
                return false;
            // One point with a code above 0.5 in magnitude is enough to mark the background as
            // refined.
            if (std::abs(g.Pattern_Par_Code(13 + w, m)) > 0.5f) p.Bkg_Refined(m) = true;
        }
    }
    if (p.Nex(m) >= 1)
        for (int w = 1; w <= p.Nex(m); ++w)
            if (!Read_Pcr_Values("ff", {p.Excl_Low(w, m), p.Excl_High(w, m)}, {.names = "LowT HighT"})) return false;
    if (Vary_Has(m, "backgd")) {
        for (int w = 1; w <= nba; ++w) {
            Real& code = g.Pattern_Par_Code(13 + w, m);
            // Points inside an excluded region keep their code, so VARY does not free a background
            // that no data there can determine: with a region from 30 to 35, a point at 32 is not
            // switched on. A code already in use is kept as well.
            if (!In_Excluded_Region(m, p.Bkg_Pos(w, m)) && std::abs(code) < 0.05f) code = 1.0f;
        }
        p.Bkg_Refined(m) = true;
    }
    // Comes last, so FIX wins when both lines name backgd, and it also clears codes given with the
    // points.
    if (Fix_Has(m, "backgd")) {
        for (int w = 1; w <= nba; ++w) g.Pattern_Par_Code(13 + w, m) = 0.0f;
        p.Bkg_Refined(m) = false;
    }
    return true;
}

bool Read_Scattering_Entries(int m)
{
    Pattern_Setup& p = Job().Patterns;
    const Integer nsc = p.Nsc(m);
    // The magnitude of Nsc is the number of entries; its sign chooses the layout of the lines
    // below an entry, a table when negative and coefficients when positive.
    for (int w = 1; w <= std::abs(nsc); ++w) {
        if (!Read_Pcr_Values("4ffi", {p.Scat_Name(w, m), p.Scat_Value(1, w, m), p.Scat_Value(2, w, m), p.Scat_Type(w, m)},
                             {.names = "Name Value1 Value2 Type"}))
            return false;
        const Integer job = std::abs(p.Job(m));
        if (job != 1 && job != 3 && p.Scat_Type(w, m) == 0) halvane::strings::L_Case_In_Place(p.Scat_Name(w, m).value);
        // Entries of types 0 and 2 consist of this one line, so nothing more may be read for them.
        if (p.Scat_Type(w, m) == 0 || p.Scat_Type(w, m) == 2) continue;
        if (nsc < 0) {
            // A table of (x, f) rows ended by the mark -100, kept but not counted.
            int k = 1;
            for (; k < N_FORM; ++k) {
                // The mark stands alone on its line.
                if (!Read_Pcr_Data_Line("ff") || !Read_Pcr_Line_Values({p.Scat_X(k, w, m)}, {.names = "x"})) return false;
                if (std::abs(p.Scat_X(k, w, m) + 100.0f) < 1.0e-4f) break;
                if (!Read_Pcr_Line_Values({p.Scat_X(k, w, m), p.Scat_Coef(k, w, m)}, {.names = "x f"})) return false;
            }
            // The loop leaves k on the row of the mark, so three rows and a mark give k = 4 and a
            // count of 3. A table that reaches N_FORM without a mark counts N_FORM - 1 rows.
            p.Scat_Count(w, m) = k == N_FORM ? N_FORM - 1 : k - 1;
        } else {
            // Coefficient lines; those whose third value is zero carry an extra (x, y) pair, the
            // last one the nine coefficients.
            for (int k = 1;; ++k) {
                const std::initializer_list<io::In_Item> coefficients = {
                    p.Scat_Coef(1, w, m), p.Scat_Coef(2, w, m), p.Scat_Coef(3, w, m), p.Scat_Coef(4, w, m), p.Scat_Coef(5, w, m),
                    p.Scat_Coef(6, w, m), p.Scat_Coef(7, w, m), p.Scat_Coef(8, w, m), p.Scat_Coef(9, w, m)};
                // Three items are enough to tell the kinds of line apart. All nine are demanded in
                // a second pass over the same line, once the third is known not to be zero.
                if (!Read_Pcr_Data_Line("fffffffff") || !Read_Pcr_Line_Values(coefficients, {.required = 3})) return false;
                if (std::abs(p.Scat_Coef(3, w, m)) > 1.0e-6f) {
                    if (!Read_Pcr_Line_Values(coefficients)) return false;
                    break;
                }
                // At most N_FORM - 1 extra pairs are taken before the line of coefficients; the
                // test comes before storing, so k stays below N_FORM there.
                if (k == N_FORM) {
                    Set_Pcr_Error({" Too many scattering factor entries "});
                    return false;
                }
                p.Scat_Extra_X(k, m) = p.Scat_Coef(1, w, m);
                p.Scat_Extra_Y(k, m) = p.Scat_Coef(2, w, m);
            }
        }
    }
    return true;
}

}  // namespace

bool Read_Instrument_Lines()
{
    Job_Model& job = Job();
    const Job_Flags& f = job.Flags;
    Pattern_Setup& p = job.Patterns;
    // Runs with Cry other than 0, unless the first pattern is a Laue pattern, have no instrument
    // lines. The weights are still set, for all NPATT patterns, to one wavelength with no second
    // one.
    if (f.Cry != 0 && p.Uni(1) != 10) {
        for (int m = 1; m <= NPATT; ++m) {
            p.Lambda_Weight(1, m) = 1.0f;
            p.Lambda_Weight(2, m) = 0.0f;
        }
        return true;
    }
    for (int m = 1; m <= f.N_Patterns; ++m) {
        bool ok = true;
        if (p.Int(m)) {
            if (p.Uni(m) == 10) Read_Laue_Files(m);
        } else if (p.Uni(m) == 1 || p.Uni(m) == 2) {
            ok = Read_Short_Instrument_Line(m);
        } else if (p.Uni(m) == 10) {
            Read_Laue_Files(m);
        } else {
            ok = Read_Wavelength_Line(m);
        }
        // Read_Laue_Files gives its outcome through the shared error state, so ok alone would miss
        // its failures.
        if (!ok || Pcr_Failed()) return false;
    }
    return true;
}

bool Has_Range_Line(const Job_Model& job, Integer m)
{
    // Powder patterns have a range line; patterns of integrated intensities have none, except the
    // first one of a Cry 4 calculation.
    return !job.Patterns.Int(m) || (job.Flags.Cry == 4 && m == 1);
}

// The range values a pattern's line holds: three for time of flight and energy (no PSD and
// Sent0), five for the others; none on the single-pattern line of a Laue pattern.
int Range_Values(const Pattern_Setup& p, int m)
{
    if (p.Uni(m) == 10) return 0;
    return p.Uni(m) == 1 || p.Uni(m) == 2 ? 3 : 5;
}

bool Read_Range_Lines()
{
    Job_Model& job = Job();
    Job_Flags& f = job.Flags;
    Pattern_Setup& p = job.Patterns;
    // With one pattern in the single-pattern layout, cycles and range share a line: 9 items are
    // required for time of flight and energy, 11 for the others and 6 for a Laue pattern.
    if (f.Single_Pattern_Layout && f.N_Patterns == 1) {
        float v[5] = {};
        if (!Read_Pcr_Values("iffffffffff", {f.NCY, f.Eps, f.R_at, f.R_an, f.R_pr, f.R_gl, v[0], v[1], v[2], v[3], v[4]},
                             {.required = 6 + Range_Values(p, 1), .names = "NCY Eps R_at R_an R_pr R_gl Thmin Step Thmax PSD Sent0"}))
            return false;
        if (!Cycle_Count_Held() || !Range_Held(v, 7)) return false;
        // A Laue pattern gives no range here; storing the zeros of v would wipe out its limits.
        if (p.Uni(1) != 10) Store_Range(1, v);
    } else {
        if (!Read_Pcr_Values("ifffff", {f.NCY, f.Eps, f.R_at, f.R_an, f.R_pr, f.R_gl},
                             {.names = "NCY Eps R_at R_an R_pr R_gl"}) ||
            !Cycle_Count_Held())
            return false;
        for (int m = 1; m <= f.N_Patterns; ++m) {
            // Tested before reading, because taking a line for a pattern without one would shift
            // all lines that follow.
            if (!Has_Range_Line(job, m)) continue;
            // A calculation rewritten by an older build has no range line: it keeps the defaults.
            if (p.Int(m) && !Range_Line_Follows()) continue;
            float v[5] = {};
            if (!Read_Pcr_Values("fffff", {v[0], v[1], v[2], v[3], v[4]},
                                 {.required = std::max(Range_Values(p, m), 3), .names = "Thmin Step Thmax PSD Sent0"}) ||
                !Range_Held(v, 1))
                return false;
            Store_Range(m, v);
        }
    }
    // Applied after the checks, which must see the numbers as given: an Eps of 0 becomes 0.01, and
    // an NCY of 0 becomes 1.
    if (f.Eps < 0.001f) f.Eps = 0.01f;
    if (f.NCY < 2) f.NCY = 1;
    return true;
}

bool Read_Background_Points()
{
    const Job_Flags& f = Job().Flags;
    // Runs with Cry other than 0 have no background points or excluded regions in the file.
    if (f.Cry != 0) return true;
    for (int m = 1; m <= f.N_Patterns; ++m)
        if (!Read_Background_Of(m)) return false;
    return true;
}

bool Read_Scattering_Factors()
{
    const Job_Flags& f = Job().Flags;
    for (int m = 1; m <= f.N_Patterns; ++m)
        if (!Read_Scattering_Entries(m)) return false;
    return true;
}

bool Read_Plot_Line()
{
    Job_Model& job = Job();
    Job_Flags& f = job.Flags;
    Pattern_Setup& p = job.Patterns;
    f.Pattern_To_Plot = 1;
    // The defaults are set before the search for the line, so a file without it still succeeds and
    // plots pattern 1 over its full range.
    p.Plot_Min(1) = p.Thmin(1);
    p.Plot_Max(1) = p.Thmax(1);
    std::string line;
    // Lines are consumed until the heading is found; the numbers stand on the line after it.
    // Nothing below the heading can be read again from here, so this reader belongs at the end of
    // the sequence.
    while (Read_Pcr_Raw_Line(line, true)) {
        if (text::Index(line, "Pattern to plot") == 0) continue;
        if (!Read_Pcr_Raw_Line(line, true)) break;
        float low = 0, high = 0;
        int pattern = 0;
        // The line was fetched raw, so it is put where the reread function expects the current
        // line.
        f.FMT_Line = line;
        if (!Reread_Pcr_Line_Values("ffi", {low, high, pattern}, {.names = "2Th1/TOF1 2Th2/TOF2 Pattern_to_plot"})) return false;
        // A plot pattern outside the job's patterns keeps the defaults.
        if (pattern >= 1 && pattern <= f.N_Patterns) {
            f.Pattern_To_Plot = pattern;
            p.Plot_Min(pattern) = low;
            p.Plot_Max(pattern) = high;
            if (f.N_Patterns == 1) f.Pattern_To_Plot = 1;
        }
        break;
    }
    if (f.N_Patterns == 1 && f.Cry != 0 && job.Phases.Irf(1, 1) == 0) job.Phases.Irf(1, 1) = 4;
    if (f.Pattern_To_Plot == 0) f.Pattern_To_Plot = 1;
    // Depends on the plot pattern chosen above. An Ls2 already given is kept, and 0 becomes 4.
    if (p.Ls2(f.Pattern_To_Plot) == 0) p.Ls2(f.Pattern_To_Plot) = 4;
    return true;
}

}  // namespace bremtok::engine
