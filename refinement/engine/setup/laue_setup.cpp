// Laue pattern set-up: the listing of its files and models, and the fixed histogram of the
// incident spectrum read from its file.
#include "refinement/engine/setup/laue_setup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/setup_lines.h"
#include "refinement/engine/setup/setup_run.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace reading = halvane::reading;
using namespace setup_lines;

namespace {

constexpr int L = Listing_Unit;
// The number is shared with other files read during set-up, so Read_Histogram closes the unit
// before opening it.
constexpr int Histogram_Unit = 12;
// Sixty slots, 41 to 100, hold either Chebychev coefficients or histogram fluxes, depending on the
// spectrum code. The absorption and efficiency slots end at 40, just below them.
constexpr Integer First_Spectrum_Slot = 41, Last_Spectrum_Slot = 100;

// Values of the global slots first..first+n-1 (6F12.5) and their codes (6F12.2).
void Slot_Lines(Integer p, Integer first, Integer n)
{
    const Pattern_Globals& g = Job().Globals;
    std::vector<io::Out_Item> values, codes;
    for (Integer k = first; k < first + n; ++k) {
        values.emplace_back(g.Pattern_Par(k, p));
        codes.emplace_back(g.Pattern_Par_Code(k, p));
    }
    // The repeat count follows n, so each call prints one row of values and one of codes: n = 4
    // gives "(4f12.5)".
    const std::string f = "(" + std::to_string(n);
    Write(L, f + "f12.5)", std::span<const io::Out_Item>(values));
    Write(L, f + "f12.2)", std::span<const io::Out_Item>(codes));
}

// Only records the error; it does not stop the run. Callers must return at once, and
// List_Laue_Pattern finds the error through Setup_Failed.
void Refuse_Histogram(Integer p, std::string_view what)
{
    Set_Pcr_Error({" => Error in the incident-spectrum histogram file: " +
                       std::string(Job().Patterns.Histogram_File(p).trimmed()),
                   "    " + std::string(what) + Pattern_Tag(p)});
}

bool Comment_Line(std::string_view line)
{
    // Expects a line already shifted to the left. The prefixes are case-sensitive, and any line
    // that begins with one of them is passed over.
    return line.starts_with("!") || line.starts_with("XY") || line.starts_with("TIT");
}

// The fixed histogram: every line of values is a point, its wavelength and flux read through the
// reading layer (a damaged one stops the set-up naming the line); remarks are passed over.
bool Read_Histogram(Integer p)
{
    Job_Model& m = Job();
    Pattern_Setup& ps = m.Patterns;
    const std::string name(ps.Histogram_File(p).trimmed());
    io::Close_Unit(Histogram_Unit);
    if (name.empty() ||
        io::Open_Unit(Histogram_Unit, name, {io::Open_Status::Old, io::Open_Action::Read}) != 0) {
        Refuse_Histogram(p, "the file cannot be opened");
        return false;
    }
    Table<Real, 2>& bk = m.Points.BK;
    // A pattern can hold as many points as BK has rows, because the fluxes go there. Without a BK
    // column for p the capacity is 0, and the first point is refused.
    const Integer capacity = bk.allocated() && p <= bk.upper(2) ? static_cast<Integer>(bk.upper(1)) : 0;
    Table<Real, 2>& lambda = ps.Spectrum_Histogram;
    const Integer patterns = std::max<Integer>(m.Flags.N_Patterns, p);
    // Deallocating loses every histogram held, so the table is made for all patterns at once and
    // kept by later calls as long as it is large enough.
    if (!lambda.allocated() || lambda.upper(1) < capacity || lambda.upper(2) < patterns) {
        lambda.deallocate();
        lambda.allocate(std::max<Integer>(capacity, 1), patterns);
    }
    // Told from bytes before any line is read.
    reading::Text_Ending ending;
    if (const std::string refusal = reading::Text_File_Problem(name, ending); !refusal.empty()) {
        io::Close_Unit(Histogram_Unit);
        Refuse_Histogram(p, refusal);
        return false;
    }
    Integer k = 0;
    std::string record;
    int status = 0;
    int number = 0;
    while ((status = io::Read_Record(Histogram_Unit, record)) == 0) {
        // Counts remarks and blank lines too, so messages give the line number in the file and not
        // the number of the point.
        ++number;
        const std::string line = text::Adjust_Left(record);
        // A remark (a line of words) once kept a point's place with the values left there.
        if (Comment_Line(line) || text::Trimmed(line).empty() ||
            (!reading::Meant_As_Number(reading::First_Word(line)) && !reading::Line_Of_Values(line)))
            continue;
        ++k;
        // Tested before the point is read or stored, so neither table is written past its end.
        if (k > capacity || k > lambda.upper(1)) {
            io::Close_Unit(Histogram_Unit);
            Refuse_Histogram(p, "more points than the pattern holds (" + I_Text(capacity, "(i0)") + ")");
            return false;
        }
        Real w = 0.0f, flux = 0.0f;
        // The wavelength must be positive, while the flux carries no range. Both go to local
        // variables first, so a damaged line leaves the tables unchanged.
        const reading::Item point[] = {{w, "wavelength", reading::Positive_Range}, {flux, "flux"}};
        if (const std::string refusal = reading::Read_Items({name, number, record}, point); !refusal.empty()) {
            io::Close_Unit(Histogram_Unit);
            std::string what = refusal;
            if (ending.unended && !text::Trimmed(ending.last).empty())
                what += " (" + reading::Cut_Refusal(name, static_cast<int>(ending.lines), ending.last) + ")";
            Refuse_Histogram(p, what);
            return false;
        }
        lambda(k, p) = w;
        // The flux uses the background column of the pattern, under the same index k as its
        // wavelength.
        bk(k, p) = flux;
    }
    if (ending.unended && !text::Trimmed(ending.last).empty())
        Write_Message(" => " + reading::Unended_Line_Warning(name, static_cast<int>(ending.lines)));
    io::Close_Unit(Histogram_Unit);
    // The loop stops on any nonzero status, but only the end-of-file status means that the whole
    // file was read.
    if (status != io::Iostat_End) {
        Refuse_Histogram(p, "the file cannot be read");
        return false;
    }
    if (k < 1) {
        Refuse_Histogram(p, "the file holds no point");
        return false;
    }
    ps.Histogram_Points(p) = k;
    // The limits are those of the first and last points, not the result of a search, so the file
    // has to run from the shortest to the longest wavelength.
    ps.Lambda_Min(p) = lambda(1, p);
    ps.Lambda_Max(p) = lambda(k, p);
    return true;
}

// Codes 0, 1 and 2 name a model; a larger code is itself the number of histogram points given in
// the control data. Errors are left in the job's error state, for the caller to test.
void Spectrum_Lines(Integer p)
{
    Job_Model& m = Job();
    Pattern_Setup& ps = m.Patterns;
    const Integer code = ps.Inc_Spect(p);
    if (code == 0) {
        Write(L, "(/,a)", {" => Incident spectrum assumed to be constant and equal to 1.0 for all wavelegths"});
    } else if (code == 1) {
        Write(L, "(/,a)", {" => Modelling of incident spectrum with exponential of Chebychev polynomials"});
        Line(L, "           Lambda_min          Lambda_max         Lambda_norm  (in angstroms)");
        Write(L, "(3f20.5)", {ps.Lambda_Min(p), ps.Lambda_Max(p), ps.Lambda_Norm(p)});
        Line(L, " -> Chebychev coefficients and refinement codes:  ");
        // Ten rows of six cover slots 41 to 100: the first row starts at 41 and the last at 95.
        for (Integer k = First_Spectrum_Slot; k <= Last_Spectrum_Slot; k += 6) Slot_Lines(p, k, 6);
    } else if (code == 2) {
        // Has to come before the listing, since it sets the point count and wavelength limits
        // printed below. On failure its error is already recorded.
        if (!Read_Histogram(p)) return;
        Write(L, "(/,a)", {" => Modelling of incident spectrum with FIXED Histogram"});
        Line(L, "    The histogram is stored in file: " + std::string(ps.Histogram_File(p).trimmed()));
        Write(L, "(a,i5,a,f10.5,a,f10.5,a)",
              {"    It contains ", ps.Histogram_Points(p), " points between Lambda_min =", ps.Lambda_Min(p),
               " and lambda_max =", ps.Lambda_Max(p), " angstroms"});
    } else {
        const Integer n = code;
        // Wavelengths are taken from the background points and fluxes from the sixty slots, so n
        // may exceed neither. For example, code 40 with only 30 background points is refused.
        if (n > Last_Spectrum_Slot - First_Spectrum_Slot + 1 || n > ps.Nba(p)) {
            Set_Pcr_Error({" => Histogram of the incident spectrum with" + I_Text(n, "(i5)") + " points",
                           "    It needs one background point per point and at most" +
                               I_Text(Last_Spectrum_Slot - First_Spectrum_Slot + 1, "(i3)") +
                               " fluxes; background points:" + I_Text(ps.Nba(p), "(i4)") + Pattern_Tag(p)});
            return;
        }
        Write(L, "(/,a)", {"=> Histogram coefficients for interpolating the incident spectrum "});
        Line(L, "    Wavelength       Flux             Code ");
        const Pattern_Globals& g = m.Globals;
        for (Integer k = 1; k <= n; ++k)
            Write(L, "(2f15.5,f15.2)",
                  {ps.Bkg_Pos(k, p), g.Pattern_Par(First_Spectrum_Slot - 1 + k, p),
                   g.Pattern_Par_Code(First_Spectrum_Slot - 1 + k, p)});
        // The limits come from the first and last background points, and the normalising
        // wavelength is their middle: 0.8 and 2.6 give 1.7.
        ps.Lambda_Min(p) = ps.Bkg_Pos(1, p);
        ps.Lambda_Max(p) = ps.Bkg_Pos(n, p);
        ps.Lambda_Norm(p) = 0.5f * (ps.Lambda_Min(p) + ps.Lambda_Max(p));
    }
}

void Absorption_Lines(Integer p)
{
    const Integer code = Job().Patterns.Abs_Model(p);
    if (code == 0) {
        Write(L, "(/,a)", {" => No absorption correction (Transmission factor A=1)"});
    } else if (code == 1) {
        Line(L, "!");
        Line(L, " => Coefficients for modelling the absorption correction");
        Line(L, " -> A, B, C, D coefficients (exponential) and codes");
        // Code 1 uses slots 13 to 40 without gaps: four exponential coefficients, then twelve for
        // each of the two variables.
        Slot_Lines(p, 13, 4);
        Line(L, " -> Absorption Chebychev coefficients for horizontal variable ");
        Slot_Lines(p, 17, 6);
        Slot_Lines(p, 23, 6);
        Line(L, " -> Absorption Chebychev coefficients for vertical variable ");
        Slot_Lines(p, 29, 6);
        Slot_Lines(p, 35, 6);
        Line(L, " ");
    } else if (code == 2) {
        Write(L, "(/,a)", {" =>  Absorption Coefficients for pseudo-spherical correction "});
        // The same slots 13 to 18 carry another meaning under code 2, so they can only be read
        // together with Abs_Model.
        Slot_Lines(p, 13, 6);
    }
}

void Efficiency_Lines(Integer p)
{
    const Pattern_Setup& ps = Job().Patterns;
    const Integer code = ps.Det_Eff(p);
    if (code == 0) {
        Write(L, "(/,a)", {" => No Efficiency correction (just use 1/cos(Nu))"});
    } else if (code == 1) {
        Write(L, "(/,a)", {" => Detector Efficiency correction coefficients and codes"});
        // The added line concerns the meaning of slot 1 for these Job values; the twelve slots are
        // printed the same way in either case.
        if (ps.Job(p) == 0 || ps.Job(p) == 2)
            Line(L, " -> The First coefficient is the synchrotron polarisation: rho ");
        Slot_Lines(p, 1, 6);
        Slot_Lines(p, 7, 6);
    }
}

}  // namespace

