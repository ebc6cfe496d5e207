// Weighting-scheme, asymmetry and global linear-restraint lines of the run conditions.
#include "refinement/engine/setup/setup_weight_lines.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "refinement/engine/job/setup_lines.h"

namespace bremtok::engine {

namespace io = halvane::io;
using namespace setup_lines;

namespace {

// The single line of each scheme, powder and integrated; Iwg 3 has its own block, any other
// value the conventional line.
struct Weight_Row {
    Integer iwg;
    std::string_view powder, integrated;
};

// Stays in use when no row of Weight_Rows matches, so an Iwg of 0 or 7 prints this text for powder
// and integrated patterns alike.
constexpr std::string_view Conventional = " => Conventional weights: w=1.0/Variance(yobs)";

constexpr std::array<Weight_Row, 2> Weight_Rows = {{
    {1, " => Maximum Likelihood weighting scheme ( w=1/(calculated variance) )",
     " => Same weights for all reflections will be applied, using average variance"},
    {2, " => Unit weights will be applied",
     " => Modified weights: w(H)=1.0/(Variance(GobsH)+0.2*(GobsH+2GcalH)/3)"},
}};

constexpr std::array<std::string_view, 2> Shelx_Powder = {
    " => SHELX-like weights: w = 1 / [ variance(yobs) + (a*P)^2 + b*P + d ]",
    "    with P = f*max(0,yobs)+(1-f)*ycal"};
constexpr std::array<std::string_view, 4> Shelx_Integrated = {
    " => SHELX-like weights: w = q / [ variance(Fo^2) + (a*P)^2 + b*P + d + e*sin(theta)/Lambda ]",
    "    with P = f*max(0,Fo^2)+(1-f)*Fc^2", "    q=exp[c*(sin(theta)/lambda)^2] if c is positive",
    "    q=1-exp[c*(sin(theta)/lambda)^2] if c is negative"};

// The tag is padded to 36 columns so that the f9.4 values after it start in column 37. The letters
// of the heading stand nine columns apart from column 42, which puts a within columns 37 to 45 and
// b within 46 to 54.
std::string Wght_Field()
{
    std::string t(36, ' ');
    halvane::text::Assign(t, "    WGHT");
    return t;
}

// Powder patterns print four coefficients and leave early; c and e occur only in the integrated
// formula, where c shapes q and e multiplies sin(theta)/Lambda. The heading letters, the format's
// repeat count and the listed values must change together.
void List_Shelx_Weights(Integer p)
{
    const Job_Model& m = Job();
    const Weighting_Scheme& w = m.Patterns.WGHT(p);
    if (!m.Patterns.Int(p)) {
        for (std::string_view t : Shelx_Powder) Line(Listing_Unit, t);
        Write(Listing_Unit, "(/,a)", {"    User=gigen weighting coefficients:   a        b        d        f"});
        Write(Listing_Unit, "(a,4f9.4)", {Wght_Field(), w.a, w.b, w.d, w.f});
        return;
    }
    for (std::string_view t : Shelx_Integrated) Line(Listing_Unit, t);
    Write(Listing_Unit, "(/,a)",
          {"    User=gigen weighting coefficients:   a        b        c        d        e        f"});
    Write(Listing_Unit, "(a,6f9.4)", {Wght_Field(), w.a, w.b, w.c, w.d, w.e, w.f});
}

}  // namespace

void List_Weighting_Scheme(Integer p)
{
    const Pattern_Setup& ps = Job().Patterns;
    const Integer iwg = ps.Iwg(p);
    if (iwg == 3) {
        List_Shelx_Weights(p);
        return;
    }
    std::string_view text = Conventional;
    // The Iwg values of the rows differ, so at most one row replaces the conventional text and the
    // loop needs no break. Iwg 2 with Int set ends with the modified weights, without Int with the
    // unit weights.
    for (const Weight_Row& r : Weight_Rows)
        if (r.iwg == iwg) text = ps.Int(p) ? r.integrated : r.powder;
    Line(Listing_Unit, text);
}

void List_Asymmetry_Line(Integer p)
{
    if (Job().Patterns.Int(p)) return;
    Line(Listing_Unit, " => Asymmetry correction as in J.Appl.Cryst. 26,128(1993)");
}

void List_Linear_Restraints()
{
    const Job_Flags& f = Job().Flags;
    if (f.NLI <= 0) return;
    Write(Listing_Unit, "(/,a,/)", {" ==>  GLOBAL LINEAR RESTRAINTS"});
    Write(Listing_Unit, "(a,i2,a)", {" =>  A set of ", f.NLI, " linear restraints have been provided:"});
    // The count line above prints NLI as given, while the loop goes no further than N_LINC.
    const Integer held = f.NLI < N_LINC ? f.NLI : N_LINC;
    for (Integer r = 1; r <= held; ++r) {
        const Integer n = f.Lres_Count(r);
        Write(Listing_Unit, "(a,a,a,i3,a)",
              {"    Restraint named: ", std::string_view(f.Lres_Name(r)), " with ", n, " coefficients"});
        // Ten is the repeat count of the format below, so n = 12 gives 10 terms, and a negative n
        // gives none.
        const Integer terms = n < 0 ? 0 : (n > 10 ? 10 : n);
        if (terms == 0) continue;  // no term, no equation: nothing to end with "->"
        // Four items per term, in the order f8.4, a, i3, a of the format: coefficient, text,
        // parameter number, text.
        std::vector<io::Out_Item> items;
        for (Integer i = 1; i <= terms; ++i) {
            items.emplace_back(f.Lres_Coef(i, r));
            items.emplace_back(" * Par(");
            items.emplace_back(f.Lres_Par(i, r));
            items.emplace_back(") +");
        }
        // A term takes 8+7+3+3 = 21 characters, so ten fill 210 of the 256 and a blank always
        // follows the last "+".
        std::string equation(256, ' ');
        io::Write_Internal(equation, "(10(f8.4,a,i3,a))", std::span<const io::Out_Item>(items));
        // With one term last is 21: the "+" sits at index 20 and the blank at 21, and both are
        // overwritten by "->". At least one term is needed here, or last - 1 would wrap around.
        const std::size_t last = halvane::text::Len_Trim(equation);
        equation.replace(last - 1, 2, "->");  // ") +" then a blank becomes ") ->"
        // The length last + 1 takes in the ">" that was written over the blank.
        Write(Listing_Unit, "(a,f10.5,a,f10.5)",
              {std::string_view(equation).substr(0, last + 1), f.Lres_Value(r), "+/-", f.Lres_Sigma(r)});
    }
}

}  // namespace bremtok::engine
