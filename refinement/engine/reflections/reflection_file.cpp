// Read_Reflections: header, limits by the pattern's variable, data lines, entry and order.
#include "refinement/engine/reflections/reflection_file.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/reading.h"
#include "halvane/base/trig.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/crystal/reflection_tests.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/reflections/reflection_entry.h"
#include "refinement/engine/reflections/sort_reflections.h"

namespace bremtok::engine {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;
namespace reading = halvane::reading;
using Vec = std::array<Real, 3>;

constexpr int Listing = 7;
constexpr int Unit = 15;
constexpr Real Pi = 3.14159265f;
constexpr Real Four_Pi = 12.566371f;
constexpr Real Theta_Cap = 1.5620697f;  // 89.5 degrees

// smax is the cut on sin(theta)/lambda made before an offer is built; lower and upper are
// positions in the pattern's own variable and travel with the offer. An unknown Uni leaves them
// all at 0, so no reflection with s above 0 is entered.
struct Window {
    Real smax = 0.0f, lower = 0.0f, upper = 0.0f, density = 0.0f;
};

// The file open on the unit as the refusals name it, and how it ends.
std::string File_Name;
// Filled by Text_File_Problem and read by Stop to add the cut-line sentence. Like File_Name it
// outlives a call, so both are set anew once a file is open.
reading::Text_Ending Ending;

// Ends the run for a fault in the open file; the unit is closed first, and the listing gets the
// text only if it is open.
[[noreturn]] void Stop(std::string text)
{
    io::Close_Unit(Unit);
    // A file whose last line has no line end: a cut there may be what the refusal misses.
    if (Ending.unended && !text::Trimmed(Ending.last).empty())
        text += "\n => " + reading::Cut_Refusal(File_Name, static_cast<int>(Ending.lines), Ending.last);
    if (io::Is_Unit_Open(Listing)) io::Write_Record(Listing, text);
    Error_Stop(text, true);
    halvane::program::Stop_Program(halvane::messages::Fatal_Exit_Status);  // not reached
}

[[noreturn]] void Stop_Line(Integer line, const std::string& what)
{
    Stop(" => Reflection file " + File_Name + ", line " + std::to_string(line) + ": " + what);
}

[[noreturn]] void Refusal_Stop(const std::string& refusal) { Stop(" => Reflection file: " + refusal); }

// Averages the spacing over the stored points, so an uneven scan still gives one step: 5001 points
// from 10 to 110 give 100 / 5000 = 0.02. With fewer than two points, or a table that does not
// cover them, the pattern's Step is used.
Real Mean_Step(Integer n)
{
    const Job_Model& m = Job();
    const Integer npts = m.Patterns.NPTS(n);
    if (npts >= 2 && m.Points.TXV.allocated() && npts <= m.Points.TXV.upper(1) && n <= m.Points.TXV.upper(2))
        return (m.Points.TXV(npts, n) - m.Points.TXV(1, n)) / static_cast<Real>(npts - 1);
    return m.Patterns.Step(n);
}

Window Limits(Integer n, Integer p, Real volume)
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    const Real xmin = ps.Thmin(n), xmax = ps.Thmax(n), step = Mean_Step(n);
    const Real L1 = ps.Lambda1(n), L2 = ps.Lambda2(n), dtt1 = ps.Dtt1_Total(n), dlim = m.Phases.Dlim(p, n);
    const bool user = dlim > 0.001f;
    Window w;
    switch (ps.Uni(n)) {
        case 0: {
            const Real tmax = xmax * Pi / 360.0f;
            const Real t = std::tan(tmax);
            const auto& pp = m.Phase_Params;
            const Real H = std::sqrt(std::fabs((pp.Phase_Par(p, 3, n) * t + pp.Phase_Par(p, 4, n)) * t +
                                               pp.Phase_Par(p, 5, n)));
            // A reflection centred past the last point can still reach into the pattern with its
            // tail, so the range grows by Wdt times the width H at the pattern's end, at most 10
            // degrees of 2theta. With Wdt 10 and H 0.2, a pattern ending at 120 takes positions up
            // to 122. Phases with |Jbt| = 2 get no margin.
            const Real margin = std::abs(m.Phases.Jbt(p)) == 2 ? 0.0f : std::min(ps.Wdt(n) * H, 10.0f) * Pi / 360.0f;
            const Real th = std::min(tmax + margin, Theta_Cap);
            w.smax = std::sin(th) / L1;
            w.lower = xmin;
            w.upper = th * 360.0f / Pi;
            w.density = volume * 0.8772982f * step / (L1 * L1 * L1);
            if (user) w.smax = std::min(w.smax, 0.5f / dlim);
            // At the same angle the shorter second wavelength reaches a larger s, so the common
            // limit is widened by L1/L2; the position window still applies to each wavelength's
            // entry.
            if (L2 > 0.0f && L1 > L2) w.smax *= L1 / L2;
            break;
        }
        case 1: {
            const Real h = xmin / dtt1;
            // xmin / dtt1 is roughly the smallest d of the pattern. It is lowered by a margin that
            // grows in steps, which keeps peaks just before the first point: 0.4 becomes 0.35, 1.0
            // becomes 0.85.
            Real d = h < 0.5f ? h - 0.05f : h < 0.6f ? h - 0.08f : h < 0.7f ? h - 0.1f : h - 0.15f;
            // The floor keeps d positive; a start near 0 less its margin would be negative, and so
            // would the limit 0.5 / d.
            d = std::max(d, 0.1f);
            if (user) d = std::max(d, dlim);
            w.smax = 0.5f / d;
            w.lower = dtt1 * d;
            w.upper = xmax;
            w.density = volume * Four_Pi * step / dtt1;
            break;
        }
        case 2:
            w.smax = 0.5f * xmax / dtt1;
            w.lower = xmin;
            w.upper = xmax;
            w.density = volume * Four_Pi * step / dtt1;
            break;
        case 3:
        case 4:
            // s is Q / (4 pi) for Uni 3 and half of 1/d for Uni 4; density stays 0 for both.
            w.smax = ps.Uni(n) == 3 ? xmax / Four_Pi : 0.5f * xmax;
            w.lower = xmin;
            w.upper = xmax;
            break;
        default:
            break;
    }
    // A zero divisor above can give an infinity or a NaN. As 0 the limit rejects every s above 0,
    // whereas a NaN would let each reflection pass the comparison in the reading loop.
    if (!std::isfinite(w.smax)) w.smax = 0.0f;
    if (user) {
        io::Write_Formatted(Listing, "(a,f14.6,a)",
                            {" => Reading of reflections limited by user to d > ", dlim, " Angtroms"});
        if (ps.Uni(n) == 0) {
            // Bragg's law turns the smallest d into the largest angle: L1 = 1.54 with dlim = 1.54
            // gives 2 asin(0.5) = 60 degrees.
            w.upper = std::min(w.upper, 2.0f * halvane::mathgen::Asind_SP(0.5f * L1 / dlim));
            io::Write_Formatted(Listing, "(a,f14.6,a)",
                                {"                                2Theta(max) = ", w.upper, " degrees "});
        } else if (ps.Uni(n) == 1) {
            w.lower = std::max(w.lower, dlim * dtt1);
            io::Write_Formatted(Listing, "(a,f14.6,a)",
                                {"                                T.O.F.(min) = ", w.lower, " micro-seconds "});
        } else if (ps.Uni(n) == 2) {
            w.upper = std::min(w.upper, dtt1 / dlim);
            io::Write_Formatted(Listing, "(a,f14.6,a)",
                                {"                                Energy(max) = ", w.upper, " KeV "});
        }
    }
    return w;
}