void List_Laue_Pattern(Integer p)
{
    Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    // Negative codes are refused first, because Spectrum_Lines would take them for a number of
    // points.
    if (ps.Inc_Spect(p) < 0) {
        Set_Pcr_Error({" => Negative code of the incident spectrum:" + I_Text(ps.Inc_Spect(p), "(i6)"),
                       "    Use 0, 1, 2 or the number of histogram points" + Pattern_Tag(p)});
        return;
    }
    const Integer files = ps.Laue_Sets(p);
    Write(L, "(/,a,i4)", {" => Number of Integrated intensity files to be read: ", files});
    const auto& names = ps.Laue_File;
    for (Integer i = 1; i <= files; ++i) {
        // The number of sets may exceed what the name table holds, or the table may be absent;
        // such an entry is listed with an empty name.
        const bool held = names.allocated() && i <= names.upper(1) && p <= names.upper(2);
        Write(L, "(a,i4,a)", {"      -> File #", i, ":" + std::string(held ? names(i, p).trimmed() : "")});
    }
    Write(L, "(a,2f9.5,a)",
          {" => Calculated intensities to be generated in the sinTheta/Lambda range: ", ps.Thmin(p), ps.Thmax(p),
           " reciprocal angstroms"});
    Write(L, "(a,f9.5,a)",
          {" => The width for indexing is Delta(sinTheta/Lambda): ", ps.Delta_Stl(p), " reciprocal angstroms"});
    Spectrum_Lines(p);
    // Spectrum_Lines returns nothing, so its failure shows only in the error state. The listing
    // ends here in that case.
    if (Setup_Failed()) return;
    Absorption_Lines(p);
    Efficiency_Lines(p);
}

}  // namespace bremtok::engine
