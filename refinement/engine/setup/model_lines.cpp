// Orientation, background and instrument lines of a pattern's run conditions, each chosen
// from a table of its codes.
#include "refinement/engine/setup/model_lines.h"

#include <array>
#include <limits>
#include <string>

#include "halvane/base/format.h"
#include "refinement/engine/job/setup_lines.h"

namespace bremtok::engine {

using namespace setup_lines;

namespace {

// Turns the codes of a pattern into lines of the listing by looking them up in constant tables, so
// a new model is a new row and not a new branch. Orientation and absorption match one code exactly
// through a shared lookup; the background goes through ranges with a sign, where the first
// matching row wins. The wavelength lines take their absorption text from the same lookup, and the
// low-angle note is written for all patterns in one call. Everything is read from the job model
// and nothing in it is changed.
struct Coded_Line {
    Integer code;
    std::string_view text;
};

constexpr std::array<Coded_Line, 3> Orientation_Lines = {{
    {1, " => March-Dollase model for preferred orientation"},
    {2, " => Multi-axial March-Dollase model for preferred orientation"},
    {3, " => Multi-axial March-Dollase-Wright model for preferred orientation"},
}};

// Rows tried in order: Nba from low to high with the sign it was given (0: either); a row
// with a count writes "text", Nba in four columns, " points given".
constexpr Integer Any_Sign = 0;
struct Background_Row {
    Integer low, high, sign;
    std::string_view text;
    bool with_count;
};
// Upper bound of a range without a limit.
constexpr Integer Open_End = std::numeric_limits<Integer>::max();

// The order matters, as the last row matches any count. Nba = 2 with sign -1 stops at the Fourier
// row; with sign 1 it falls through to the last and is listed as linear interpolation between 2
// points. Nba = 8 with sign -1 gives cubic splines.
constexpr std::array<Background_Row, 9> Background_Rows = {{
    {0, 0, Any_Sign, " => Background refined by polynomial function", false},
    {1, 1, 1, " => Background read from file", false},
    {1, 1, -1, " => Background refined by Debye-like and Polynomial functions", false},
    {2, 2, -1, " => Background adjusted by Fourier filtering ", false},
    {3, 3, -1, " => Background adjusted by 12-terms polynomial function ", false},
    {4, 4, -1, " => Background adjusted by 12/18-terms cosine Fourier series ", false},
    {5, 5, -1, " => Background adjusted by 24-terms Chebychev polynomials ", false},
    {6, Open_End, -1, " => Background interpolated by cubic splines between the ", true},
    {std::numeric_limits<Integer>::min(), Open_End, Any_Sign, " => Background linearly interpolated between the ", true},
}};

// Iabscor 4 is the exact transmission of a bathed cylinder, from its generated table.
constexpr std::array<Coded_Line, 3> Absorption_Kinds = {{
    {1, " => AC : Transmission geometry (STOE)"},
    {2, " => AC : Cylinder Debye-Scherrer (Hewat formula)"},
    {4, " => AC : Cylinder Debye-Scherrer (exact cylinder-integral formula)"},
}};

// The result views a literal of the constant table, so it stays valid after the call. An empty
// view means the code has no row, and callers test for it before writing.
template <std::size_t N>
std::string_view Coded_Text(const std::array<Coded_Line, N>& rows, Integer code)
{
    for (const Coded_Line& r : rows)
        if (r.code == code) return r.text;
    return {};
}

}  // namespace

// A code outside the table, such as 0, writes no line.
void List_Orientation_Model(Integer p)
{
    const std::string_view text = Coded_Text(Orientation_Lines, Job().Patterns.Nor(p));
    if (!text.empty()) Line(Listing_Unit, text);
}

void List_Background_Model(Integer p)
{
    const Pattern_Setup& ps = Job().Patterns;
    const Integer nba = ps.Nba(p);
    // Reduced to the two signs used in the rows: a value other than -1, zero included, counts as
    // positive.
    const Integer sign = ps.Bkg_Sign(p) == -1 ? -1 : 1;
    for (const Background_Row& r : Background_Rows) {
        if (nba < r.low || nba > r.high || (r.sign != Any_Sign && r.sign != sign)) continue;
        if (r.with_count)
            Write(Listing_Unit, "(a,i4,a)", {r.text, nba, " points given"});
        else
            Line(Listing_Unit, r.text);
        // Stops at the first match; without this the last row would add a second line for every
        // pattern.
        return;
    }
}

std::string_view Absorption_Kind_Line(Integer iabscor) { return Coded_Text(Absorption_Kinds, iabscor); }

void List_Wavelength_Lines(Integer p)
{
    const Pattern_Setup& ps = Job().Patterns;
    Both("(a,2f8.5)", {" => Wavelengths: ", ps.Lambda1(p), ps.Lambda2(p)});
    Write(Listing_Unit, "(a,f8.4)", {" => Alpha2/Alpha1 ratio: ", ps.Lambda_Weight(2, p)});
    if (ps.Ratio_Negative(p) == 1) Line(Listing_Unit, " => Different U,V,W parameters for Lambda(2) will be read");
    Both("(a,f8.4)", {" => Cos(Monochromator angle)= ", ps.Cthm(p)});
    if (ps.Ins(p) == 4) Both("(a,f8.4)", {" => Polarization= ", ps.Rpolarz(p)});
    Write(Listing_Unit, "(a,f8.3,a)", {" => Asymmetry correction for angles lower than ", ps.AsyLim(p), " degrees"});
    Both("(a,2f8.4)", {" => Absorption correction (AC), muR-eff = ", ps.muR(1, p), ps.muR(2, p)});
    // With a muR of zero or next to it there is no absorption to describe, so the kind of
    // correction is not named.
    if (ps.muR(1, p) <= 1.0e-6f) return;
    const std::string_view kind = Absorption_Kind_Line(ps.Iabscor(p));
    // A code without a row, such as 3, leaves the muR line above to stand alone.
    if (!kind.empty()) Both_Line(kind);
}

// Walks the patterns itself, unlike the other functions here, which take one pattern. The line
// carries no pattern number, so its place in the order is the sole clue to which pattern it
// belongs to.
void List_Low_Angle_Scale()
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) {
        if (ps.Int(p)) continue;
        const Integer ilo = ps.Ilo(p);
        // All three conditions must hold: a positive Sent0, an Ilo of 0, 3 or -1, and an
        // Xray_Data_Flag of 1.
        if (ps.Sent0(p) > 0.0f && (ilo == 0 || ilo == 3 || ilo == -1) && ps.Xray_Data_Flag(p) == 1)
            Write(Listing_Unit, "(a,f8.2)",
                  {" => Low angle scale factor multiplied by sin(theta)/sin(t0), where t0=", ps.Sent0(p)});
    }
}

}  // namespace bremtok::engine
