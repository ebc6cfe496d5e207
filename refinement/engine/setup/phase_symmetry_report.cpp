// Symmetry report of a phase: the header by the source of its symmetry, the operator lines from
// the library's rotation tables, and the matrices or basis vectors of each operator.
#include "refinement/engine/setup/phase_symmetry_report.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/symmetry/magnetic_listing.h"
#include "halvane/symmetry/rotation_tables.h"
#include "halvane/symmetry/symmetry_state.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/setup_lines.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace sym = halvane::symmetry;
using namespace setup_lines;

namespace {

// Prints the symmetry section of one phase: a head chosen by Isy, one block per stored operator,
// and a closing line from a time-reversal value. Write_Phase_Symmetry drives the rest and settles
// the hexagonal flag first, because that flag decides which library tables the signed operator and
// matrix codes are looked up in. The phase data come from the shared Job() model and are only read
// here. What the report changes is the library's Hexagonal_Flag and, for a refused group symbol,
// the error state.
constexpr std::string_view Column_Header = "  No.  IT   Symmetry symbol    Rotation part";
constexpr std::string_view Translation_Header = "     Associated Translation";
constexpr std::string_view Unknown = "??";

// The sign of Jbt is ignored, so -10 counts like 10. The same test decides whether a phase prints
// moment data and whether an earlier phase takes up basis-vector rows, so both uses must stay in
// step.
bool Magnetic_Kind(Integer jbt)
{
    const Integer a = std::abs(jbt);
    return a == 1 || a == 5 || a == 10 || a == 15;
}

// Entry row (1-based) of a table, or an empty view when outside it.
template <std::size_t N, std::size_t L>
std::string_view Row(const std::array<halvane::text::Fixed_Text<L>, N>& table, Integer row)
{
    if (row < 1 || row > static_cast<Integer>(N)) return Unknown;
    return table[static_cast<std::size_t>(row - 1)].value;
}

// Turns the signed rotation code of operator k into a table row and prints symbol, rotation part
// and translation on one line. In both settings the negative codes continue after the positive
// ones, but the offsets differ because the hexagonal tables start at code 25.
void Operator_Line(int unit, Integer n, Integer k, bool hexagonal)
{
    const Phase_Setup& p = Job().Phases;
    const Integer c = p.Sym_Rot_Index(n, k);
    Integer j = 0;
    std::string_view symbol, rotation;
    if (hexagonal) {
        // Code 30 gives row 6 and code -30 gives row 18, twelve rows further on. A code that leads
        // to row 0 or below, such as 0 or 24, prints no line at all in the hexagonal setting.
        j = c > 0 ? c - 24 : std::abs(c) - 12;
        if (j <= 0) return;
        symbol = Row(sym::Hex_Geometric_Symbols, j);
        rotation = Row(sym::Hex_Xyz_Forms, j);
    } else {
        j = c > 0 ? c : c < 0 ? 24 + std::abs(c) : 0;
        symbol = Row(sym::Cubic_Geometric_Symbols, j);
        rotation = Row(sym::Cubic_Xyz_Forms, j);
    }
    Write(unit, "(i4,a,i2,a,a14,a,a14,a,3f8.4,a)",
          {k, ": (", j, ") ", symbol, " --> ", rotation, " + {", p.Sym_Trans(n, k, 1), p.Sym_Trans(n, k, 2),
           p.Sym_Trans(n, k, 3), "}"});
}

// The moment (displacement) form of a matrix code under the flag.
std::string_view Matrix_Symbol(Integer code, bool hexagonal, bool displacement)
{
    const auto& cubic = displacement ? sym::Cubic_Displacement_Forms : sym::Cubic_Moment_Forms;
    const auto& hex = displacement ? sym::Hex_Displacement_Forms : sym::Hex_Moment_Forms;
    const Integer m = std::abs(code);
    // A hexagonal phase can mix both tables: codes of small magnitude are still cubic forms, so -3
    // gives cubic row 27, while 25 gives hexagonal row 1 and -25 row 13.
    if (hexagonal) {
        if (m >= 24) return Row(hex, m - 24 + (code < 0 ? 12 : 0));
        return Row(cubic, m + (code < 0 ? 24 : 0));
    }
    return Row(cubic, code < 0 ? 24 + m : code);
}

void Matrix_Lines(int unit, Integer n, Integer k, bool hexagonal, bool displacement)
{
    const Phase_Setup& p = Job().Phases;
    // The cap keeps the matrix index within NMAGM. A zero or negative count makes the loop run no
    // times, so nothing is printed.
    const Integer count = std::min<Integer>(displacement ? p.DepMat(n) : p.MagMat(n), NMAGM);
    const std::string_view format = hexagonal ? "(4x,a,i2,a,a19,a,f12.4)" : "(4x,a,i2,a,a13,a,f12.4)";
    for (Integer i = 1; i <= count; ++i) {
        const Integer code = displacement ? p.Dep_Rot_Index(n, i, k) : p.Mag_Rot_Index(n, i, k);
        const Real phase = displacement ? p.Dep_Phase(n, i, k) : p.Mag_Phase(n, i, k);
        Write(unit, format,
              {"  (", i, "): ", Matrix_Symbol(code, hexagonal, displacement), displacement ? " DPhas: " : " MPhas: ",
               phase});
    }
}

// Prints the basis vectors of operator k, one record per representation for the real parts and, if
// complex, a second one for the imaginary parts. The vectors of all phases share one numbering, so
// first_irep must be the number of rows taken by earlier phases.
void Basis_Lines(int unit, Integer n, Integer k, Integer first_irep, bool complex)
{
    const Phase_Setup& p = Job().Phases;
    const Integer nbas = std::clamp<Integer>(p.N_Bas(n), 0, NBASIS);
    // MagMat is negative for complex vectors, so its absolute value is the count.
    for (Integer r = 1; r <= std::abs(p.MagMat(n)); ++r) {
        const Integer irep = first_irep + r;
        // The shared numbering can run past the table when many phases use it; printing stops
        // there because every later row would be outside too.
        if (irep > NIREPS) return;
        for (int part = 0; part < (complex ? 2 : 1); ++part) {
            const auto& v = part == 0 ? p.Bas_Real : p.Bas_Imag;
            std::vector<io::Out_Item> items{part == 0 ? "  Basis Vectors (Real) : " : "  Basis Vectors (Imag) : "};
            for (Integer b = 1; b <= nbas; ++b)
                items.insert(items.end(), {"(", v(1, b, irep, k), v(2, b, irep, k), v(3, b, irep, k), ") "});
            // Six vectors go on a line. The 26 blanks of the continuation line match the one blank
            // plus the 25-character label, which keeps the vectors aligned.
            Write(unit, "(1x,a,6(a,3f8.4,a),/,26x,6(a,3f8.4,a))", std::span<const io::Out_Item>(items));
        }
    }
}

}  // namespace