// Reads the next record; false at the end of the file.
bool Next(std::string& line, Integer& number)
{
    if (io::Read_Record(Unit, line) != 0) return false;
    ++number;
    return true;
}

bool Blank_Or_Comment(const std::string& line)
{
    const std::string_view t = text::Trimmed(line);
    const std::size_t first = t.find_first_not_of(' ');
    return first == std::string_view::npos || t[first] == '!' || t[first] == '#';
}

}  // namespace

void Read_Reflections(Integer n, Integer limit, Integer p)
{
    Job_Model& m = Job();
    Phase_Setup& ph = m.Phases;
    const Integer irf = ph.Irf(p, n);
    if (irf == -2 || irf == -3)
        Error_Stop(" => Reflection files with Irf = " + std::to_string(irf) +
                       " have no layout: use Irf = 2 (F) or 3 (A, B)",
                   true);
    const Integer capacity = std::min(limit, m.Dimensions.MaxREFLX);

    // The cell of the phase in this pattern.
    halvane::cells::Cell_Type cell;
    // The cell error is a flag kept outside this function; without the reset an earlier failure
    // would be taken for this cell's.
    halvane::cells::Clear_Cell_Error();
    const auto& cp = m.Phase_Params.Cell_Pattern;
    halvane::cells::Set_Crystal_Cell({cp(1, p, n), cp(2, p, n), cp(3, p, n)}, {cp(4, p, n), cp(5, p, n), cp(6, p, n)},
                                     cell);
    if (halvane::cells::Cell_Error) Error_Stop(" => Reflection file: bad cell parameters of the phase", true);
    const Real ca = halvane::mathgen::Cosd_SP(cp(4, p, n)), cb = halvane::mathgen::Cosd_SP(cp(5, p, n)),
               cg = halvane::mathgen::Cosd_SP(cp(6, p, n));
    // Volume of a general cell from its edges and angle cosines; with three right angles the root
    // is 1 and a b c remains. The max keeps rounding from putting a negative number under the
    // root.
    const Real volume = cp(1, p, n) * cp(2, p, n) * cp(3, p, n) *
                        std::sqrt(std::max(0.0f, 1.0f - ca * ca - cb * cb - cg * cg + 2.0f * ca * cb * cg));

    const Window w = Limits(n, p, volume);
    Integer offset = 0;
    // The phases of a pattern share one table in phase order: with 120 and 80 entries in phases 1
    // and 2, phase 3 starts at entry 201. The earlier counts must therefore be final before this
    // phase is read.
    for (Integer q = 1; q < p; ++q) offset += m.Reflections.Nref_Phase(q, n);
    Integer count = offset;
    io::Write_Formatted(Listing, "(/,a,a5,a)",
                        {" => Given Laue symmetry ", ph.Spg(p).Laue_Class.value, " Indices are read from file"});

    // Open.
    const std::string name(m.Phases.Hkl_File(p, n).trimmed());
    if (!name.empty()) {
        if (io::Open_Unit(Unit, name, {io::Open_Status::Old, io::Open_Action::Read, io::Open_Position::Rewind}) != 0)
            Error_Stop(" => Error opening the file " + name, true);
        io::Write_Formatted(Listing, "(a)", {" => Reflections file name: " + name});
    } else {
        m.Error.Error_Flag = false;
        Open_Files(6, n, p);
        if (m.Error.Error_Flag) Error_Stop(m.Error.Error_Text.trimmed(), true);
    }
    // Told from bytes before any line is read.
    File_Name = std::string(text::Trimmed(io::Unit_File_Name(Unit)));
    if (const std::string refusal = reading::Text_File_Problem(File_Name, Ending); !refusal.empty()) {
        // Cleared so that Stop adds no sentence about a cut last line to a refusal that already
        // concerns the file as a whole.
        Ending = {};
        Stop(" => " + refusal);
    }

    // Header.
    std::string line, kept;
    Integer number = 0;
    Next(line, number);
    if (Next(line, number)) {
        kept = line;
        if (!kept.empty() && kept[0] == '!' && Next(line, number)) kept = line;
        const std::size_t at = kept.find("ATZ:");
        if (at != std::string::npos) {
            // The header's words are text; a number written after the keyword must be one.
            Real atz = 0.0f;
            const std::string_view after = std::string_view(kept).substr(at + 4);
            if (reading::Meant_As_Number(reading::First_Word(after))) {
                const reading::Item item[] = {{atz, "ATZ"}};
                if (const std::string refusal = reading::Read_Items({File_Name, number, after}, item); !refusal.empty())
                    Refusal_Stop(refusal);
                ph.ATZ(p) = atz;
            }
        }
    }
    const Integer nvk = std::clamp(ph.Nvk(p), 0, N_EQ);
    if (nvk != 0) {
        Integer read_count = -1;
        const reading::Column count[] = {{read_count, 3, 0, "count of propagation vectors", {}, 31}};
        const bool got = Next(line, number);
        if (got)
            if (const std::string refusal = reading::Read_Columns({File_Name, number, line}, count); !refusal.empty())
                Refusal_Stop(refusal);
        if (!got || read_count != nvk) {
            std::string head(132, ' ');
            head.replace(0, std::min<std::size_t>(kept.size(), 132), kept.substr(0, 132));
            Write_Message(" => Header: " + head);
            io::Close_Unit(Unit);
            Error_Stop(" Wrong number of k-vectors!! ", true);
        }
    }
    const Integer jbt = ph.Jbt(p);
    // These phases have one more header line, which must be consumed here or it would be taken for
    // the first vector or reflection.
    if (irf == 1 && (jbt == 1 || jbt == -1 || jbt == 10 || jbt == -10)) Next(line, number);
    for (Integer i = 1; i <= nvk; ++i) {
        Integer num = 0;
        Real k[3] = {0, 0, 0};
        if (!Next(line, number)) Stop_Line(number + 1, "the file ends before this line, a propagation vector");
        const reading::Item vector[] = {{num, "k-vector number"}, {k[0], "k1"}, {k[1], "k2"}, {k[2], "k3"}};
        if (const std::string refusal = reading::Read_Items({File_Name, number, line}, vector); !refusal.empty())
            Refusal_Stop(refusal);
        // The file's vectors are only compared, by their place in the list; the phase's own values
        // stay in use. 0.3333 against 0.33333 passes, while 0.333 is off by 0.00033 and warns,
        // once per vector because of the break.
        for (int j = 0; j < 3; ++j)
            if (std::fabs(k[j] - ph.Kvec(p, i, j + 1)) >= 1.0e-4f) {
                Write_Message_Value(" Warning! difference between read and supplied K-vectors:", num, 0.0f, 1);
                break;
            }
    }

    // Data.
    const Real L1 = m.Patterns.Lambda1(n), L2 = m.Patterns.Lambda2(n);
    const Integer n_wave = (std::fabs(L2) < 0.001f || std::fabs(L2 - L1) < 1.0e-6f) ? 1 : 2;
    const bool phase_angle = irf == 1 && ph.Sol(p) == 1;
    while (Next(line, number)) {
        if (Blank_Or_Comment(line)) continue;
        Integer h = 0, k = 0, l = 0, ivk = 0, mult = 0;
        Real a = 0.0f, b = 0.0f;
        // The numbers of Irf: the indices, the vector, the multiplicity and F, A and B or the phase.
        constexpr reading::Range Index{-128, 127, "-128 to 127"};
        // The items follow the order of the numbers on the line, and reading fills the variables
        // they name. The index range is checked here so that a bad line is refused by number;
        // Enter_Reflection would only return false and the line would vanish silently.
        std::vector<reading::Item> items{{h, "h", Index}, {k, "k", Index}, {l, "l", Index}};
        if (nvk != 0) items.push_back({ivk, "propagation vector number", {0, static_cast<double>(nvk)}});
        items.push_back({mult, "multiplicity", reading::Non_Negative_Range});
        if (irf == 2 || irf == 3 || phase_angle) items.push_back({a, irf == 2 ? "F" : irf == 3 ? "A" : "phase"});
        if (irf == 3) items.push_back({b, "B"});
        if (const std::string refusal = reading::Read_Items({File_Name, number, line}, items, {.comment = "!"}); !refusal.empty())
            Refusal_Stop(refusal);
        Vec hr{static_cast<Real>(h), static_cast<Real>(k), static_cast<Real>(l)};
        // A satellite lies at the integer indices plus its vector: 1 0 0 with k = (0.5, 0, 0)
        // becomes 1.5 0 0. Vector number 0 leaves the indices as read.
        if (ivk > 0)
            for (int j = 0; j < 3; ++j) hr[j] += ph.Kvec(p, ivk, j + 1);
        const Real s = halvane::reflections::Get_Hkl_S_R(hr, cell);
        if (s - w.smax > 0.0f) continue;
        // One line can add two entries, one per wavelength, so two places must be free: with
        // capacity 1000 a count of 998 goes on and 999 stops. The same margin holds for a single
        // wavelength.
        if (count > capacity - 2) {
            io::Close_Unit(Unit);
            Too_Many_Reflections_Stop();
        }
        Reflection_Offer o;
        o.pattern = n;
        o.phase = p;
        o.hkl = {h, k, l};
        o.ivk = ivk;
        o.hkl_real = hr;
        o.s = s;
        o.mult = mult;
        if (irf == 2) o.F = a;
        if (irf == 3) {
            o.A = a;
            o.B = b;
        }
        if (phase_angle) o.phase_angle = a;
        o.density = w.density;
        o.lower = w.lower;
        o.upper = w.upper;
        // Enter_Reflection raises count itself when it accepts the offer, so its result is not
        // needed; near an edge one wavelength may be entered and the other not.
        for (Integer G = 1; G <= n_wave; ++G) {
            o.wavelength = G;
            Enter_Reflection(o, count);
        }
    }
    // Counts entries, not lines: 100 lines with two wavelengths give up to 200. Later phases add
    // this number into their offset.
    m.Reflections.Nref_Phase(p, n) = count - offset;
    io::Write_Formatted(Listing, "(/,a,i5,2(a,i5))", {" => The Number of Reflections read for phase ", p,
                                                      " and pattern# ", n, " is: ", m.Reflections.Nref_Phase(p, n)});
    io::Close_Unit(Unit);
    // A file whose last line has no line end, read whole: the layer's warning.
    if (Ending.unended && !text::Trimmed(Ending.last).empty()) {
        const std::string warning = " => " + reading::Unended_Line_Warning(File_Name, static_cast<int>(Ending.lines));
        Write_Message(warning);
        io::Write_Record(Listing, warning);
    }
    Sort_Reflections(n, m.Dimensions.MaxREFLX, p);
}

}  // namespace bremtok::engine
