// Standard form of the little group's operators and matrices, and their listing.
#include "irreps/irreps_symbolic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/vector3d.h"
#include "halvane/base/fractions.h"
#include "halvane/base/string_basics.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/rotation_tables.h"
#include "halvane/symmetry/symmetry_elements.h"
#include "irreps/modegen_state.h"
#include "irreps/modegen_text.h"

namespace bremtok::irreps {

namespace io = halvane::io;
namespace sym = halvane::symmetry;

namespace {




// Moves the operators' translations into the cell, carries the resulting phase over to the
// matrices, prints these with letters standing for complex phases, and replaces the polar
// characters by real and imaginary parts. The work is done in place on the shared Modegen() state.
// Write_Irreps_Symbolic drives it: its operator loop corrects the matrices and registers their
// complex phases, then the table is written, then the characters are summed. The table looks its
// symbols up in the registry filled by that loop, so the loop has to finish first. Phases are
// fractions of a turn, and operators, representations, rows and columns count from 1.
constexpr float Eps = 0.001f;
// The letters i, j and l are left out; i is already the symbol of the imaginary unit. The letter
// is picked by position in the registry, so these 20 characters also set the largest number of
// registered phases.
constexpr std::string_view Letters = "abcdefghkmnopqrstuvw";
constexpr std::array<std::string_view, 11> Fractions = {"1/2", "1/3", "2/3", "1/4", "3/4", "1/6",
                                                        "5/6", "1/8", "3/8", "5/8", "7/8"};
constexpr std::string_view Codes = "pqrstuvwxyz";

// The tolerance is absolute, so 0.9995 counts as the integer 1 while 0.998 does not.
bool Near_Integer(float x) { return std::fabs(x - std::round(x)) <= Eps; }
int Nint(float x) { return static_cast<int>(std::lround(x)); }

// The phase's entry in phase_values (0 when there is none).
int Phase_Entry(const std::vector<float>& values, float phase)
{
    // The position is returned counted from 1, so callers subtract 1 before indexing
    // phase_symbols. The comparison does not wrap round the turn: 0.0 and 0.9999 are different
    // entries.
    for (std::size_t e = 0; e < values.size(); ++e)
        if (std::fabs(values[e] - phase) <= Eps) return static_cast<int>(e) + 1;
    return 0;
}

// Gives a new phase a two-character symbol, a sign or blank followed by a letter, and leaves a
// known phase alone. phase_values and phase_symbols grow together, so one index serves both.
void Register_Phase(Modegen_State& st, float phase)
{
    if (Phase_Entry(st.phase_values, phase) != 0) return;
    if (st.phase_values.size() >= Letters.size() || st.phase_values.size() >= 48)
        Modegen_Fatal("More than 20 distinct complex phases in the representation matrices: no letter is left for them");
    // The letter follows the count of entries, not the count of letters in use. If 0.25 comes
    // first and takes " i", the next unrelated phase gets " b" and a is skipped.
    std::string sym = std::string(" ") + Letters[st.phase_values.size()];
    if (std::fabs(phase - 0.25f) <= Eps) sym = " i";
    if (std::fabs(phase - 0.75f) <= Eps) sym = "-i";
    for (std::size_t e = 0; e < st.phase_values.size(); ++e) {
        // Phases half a turn apart differ by a factor of -1, so they share a letter with opposite
        // signs. With 1/3 registered as " a", 5/6 lies 0.5 away and becomes "-a". This replaces
        // the letter chosen above.
        if (std::fabs(std::fabs(st.phase_values[e] - phase) - 0.5f) <= Eps) {
            const std::string& other = st.phase_symbols[e];
            sym = std::string(other[0] == '-' ? " " : "-") + other[1];
            break;
        }
    }
    st.phase_values.push_back(phase);
    st.phase_symbols.push_back(sym);
}

// An element's text is a 20-character field, so that the signs of a numeric row line up.
std::string Text20(std::string t)
{
    // Blanks at the end are dropped before the resize, so that padding brought in by the formatter
    // cannot push the text past the field; what is still longer than 20 characters is cut.
    t = Trim_Right(t);
    t.resize(20, ' ');
    return t;
}

// Writes a number as a real when its imaginary part is within Eps of zero, and otherwise as
// re+imi. Non-negative reals get a leading blank in the column where a minus sign would stand.
std::string Element_Text(float re, float im)
{
    using halvane::strings::Remove_Blanks;
    if (std::fabs(im) <= Eps) {
        std::string t = Near_Integer(re) ? io::Format("(a,i4)", {"    ", Nint(re)}) : io::Format("(f8.4)", {re});
        t = Remove_Blanks(t);
        return Text20(re >= 0.0f ? " " + t : t);
    }
    std::string t;
    if (Near_Integer(re)) {
        // A zero real part is left out altogether, so the text starts with the imaginary part. The
        // plus sign has to be added here because the integer format writes a sign for negative
        // numbers alone.
        if (std::fabs(re) > Eps) t = im > 0.0f ? io::Format("(i4,a)", {Nint(re), "+"}) : io::Format("(i4)", {Nint(re)});
        if (im > 0.0f) t += Nint(im) == 1 ? std::string("i") : io::Format("(i4,a)", {Nint(im), "i"});
        else t += Nint(im) == -1 ? std::string("-i") : io::Format("(i4,a)", {Nint(im), "i"});
    } else {
        // For im below zero a blank is written instead of a sign, since the number brings its own
        // minus. Thus 0.5 and -0.866 give "0.5000-0.8660i" once the blanks are removed.
        t = io::Format("(f8.4,a)", {re, im > 0.0f ? "+" : " "}) + io::Format("(f8.4,a)", {im, "i"});
    }
    t = Remove_Blanks(t);
    // A leading blank is due when the text does not start with a minus. For positive im, a real
    // part a hair below zero still counts as zero, because it was not printed.
    const bool lead = im > 0.0f ? (re >= 0.0f || std::fabs(re) <= Eps) : re > 0.0f;
    return Text20(lead ? " " + t : t);
}

// Builds a compact symbol of the form {label|codes} from the operator's coordinate text and its
// rotation label. The codes hold one entry per coordinate, 0 or a letter for the fraction, and
// stay empty unless the text has at least two commas.
std::string Seitz_Symbol(const std::string& xyz, const std::string& label_text)
{
    const std::size_t c1 = xyz.find(','), c2 = xyz.rfind(',');
    std::string codes;
    if (c1 != std::string::npos && c2 != c1) {
        const std::string comps[3] = {xyz.substr(0, c1), xyz.substr(c1 + 1, c2 - c1 - 1), xyz.substr(c2 + 1)};
        for (const auto& comp : comps) {
            std::string code = "0";
            const std::size_t slash = comp.find('/');
            if (slash != std::string::npos && slash >= 2 && slash + 1 < comp.size()) {
                // Takes the sign, numerator, slash and denominator as four characters. For "x+1/2"
                // the slash is at 3, the piece is "+1/2" and the code is p; "x-1/2" gives -p. A
                // fraction without a character in front, or one not in the list, leaves 0.
                const std::string four = comp.substr(slash - 2, 4);
                for (std::size_t f = 0; f < Fractions.size(); ++f)
                    if (four.substr(1) == Fractions[f]) code = std::string(four[0] == '-' ? "-" : "") + Codes[f];
            }
            codes += code;
        }
    }
    // Without an arrow, find returns npos and the whole label is kept. The bracket and up to two
    // commas are then turned into an underscore and blanks, so a direction written (1,0,0) ends up
    // as _100 after blank removal.
    std::string label = label_text.substr(0, label_text.find("->"));
    if (const auto open = label.find('('); open != std::string::npos) {
        label[open] = '_';
        if (const auto close = label.find(')'); close != std::string::npos) label[close] = ' ';
        for (int q = 0; q < 2; ++q)
            if (const auto comma = label.find(','); comma != std::string::npos) label[comma] = ' ';
    }
    std::string seitz = halvane::strings::Remove_Blanks("{" + label + "|" + codes + "}");
    const auto e = seitz.find_last_not_of(' ');
    seitz.resize(e == std::string::npos ? 0 : e + 1);
    // The limit applies to the finished symbol, so a long label can lose its codes and the closing
    // brace.
    return seitz.substr(0, 15);
}

}  // namespace

namespace {

// Prints the legend, the matrices side by side for the operators, and the list of phase symbols.
// It expects mat_phase already corrected and the registry complete, and changes neither.
void Write_Symbolic_Table(Modegen_State& st)
{
    const Gk_Irreps_Type& gk = st.gk_irreps;
    const int u = Listing_Unit;
    const std::string eq = "    " + std::string(77, '=');
    io::Write_Formatted(u, "(/,/,a)", {eq});
    io::Write_Formatted(u, "(a)", {"    Writing of Irreps matrices in symbolic form:  Module:Phase (fractions of 2pi)"});
    io::Write_Formatted(u, "(a)", {"    Numeric values of symbols a,b,c,d, ... are given at the end of the table     "});
    io::Write_Formatted(u, "(a)", {eq});
    io::Write_Formatted(u, "(a)", {"   "});
    io::Write_Formatted(u, "(a)", {"   In this section the translations associated to Seitz symbols are simplified as"});
    std::vector<io::Out_Item> fr, le;
    std::vector<std::string> letters;
    for (std::size_t f = 0; f < Fractions.size(); ++f) letters.push_back("  " + std::string(1, Codes[f]));
    for (const auto f : Fractions) fr.emplace_back(f);
    for (const auto& l : letters) le.emplace_back(l);
    io::Write_Formatted(u, "(6x,11(a3,2x))", fr);
    io::Write_Formatted(u, "(6x,11(a3,2x))", le);
    io::Write_Formatted(u, "(a)", {"   "});
    io::Write_Formatted(u, "(a)", {"    The rotational part of Seitz symbols contains information about the orientation as "});
    io::Write_Formatted(u, "(a)", {"   defined in Kovalev. The international symbols may be truncated (for format reasons) in"});
    io::Write_Formatted(u, "(a)", {"   the table below. The complete international symbols can be found in the previous list."});
    // With full output the caller has already printed these two remarks at the head of the list,
    // so they are repeated here for the short listing alone.
    if (!st.full_output) {
        io::Write_Formatted(u, "(a)", {"    Symmetry elements are reduced to the standard form (positive translations < 1) "});
        io::Write_Formatted(u, "(a,/)", {"    The matrices of IRreps have been multiplied by the appropriate phase factor"});
    }
    std::string rule;
    for (int n = 0; n <= gk.nops; ++n) rule += std::string(25, '-');
    io::Write_Formatted(u, "(a)", {rule});
    io::Write_Formatted(u, "(a)", {"  Ireps               Symmetry operators ->"});
    std::string l1 = "    v                ", l2 = "    v   ", l3 = "    v    ";
    for (int n = 1; n <= gk.nops; ++n) {
        std::string s = st.op_int_symbol[static_cast<std::size_t>(n)];
        s.resize(26, ' ');
        l1 += s;
        const std::string& z = st.op_seitz[static_cast<std::size_t>(n)];
        // Right-aligns the Seitz symbol in 26 columns, the same width that the international
        // symbol above and the Symm number below take per operator. The matrix rows rely on that
        // width too.
        l2 += std::string(26 - std::min<std::size_t>(26, z.size()), ' ') + z.substr(0, 26);
        l3 += io::Format("(a,i2,a)", {"           Symm(", n, ")       "});
    }
    io::Write_Formatted(u, "(a)", {l1});
    io::Write_Formatted(u, "(a)", {l2});
    io::Write_Formatted(u, "(a)", {l3});
    io::Write_Formatted(u, "(a)", {rule});
    for (int j = 1; j <= gk.nirreps; ++j) {
        const int d = gk.irrep_dim[static_cast<std::size_t>(j)];
        io::Write_Formatted(u, "(/)", {});
        // The cell width follows from the dimension so that a row of one operator plus two blanks
        // fills its 26 columns: d = 2 gives 2 x 12 + 2, d = 3 gives 3 x 8 + 2. The dimension is a
        // divisor here and must not be zero.
        const int w = 23 / d + 1;
        // Integers and bare symbols are right-aligned to about the middle of the cell, for example
        // in 6 of 12 characters for d = 2.
        const int nn = (23 / d) / 2 + 1;
        const std::string ifmt = "(i" + std::to_string(nn) + ")", afmt = "(a" + std::to_string(nn) + ")";
        for (int r = 1; r <= d; ++r) {
            std::string line;
            for (int n = 1; n <= gk.nops; ++n) {
                for (int c = 1; c <= d; ++c) {
                    const float m = gk.mat_mod[j][n][r][c], ph = gk.mat_phase[j][n][r][c];
                    const float re = m * std::cos(6.2831853f * ph), im = m * std::sin(6.2831853f * ph);
                    std::string t;
                    if (std::fabs(im) <= Eps) {
                        t = Near_Integer(re) ? io::Format(ifmt, {Nint(re)}) : io::Format("(f6.3)", {re});
                    } else {
                        const int e = Phase_Entry(st.phase_values, ph);
                        const std::string sym = e > 0 ? st.phase_symbols[static_cast<std::size_t>(e - 1)] : std::string("??");
                        // The modulus is dropped when it is near an integer, which for a non-zero
                        // entry of a unitary matrix means 1. A modulus of 0.7071 is shown as 0.7
                        // followed by a colon and the symbol.
                        t = Near_Integer(m) ? io::Format(afmt, {sym}) : io::Format("(f4.1,a,a)", {m, ":", sym});
                    }
                    t.resize(static_cast<std::size_t>(w), ' ');
                    line += t;
                }
                line += "  ";
            }
            // Beyond column 1200 a row is not shown.
            if (line.size() > 1200) line.resize(1200);
            if (r == 1)
                io::Write_Formatted(u, "(a,i2,a,a)", {" IRrep(", j, "):", Trim_Right(line)});
            else
                io::Write_Formatted(u, "(a)", {std::string(11, ' ') + Trim_Right(line)});
        }
    }
    const std::string hy = " " + std::string(62, '-');
    io::Write_Formatted(u, "(a)", {" "});
    io::Write_Formatted(u, "(a)", {" "});
    io::Write_Formatted(u, "(a)", {hy});
    io::Write_Formatted(u, "(a)", {" List of constants and phase factors defined in the above table"});
    io::Write_Formatted(u, "(a)", {hy});
    io::Write_Formatted(u, "(a)", {" "});
    io::Write_Formatted(u, "(a,3(f8.5,a))", {" The propagation vector is k=(", st.k[0], ",", st.k[1], ",", st.k[2], ")"});
    for (std::size_t e = 0; e < st.phase_values.size(); ++e) {
        const float v = st.phase_values[e];
        std::string text(20, ' ');
        halvane::strings::Get_Fraction_Text(v, text);
        text = Trim_Both(text);
        // An asterisk in the text means that no usable fraction came back; the line then gives the
        // decimal value without the exponent as a fraction.
        if (text.find('*') != std::string::npos) text.clear();
        if (!text.empty() && text[0] == '+') text = Trim_Both(text.substr(1));
        const std::string head = "  Phase factor: " + st.phase_symbols[e] + " = exp{2.pi.i.";
        const float cs = std::cos(6.2831853f * v), sn = std::sin(6.2831853f * v);
        if (!text.empty())
            io::Write_Formatted(u, "(a,f8.5,a,2(f8.5,a),a)", {head, v, "} = (", cs, ",", sn, ")     Exponent(fraction 2pi) = " + text});
        else
            io::Write_Formatted(u, "(a,f8.5,a,2(f8.5,a))", {head, v, "} = (", cs, ",", sn, ")  "});
    }
}

}  // namespace

void Write_Irreps_Symbolic()
{
    Modegen_State& st = Modegen();
    Gk_Irreps_Type& gk = st.gk_irreps;
    const int u = Listing_Unit;
    io::Write_Formatted(u, "(/,a)", {" ---------------------------------------------------------- "});
    // The flag for G_(k,-k) is tested first and decides the heading even if full_group_ir is set
    // as well.
    if (st.extended_little_group) {
        io::Write_Formatted(u, "(a,i4)", {" => Number of elements of G_(k,-k): ", gk.nops});
        io::Write_Formatted(u, "(a,i4)", {" => Number of physically irreducible representations of G_(k,-k): ", gk.nirreps});
    } else if (st.full_group_ir) {
        io::Write_Formatted(u, "(a,i4)", {" => Number of elements of G: ", gk.nops});
        io::Write_Formatted(u, "(a,i4)", {" => Number of full physically irreducible representations of G: ", gk.nirreps});
    } else {
        io::Write_Formatted(u, "(a,i4)", {" => Number of elements of G_k: ", gk.nops});
        io::Write_Formatted(u, "(a,i4)", {" => Number of irreducible representations of G_k: ", gk.nirreps});
    }
    std::vector<io::Out_Item> dims{" => Dimensions of Ir(reps): "};
    for (int j = 1; j <= gk.nirreps; ++j) dims.emplace_back(gk.irrep_dim[static_cast<std::size_t>(j)]);
    io::Write_Formatted(u, "(a,20i3)", dims);
    if (st.full_output) {
        io::Write_Formatted(u, "(/,a)", {" => Symmetry elements of G_k and irreps:"});
        io::Write_Formatted(u, "(a)", {"    Symmetry elements reduced to the standard form (positive translations < 1) "});
        io::Write_Formatted(u, "(a,/)", {"    The matrices of IRreps have been multiplied by the appropriate phase factor"});
    }
    // Symbols belong to one set of matrices. Entries left from an earlier call would use up
    // letters and show up in the list of constants.
    st.phase_values.clear();
    st.phase_symbols.clear();

    for (int n = 1; n <= gk.nops; ++n) {
        Vec3_SP& t = gk.op_trans[static_cast<std::size_t>(n)];
        float phase = 0.0f;
        for (int i = 0; i < 3; ++i) {
            float v = t[static_cast<std::size_t>(i)];
            const float given = v;
            while (v < 0.0f) v += 1.0f;
            while (v >= 1.0f) v -= 1.0f;
            // The shift is rounded to a whole number of cells. For t = -0.25 it is 1, so k = 0.5
            // adds half a turn. A tiny negative t can round up to 1.0 and drop back to 0; the
            // shift is then 0 and no phase is added. st.k must be the k for which the matrices
            // were built.
            phase += st.k[static_cast<std::size_t>(i)] * std::round(v - given);
            t[static_cast<std::size_t>(i)] = v;
        }
        // Replaces the earlier value. A second call finds the translations already reduced, so it
        // would store 0 here while leaving the matrix phases unchanged apart from rounding.
        gk.op_phase[static_cast<std::size_t>(n)] = phase;
        std::string xyz(30, ' ');
        // Uses the translation after reduction; the international and Seitz symbols below are
        // derived from this text and so describe the reduced operator.
        sym::Build_Xyz_String(gk.op_rot[static_cast<std::size_t>(n)], t, xyz);
        st.op_xyz[static_cast<std::size_t>(n)] = xyz;
        std::string label(30, ' ');
        sym::Get_Rotation_Label_Symbol(gk.op_rot[static_cast<std::size_t>(n)], label);
        std::string symbol(40, ' ');
        sym::Get_Symmetry_Symbol_Xyz(xyz, symbol);
        st.op_int_symbol[static_cast<std::size_t>(n)] = Trim_Both(symbol);
        st.op_seitz[static_cast<std::size_t>(n)] = Seitz_Symbol(Trim_Right(xyz), label);
        if (st.full_output) {
            io::Write_Formatted(u, "(a,a10,a,a25,3a)", {" -> ", gk.op_name[static_cast<std::size_t>(n)], ":  ", xyz.substr(0, 25), ": ",
                                                        label + "  Int. symbol: ", st.op_int_symbol[static_cast<std::size_t>(n)]});
            io::Write_Formatted(u, "(a,f8.4)", {"    Phase factor for correcting input data:", phase});
        }
        for (int j = 1; j <= gk.nirreps; ++j) {
            const int d = gk.irrep_dim[static_cast<std::size_t>(j)];
            if (st.full_output) io::Write_Formatted(u, "(a,i2,a)", {"    Matrix of IRrep(", j, "):"});
            for (int r = 1; r <= d; ++r) {
                static const std::string blanks20(20, ' ');
                std::vector<io::Out_Item> row{blanks20};
                std::vector<std::string> texts;
                for (int c = 1; c <= d; ++c) {
                    float& ph = gk.mat_phase[j][n][r][c];
                    // The floor brings the sum back into [0, 1): 0.75 with a correction of 0.5
                    // becomes 11.25 and is stored as 0.25. Without the wrap, equal phases would be
                    // registered as different ones.
                    const float x = ph + phase + 10.0f;
                    ph = x - std::floor(x);
                    const float m = gk.mat_mod[j][n][r][c];
                    const float re = m * std::cos(6.2831853f * ph), im = m * std::sin(6.2831853f * ph);
                    // Registration happens with or without full output, since the table needs it
                    // in both cases. Entries with modulus zero have no imaginary part and take no
                    // letter.
                    if (std::fabs(im) > Eps) Register_Phase(st, ph);
                    texts.push_back(" " + Element_Text(re, im) + " ");
                }
                if (st.full_output) {
                    for (const auto& t : texts) row.emplace_back(t);
                    io::Write_Formatted(u, "(a,18a)", row);
                }
            }
        }
    }

    // Comes after the loop over the operators because the table needs their symbols, the corrected
    // matrices and the phase registry.
    Write_Symbolic_Table(st);

    for (int n = 1; n <= gk.nops; ++n) {
        st.op_det[static_cast<std::size_t>(n)] = halvane::math3d::Determinant_3x3_I(gk.op_rot[static_cast<std::size_t>(n)]);
        for (int j = 1; j <= gk.nirreps; ++j) {
            const int d = gk.irrep_dim[static_cast<std::size_t>(j)];
            float re = 0.0f, im = 0.0f;
            // The character is the trace, summed in Cartesian form because polar values cannot be
            // added directly. Diagonal entries of modulus 1 at phases 1/3 and 2/3 give -0.5 - 0.5
            // = -1 with the imaginary parts cancelling.
            for (int q = 1; q <= d; ++q) {
                const float m = gk.mat_mod[j][n][q][q];
                const float ph = gk.mat_phase[j][n][q][q];
                re += m * std::cos(6.2831853f * ph);
                im += m * std::sin(6.2831853f * ph);
            }
            gk.char_mod[j][n] = re;
            gk.char_phase[j][n] = im;
        }
    }
    // Tells readers of char_mod and char_phase that these now hold a real and an imaginary part
    // instead of a modulus and a phase.
    gk.cartesian_characters = true;
}

}  // namespace bremtok::irreps
