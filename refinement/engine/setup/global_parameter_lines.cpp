// Microabsorption, Fourier-window, background-model and conversion lines of a pattern's globals.
#include "refinement/engine/setup/global_parameter_lines.h"

#include <span>
#include <string_view>
#include <vector>

#include "halvane/base/format.h"
#include "refinement/engine/job/setup_lines.h"
#include "refinement/engine/setup/setup_run.h"

namespace bremtok::engine {

namespace io = halvane::io;
using namespace setup_lines;

namespace {

using Items = std::vector<io::Out_Item>;

// Background coefficient k (0-based) is global parameter 14 + k.
Real Bkg(Integer p, Integer k) { return Job().Globals.Pattern_Par(14 + k, p); }
// The code sits in the same slot as its value, so one k serves both tables: k = 12 reads slot 26
// of Pattern_Par and of Pattern_Par_Code.
Real Bkg_Code(Integer p, Integer k) { return Job().Globals.Pattern_Par_Code(14 + k, p); }

// Values first, then codewords of coefficients first .. first + count - 1.
void Add_Values_And_Codes(Items& items, Integer p, Integer first, Integer count)
{
    // Two separate loops, because the formats print a row of values and then a row of codes.
    // Pairing each value with its code would put codes under the value descriptors.
    for (Integer k = first; k < first + count; ++k) items.emplace_back(Bkg(p, k));
    for (Integer k = first; k < first + count; ++k) items.emplace_back(Bkg_Code(p, k));
}

// One headed block of six coefficients: header, an empty line, values, codes.
void Six_Block(std::string_view header, Integer p, Integer first)
{
    // The header must be the first item, since the leading "a" of the format consumes it before
    // the twelve numbers.
    Items items{header};
    Add_Values_And_Codes(items, p, first, 6);
    Write(Listing_Unit, "(a,/,/,6g12.5,/,6f12.2)", items);
}

// A header, then `pairs` pairs of six values and their six codewords.
void Paired_Rows(std::string_view header, Integer p, Integer pairs, std::string_view row_format)
{
    // The header goes out once. Each turn of the loop is a Write of its own, so row_format starts
    // afresh with exactly twelve items. Turn r = 1 begins at coefficient 6, that is slots 20 to
    // 25.
    Line(Listing_Unit, header);
    for (Integer r = 0; r < pairs; ++r) {
        Items items;
        Add_Values_And_Codes(items, p, 6 * r, 6);
        Write(Listing_Unit, row_format, items);
    }
}

void Background_From_File(Integer p)
{
    Write(Listing_Unit, "(/,a,/,a,/)",
          {" => Background read from file and transformed according to:", "    Back(2q) = a * BackRead[ (1+c)*2q+d ] + b"});
    Write(Listing_Unit, "(a,/)", {" => Background coefficients a,b,c,d and codes ==>"});
    // Four coefficients a, b, c, d are k = 0 to 3, slots 14 to 17. Their codes follow in a second
    // row with two decimals.
    Write(Listing_Unit, "(10x,4f12.6)", {Bkg(p, 0), Bkg(p, 1), Bkg(p, 2), Bkg(p, 3)});
    Write(Listing_Unit, "(10x,4f12.2)", {Bkg_Code(p, 0), Bkg_Code(p, 1), Bkg_Code(p, 2), Bkg_Code(p, 3)});
}

}  // namespace

void List_Microabsorption_And_Window(Integer p)
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    const Pattern_Globals& g = m.Globals;
    const Integer ilo = ps.Ilo(p);
    if ((ps.MORE(p) == 1 || ps.MORE(p) == 3) && (ilo == 0 || ilo == 3 || ilo == -1)) {
        Line(Summary_Unit, " => Microabsorption is refined");
        Write(Listing_Unit, "(a,3(f8.4,f8.2))",
              {" => Microabsorption parameters P0,Cp,Tau: ", g.Pattern_Par(10, p), g.Pattern_Par_Code(10, p),
               g.Pattern_Par(11, p), g.Pattern_Par_Code(11, p), g.Pattern_Par(12, p), g.Pattern_Par_Code(12, p)});
    }
    // Nba holds the magnitude of the model number and its sign is asked for separately, so "2 and
    // negative" is the filtered background, while a plain 2 means two background points.
    if (ps.Nba(p) == 2 && Nba_Negative(p)) Both("(a,f8.2)", {" => Window for Fourier filtering :", ps.Bkg_Window(p)});
}