bool Write_Phase_Symmetry(Integer n, int unit)
{
    const Job_Model& m = Job();
    const Phase_Setup& p = m.Phases;
    const Integer isy = p.Isy(n), jbt = p.Jbt(n);
    // Starts from the library's flag because the Shubnikov branch has nothing of its own to set it
    // from; the other two branches replace it.
    bool hexagonal = sym::Hexagonal_Flag;
    bool operators = true;
    if (isy == 0) {
        const sym::Space_Group_Type& g = p.Spg(n);
        Write(unit, "(/,a,a)", {" => Symmetry information on space group: ", p.Spg_Symbol(n).value});
        if (g.Spg_Number == 0) {
            // The refusal returns before the flag is stored, so the library's flag keeps its
            // value, and no operator is printed. The symbol line is already written by then.
            Set_Pcr_Error({" Space Group Symbol " + std::string(p.Spg_Symbol(n).trimmed()) +
                           " is illegal: reflections cannot be generated!"});
            return hexagonal;
        }
        Write(unit, "(a,i4)", {" -> The multiplicity of the general position is:", g.Multiplicity});
        Write(unit, "(a,a)", {" -> The space group is ", std::string_view(g.Centre_Text.value).substr(0, 25)});
        Write(unit, "(a,a51)", {" -> Lattice type", g.Bravais_Text.value});
        Write(unit, "(a,/)", {" -> Reduced set of symmetry operators:"});
        Write(unit, "(a,a)", {Column_Header, Translation_Header});
        hexagonal = g.Hexagonal_Ops;
    } else if (isy == 2) {
        Write(unit, "(/,a,/)", {" => Symmetry operators read from file as a Shubnikov group"});
        const Integer lines = std::min<Integer>(p.N_Mag_Group_Lines(n), N_Mag_Group_Line_Max);
        for (Integer i = 1; i <= lines; ++i) Line(unit, "      " + std::string(p.Mag_Group_Lines(n, i).trimmed()));
        Line(unit, "      ");
        if (std::abs(jbt) == 10) {
            // The library prints the complete group here, so the operator loop below is skipped;
            // the closing time-reversal line is still printed.
            sym::Write_Magnetic_Group_Info(p.MSpg(n), unit, true);
            operators = false;
        }
    } else {
        Write(unit, "(/,a,/)", {" => Symmetry operators read from file"});
        Write(unit, "(a,i3,a,i3,/)", {"  => NUMSPG:", p.Laue(n), " NMAGR:", p.MagMat(n)});
        Write(unit, "(a,i4)", {" -> The multiplicity of the general position is:", p.Nsym(n)});
        Write(unit, "(a,a20)",
              {" -> The structure is treated as", p.Cen(n) == 1 ? " non-centrosymmetric" : " centrosymmetric"});
        Write(unit, "(/,a,a)", {Column_Header, Translation_Header});
        hexagonal = p.Laue(n) >= 8 && p.Laue(n) <= 12;
    }
    // Stored before any operator is printed and left set afterwards, so a later phase read as a
    // Shubnikov group can start from the value this phase leaves.
    sym::Hexagonal_Flag = hexagonal;

    const bool nuclear = !Magnetic_Kind(jbt);
    const bool basis = isy == -2 && !nuclear;
    const bool complex = basis && p.MagMat(n) < 0;
    const bool modulated = std::abs(jbt) == 15;
    const Integer nsym = std::min<Integer>(p.Nsym(n), N_EQ);
    if (operators) {
        Integer first_irep = 0;
        // Adds up the rows of the phases before n, under the same condition that makes a phase use
        // basis vectors. With earlier counts of 2 and -3 the sum is 5, and this phase starts at
        // row 6.
        for (Integer q = 1; q < n; ++q)
            if (p.Isy(q) == -2 && Magnetic_Kind(p.Jbt(q))) first_irep += std::abs(p.MagMat(q));
        for (Integer k = 1; k <= nsym; ++k) {
            Operator_Line(unit, n, k, hexagonal);
            if (basis) {
                Basis_Lines(unit, n, k, first_irep, complex);
                // Basis vectors take the place of the matrix lines, since MagMat then counts
                // representations and not matrices.
                continue;
            }
            // Kind 15 is also a magnetic kind, so each operator gets its displacement matrices
            // first and then its moment matrices.
            if (modulated) Matrix_Lines(unit, n, k, hexagonal, true);
            if (!nuclear) Matrix_Lines(unit, n, k, hexagonal, false);
        }
        if (basis) {
            Write(unit, "(/,a)", {" => Real(0)-Imaginary(1) indicators of basis functions coefficients"});
            std::vector<io::Out_Item> items;
            const std::string_view separator = hexagonal ? "  " : ",";
            for (Integer i = 1; i <= std::clamp<Integer>(p.N_Bas(n), 0, NBASIS); ++i)
                items.insert(items.end(), {"  C", i, ":", p.Bas_Imag_Flag(i, n), separator});
            // With no basis functions only the heading is printed.
            if (!items.empty()) Write(unit, "(4x,9(a,i1,a,i1,a))", std::span<const io::Out_Item>(items));
        }
    }
    // Only the last stored operator is consulted, and the test keeps index 0 from being read when
    // there is none. A value other than 1 or -1 prints nothing.
    if (nsym >= 1) {
        const Integer t = p.Time_Rev(n, nsym);
        if (t == -1) Write(unit, "(/,a,/)", {" => The magnetic structure is non-centrosymmetric"});
        if (t == 1) Write(unit, "(/,a,/)", {" => The magnetic structure is centrosymmetric"});
    }
    return hexagonal;
}

}  // namespace bremtok::engine