void List_Background_Model_Parameters(Integer p)
{
    const Integer nba = Job().Patterns.Nba(p);
    const bool minus = Nba_Negative(p);
    // The sign has to be tested first: Nba 1 with the minus sign is the polynomial with Debye-like
    // terms, and the same 1 without it is the background file. Models not matched here leave the
    // listing untouched.
    if (nba == 1 && minus) {
        Six_Block(" => Background Polynomial parameters and codes ==>", p, 0);
        // Coefficients 12 to 17 are slots 26 to 31, the amplitudes of the Debye-like terms. The
        // next block, 18 to 23, is slots 32 to 37, the factors that multiply q inside the sine.
        Six_Block(" => Background Bc(i) parameters and codes ==>", p, 12);
        Six_Block(" => Background D(i) parameters and codes ==>", p, 18);
    } else if (nba == 1) {
        Background_From_File(p);
    } else if (nba == 4 && minus) {
        // Three pairs give 18 coefficients, slots 14 to 31, as many as the cosine series sums. The
        // Chebychev branch needs four pairs for its 24, slots 14 to 37.
        Paired_Rows(" => Background parameters and codes for cosine Fourier series ==>", p, 3, "(6g12.5,/,6f12.2)");
    } else if (nba == 5 && minus) {
        Paired_Rows(" => Background parameters and codes for Chebychev polynomials ==>", p, 4, "(6f12.5,/,6f12.2)");
    }
}

void List_Conversion_Terms(Integer p)
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    const Pattern_Globals& g = m.Globals;
    const Integer uni = ps.Uni(p);
    if (uni != 1 && uni != 2) return;
    const bool energy = uni == 2;
    // Only the labels depend on the energy case; values and codes come from the same places for
    // both. Labels and numbers must stay in the order of the format, three lines of which the last
    // has no code.
    Write(Listing_Unit, "(a,2f10.3,/,a,2f10.3,/,a,f10.3)",
          {energy ? " =>    s=1/d to Energy(Kev) coefficient dtt1 and code: "
                  : " => D-spacing to T.O.F. coefficient dtt1 and code: ",
           ps.Dtt1_Total(p), g.Pattern_Par_Code(2, p),
           energy ? " =>    s=1/d to Energy(Kev) coefficient dtt2 and code: "
                  : " => D-spacing to T.O.F. coefficient dtt2 and code: ",
           ps.Dtt2_Total(p), g.Pattern_Par_Code(3, p),
           energy ? " => X-rays Energy Dispersive 2theta detector angle: " : " => T.O.F. 2theta average detector angle      : ",
           ps.TwoTheta_Bank(p)});
    if (energy || ps.Npr(p) != 10) return;
    // The format repeats five times over fifteen items, so each line needs exactly a label, a
    // value and a code. Slots 4, 7 and 8 are printed directly, while the values beside codes 5 and
    // 6 come from the pattern's totals.
    Write(Listing_Unit, "(5(a,2f10.3,/))",
          {" => T.O.F. Zero for Thermal spectrum and code : ", g.Pattern_Par(4, p), g.Pattern_Par_Code(4, p),
           " => D-spacing to T.O.F. coefficient 1 and code: ", ps.Dtt1t_Total(p), g.Pattern_Par_Code(5, p),
           " => D-spacing to T.O.F. coefficient 2 and code: ", ps.Dtt2t_Total(p), g.Pattern_Par_Code(6, p),
           " => Cross-over position in s=1/d      and code: ", g.Pattern_Par(7, p), g.Pattern_Par_Code(7, p),
           " => Width of the cross-over region    and code: ", g.Pattern_Par(8, p), g.Pattern_Par_Code(8, p)});
}

}  // namespace bremtok::engine
