// The symmetry block of a phase: operators from its space group or from the file (matrix lines,
// Shubnikov operators, x,y,z lines), copies by a centring translation dropped, the magnetic,
// displacement and basis-function terms of each operator, and the time-reversal line.
#include "refinement/engine/control_file/symmetry_block.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/math3d.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/words.h"
#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/rotation_order.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_codes.h"
#include "halvane/symmetry/symmetry_state.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace text = halvane::text;
namespace io = halvane::io;
namespace strings = halvane::strings;
namespace sym = halvane::symmetry;
namespace math3d = halvane::math3d;

namespace {

using Mat3 = math3d::Mat3_I;
using Vec3 = math3d::Vec3_SP;

constexpr std::size_t Operator_Text_Length = 80;
constexpr std::size_t Group_Line_Length = 256;
constexpr int Time_Rev_Items = 25;
constexpr int Shubnikov_Words = 10;
constexpr std::size_t Shubnikov_Word_Length = 40;

// The sign of the kind does not matter here: -10 is as magnetic as 10.
bool Is_Magnetic_Kind(int jbt)
{
    const int a = std::abs(jbt);
    return a == 1 || a == 5 || a == 10 || a == 15;
}

// Both conditions are needed. A non-magnetic phase with Isy = -2 still reads x,y,z lines, but no
// basis functions follow them.
bool Is_Basis_Mode(int isy, int jbt) { return isy == -2 && Is_Magnetic_Kind(jbt); }

std::string Library_Message() { return " " + std::string(text::Trimmed(sym::Symmetry_Error_Message.str())); }

// The reading state of one block.
struct Block {
    int ph = 0;
    // Source of the operators: 0 the phase's group, 1 matrix lines, 2 Shubnikov lines, other
    // values x,y,z lines.
    int isy = 0;
    int a = 0;  // abs(Jbt)
    bool magnetic = false;
    bool basis = false;
    // Offset of this phase in the tables shared by all phases in basis mode: with 2 here, its
    // first representation is number 3.
    int earlier_ireps = 0;     // representations of the earlier phases in basis mode
    // Narrowed to 25 to 36 by the setup functions for hexagonal operators, so that rotations are
    // looked up in the matching part of the table.
    int first = 1, last = 24;  // search range of the standard rotations
    int stored = 0;            // description lines stored
    bool generators = false;
    std::vector<std::string> texts;  // operator texts handed to Set_SpaceGroup
};

// The magnetic and displacement matrices of one entry.
struct Entry_Terms {
    // Only the first MagMat or DepMat matrices are filled by the readers; the others stay zero and
    // are not looked up.
    std::array<Mat3, NMAGM> mag{};
    std::array<Mat3, NMAGM> dep{};
};

// The next non-comment line, left-adjusted and stored as a description line of the phase.
bool Next_Stored_Line(Block& b, std::string& line)
{
    if (!Read_Pcr_Raw_Non_Comment(line, true)) {
        Set_Pcr_Read_Failure(halvane::io::Iostat_End);
        return false;
    }
    // Tested before the count goes up, so the table of description lines is never written past its
    // last place.
    if (b.stored == N_Mag_Group_Line_Max) {
        Set_Pcr_Error({io::Format("(a,i2,a,i5)",
                                  {" Too many symmetry lines in phase ", b.ph, ", limited to", N_Mag_Group_Line_Max})});
        return false;
    }
    // Only the stored copy is cut to 256 characters; the caller still parses the whole line.
    Store_Mag_Group_Line(b.ph, ++b.stored, line.substr(0, Group_Line_Length));
    return true;
}

// Blanks the remark but keeps the length of the line. Readers take text from fixed columns, and
// without the padding a "!" in the first five columns would make the substr(5) of Read_Xyz_Entry
// throw.
std::string Cut_Remark(const std::string& line)
{
    const std::size_t bang = line.find('!');
    return text::Pad(bang == std::string::npos ? line : line.substr(0, bang), line.size());
}

// Reads the counts in the layout of the phase kind, then forces and checks them. The later code
// indexes fixed arrays and sizes its loops with these counts, so no operator line may be read
// before this returns true.
bool Read_Header_Lines(Block& b)
{
    Phase_Setup& p = Job().Phases;
    const int ph = b.ph;
    // Kind 15 is tested first, so its layout with DepMat applies whatever Isy is.
    if (b.a == 15) {
        if (!Read_Pcr_Values("iiiii", {p.Nsym(ph), p.Cen(ph), p.Laue(ph), p.DepMat(ph), p.MagMat(ph)},
                             {.names = "Nsym Cen Laue DepMat MagMat"}))
            return false;
    } else if (b.isy == -2) {
        if (!Read_Pcr_Values("iiiii", {p.Nsym(ph), p.Cen(ph), p.Laue(ph), p.MagMat(ph), p.N_Bas(ph)},
                             {.names = "Nsym Cen Laue MagMat N_Bas"}))
            return false;
        // N_Bas must be checked before it is used, as it becomes the number of required flags and
        // the bound of the copy out of an array of NBASIS.
        if (p.N_Bas(ph) < 0 || p.N_Bas(ph) > NBASIS) {
            Set_Pcr_Error({io::Format("(a,i2,a,i6,a,i3)", {" Wrong number of basis functions in phase ", ph, ":",
                                                           p.N_Bas(ph), ", limited to", NBASIS})});
            return false;
        }
        // One flag for each basis function.
        std::array<int, NBASIS> flags{};
        std::vector<io::In_Item> items(flags.begin(), flags.end());
        if (!Read_Pcr_Values(std::string(NBASIS, 'i'), items, {.required = p.N_Bas(ph)})) return false;
        for (int k = 1; k <= p.N_Bas(ph); ++k) p.Bas_Imag_Flag(k, ph) = flags[static_cast<std::size_t>(k - 1)];
    } else {
        if (!Read_Pcr_Values("iiii", {p.Nsym(ph), p.Cen(ph), p.Laue(ph), p.MagMat(ph)}, {.names = "Nsym Cen Laue MagMat"}))
            return false;
    }
    if (p.Nsym(ph) < 0 || p.Nsym(ph) > N_EQ) {
        Set_Pcr_Error({io::Format("(a,i2,a,i8,a,i4)", {" Wrong number of symmetry operators in phase ", ph, ":",
                                                       p.Nsym(ph), ", limited to", N_EQ})});
        return false;
    }
    // Cen multiplies the symmetry factors, so a 0 in the file must count as 1 or the factors would
    // vanish.
    p.Cen(ph) = std::max(1, p.Cen(ph));
    // A Shubnikov line gives exactly one moment matrix per operator, whatever count the header
    // line holds. The reset for non-magnetic kinds comes after this and wins.
    if (b.isy == 2) p.MagMat(ph) = 1;
    if (b.basis) {
        // The sign of MagMat only says whether imaginary lines follow, so the count uses its size:
        // 2 earlier representations and MagMat = -3 give a total of 5.
        p.Total_Ireps = b.earlier_ireps + std::abs(p.MagMat(ph));
        if (p.Total_Ireps > NIREPS) {
            Set_Pcr_Error({io::Format("(a,i3)", {" Too many irreducible representations. Phase: ", ph})});
            return false;
        }
    }
    if (!b.magnetic) p.MagMat(ph) = 0;
    // The other layouts do not read DepMat, so it is cleared here rather than left at whatever the
    // phase held before.
    if (b.a != 15) p.DepMat(ph) = 0;
    if (p.MagMat(ph) > NMAGM) {
        Set_Pcr_Error({io::Format("(a,i2)", {" Too many magnetic rotation matrices in phase ", ph})});
        return false;
    }
    if (p.DepMat(ph) > NMAGM) {
        Set_Pcr_Error({io::Format("(a,i2)", {" Too many atomic shifts rotation matrices in phase ", ph})});
        return false;
    }
    return true;
}

// Factors and search range of a block whose operators come from the file.
void File_Operator_Setup(Block& b, std::string_view symbol)
{
    Phase_Setup& p = Job().Phases;
    const int ph = b.ph;
    // Sets the library's shared Current_Lattice, which the factors below and later
    // Is_Centring_Copy read. An error about the symbol is dropped, as the operators do not depend
    // on it.
    sym::Set_Lattice_From_Symbol(symbol);
    sym::Clear_Symmetry_Error();
    const int l = sym::Current_Lattice.Num_Lattice_Points;
    // With moment matrices the centre of symmetry is left out of the factor. Four lattice points
    // and Cen = 2 give 4 and 16 with such matrices, 8 and 64 without.
    if (p.MagMat(ph) != 0) {
        p.Symm_Factor(ph) = static_cast<float>(l);
        p.Symm_Factor_Sq(ph) = l * l;
    } else {
        p.Symm_Factor(ph) = static_cast<float>(l * p.Cen(ph));
        p.Symm_Factor_Sq(ph) = (l * p.Cen(ph)) * (l * p.Cen(ph));
        sym::Current_Lattice.Num_Lattice_Points = 1;  // no centring copies are sought then
    }
    if (p.Laue(ph) >= 8 && p.Laue(ph) <= 12) {
        b.first = 25;
        b.last = 36;
    }
}

// Factors and search range of a block whose operators are those of the phase's group.
void Group_Operator_Setup(Block& b)
{
    Phase_Setup& p = Job().Phases;
    const int ph = b.ph;
    const sym::Space_Group_Type& g = p.Spg(ph);
    // The full multiplicity serves as the number of entries to go through; Read_Symmetry_Block
    // replaces it by the number of operators it keeps.
    p.Nsym(ph) = g.Multiplicity;
    p.Laue(ph) = sym::Laue_Class_Number(g.Laue_Class.value);
    p.Cen(ph) = std::max(1, g.Centring_Kind);
    // The group supplies no moment matrices. Apply_Time_Reversal later raises the count to 1 for a
    // magnetic phase.
    p.MagMat(ph) = 0;
    p.DepMat(ph) = 0;
    p.N_Bas(ph) = 0;
    // The group's own lattice letter: the written symbol may be a Hall symbol or a number.
    sym::Set_Lattice_From_Symbol(g.Lattice_Letter.value);
    sym::Clear_Symmetry_Error();
    const int l = sym::Current_Lattice.Num_Lattice_Points;
    p.Symm_Factor_Sq(ph) = (l * p.Cen(ph)) * (l * p.Cen(ph));
    p.Symm_Factor(ph) = static_cast<float>(l * p.Cen(ph));
    if (g.Hexagonal_Ops) {
        b.first = 25;
        b.last = 36;
    }
}

// A matrix line: nine integers by rows and a phase.
bool Read_Matrix_Line(Mat3& m, float& phase)
{
    return Read_Pcr_Values("IIIIIIIIIF",
                           {m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2], phase});
}

// Reads three rows of rotation and translation, then the displacement matrices, then the moment
// matrices; the file must hold them in this order. The phases go straight to the job's tables, the
// matrices to terms for the later index lookup.
bool Read_Matrix_Entry(Block& b, int j, Mat3& r, Vec3& t, Entry_Terms& terms)
{
    Phase_Setup& p = Job().Phases;
    const int ph = b.ph;
    if (!Read_Pcr_Values("iiifiiifiiif", {r[0][0], r[0][1], r[0][2], t[0], r[1][0], r[1][1], r[1][2], t[1], r[2][0],
                                          r[2][1], r[2][2], t[2]}))
        return false;
    // Turns the numbers into operator text, so that Set_SpaceGroup gets the same form from matrix
    // lines as from the written operators.
    sym::Build_Xyz_String(r, t, b.texts[static_cast<std::size_t>(j - 1)]);
    if (b.a == 15)
        for (int k = 1; k <= p.DepMat(ph); ++k)
            if (!Read_Matrix_Line(terms.dep[static_cast<std::size_t>(k - 1)], p.Dep_Phase(ph, k, j))) return false;
    if (b.magnetic)
        for (int k = 1; k <= p.MagMat(ph); ++k)
            if (!Read_Matrix_Line(terms.mag[static_cast<std::size_t>(k - 1)], p.Mag_Phase(ph, k, j))) return false;
    return true;
}

// A moment is an axial vector, so its matrix is the rotation times its determinant and the time
// inversion n. A mirror (determinant -1) with n = 1 has all its signs changed; with n = -1 the two
// cancel and the matrix stays.
Mat3 Time_Inverted(const Mat3& r, int n)
{
    const int f = math3d::Determinant_3x3_I(r) * n;
    Mat3 m = r;
    for (auto& row : m)
        for (auto& e : row) e *= f;
    return m;
}

// An x,y,z operator text into r and t; a text the symmetry library refuses is a reading error.
bool Read_Operator(const Block& b, const std::string& op, int start, const std::string& line, Mat3& r, Vec3& t)
{
    sym::Read_Xyz_Operator(op, start, r, &t);
    if (!sym::Symmetry_Error) return true;
    Set_Pcr_Error({" Error in symmetry operator: " + std::string(text::Trimmed(line)) +
                       io::Format("(a,i2)", {", for phase: ", b.ph}),
                   Library_Message()});
    // Cleared after the message is taken, because later steps test the same shared flag and would
    // report this error as their own.
    sym::Clear_Symmetry_Error();
    return false;
}

bool Read_Moment_Operator(const Block& b, const std::string& op, const std::string& line, Mat3& m, float& phase)
{
    sym::Read_Msym_Operator(op, m, phase);
    if (!sym::Symmetry_Error) return true;
    Set_Pcr_Error({" Error in magnetic operator: " + std::string(text::Trimmed(line)) +
                       io::Format("(a,i2)", {", for phase: ", b.ph}),
                   Library_Message()});
    sym::Clear_Symmetry_Error();
    return false;
}

bool Time_Inversion(const Block& b, std::string_view word, const std::string& line, int& n)
{
    const std::string why = halvane::reading::Number_Problem(word, n);
    if (why.empty()) return true;
    Set_Pcr_Error({" Error Reading the time inversion part of the operator: " + std::string(text::Trimmed(line)) +
                       io::Format("(a,i2)", {"  for phase: ", b.ph}),
                   " " + halvane::reading::Refusal(std::string(text::Trimmed(io::Unit_File_Name(Pcr_Unit))), Pcr_Line_Number(), 0,
                                                   "time inversion", word, why)});
    return false;
}

// A Shubnikov operator line: a keyword, the operator, then its action on moments.
bool Read_Shubnikov_Entry(Block& b, int j, const std::string& line, Mat3& r, Vec3& t, Entry_Terms& terms)
{
    std::vector<std::string> words(Shubnikov_Words, std::string(Shubnikov_Word_Length, ' '));
    int count = 0;
    strings::Split_Words(line, words, count);
    // Trouble in splitting is judged only by the word count that follows, so the library's flag is
    // cleared at once.
    strings::Clear_String_Error();
    // The second word holds the operator, so at least two are needed. The first is not looked at,
    // and a fourth is accepted but not used.
    if (count < 2 || count > 4) {
        Set_Pcr_Error({" Error in Shubnikov operator: " + std::string(text::Trimmed(line)) +
                       io::Format("(a,i2)", {", for phase: ", b.ph})});
        return false;
    }
    const std::string second(text::Trimmed(words[1]));
    const std::size_t last_comma = second.rfind(',');
    Mat3& mag = terms.mag[0];
    std::string& op = b.texts[static_cast<std::size_t>(j - 1)];
    if (count == 2) {
        // x,y,z,n: the operator and its time inversion after the last comma.
        const std::string xyz = last_comma == std::string::npos ? second : second.substr(0, last_comma);
        // The text kept for Set_SpaceGroup has no time inversion: "x,-y,z,-1" is stored as
        // "x,-y,z", and the -1 goes only into the moment matrix.
        op = text::Pad(xyz, Operator_Text_Length);
        if (!Read_Operator(b, op, 1, line, r, t)) return false;
        int n = 0;
        if (!Time_Inversion(
                b,
                last_comma == std::string::npos ? std::string_view() : std::string_view(second).substr(last_comma + 1),
                line, n))
            return false;
        mag = Time_Inverted(r, n);
    } else {
        // The operator, written with or without its time inversion.
        const bool with_number = std::count(second.begin(), second.end(), ',') >= 3;
        op = text::Pad(with_number ? second.substr(0, last_comma) : second, Operator_Text_Length);
        if (!Read_Operator(b, op, 1, line, r, t)) return false;
        const std::string third(text::Trimmed(words[2]));
        const std::string lower = strings::L_Case(third);
        float phase = 0.0f;
        // The third word can take three forms: u,v,w, or mx,my,mz, or a plain time inversion. The
        // lower-case copy serves only to tell them apart.
        if (lower.find('u') != std::string::npos) {
            if (!Read_Moment_Operator(b, third + ",0.0", line, mag, phase)) return false;
        } else if (lower.find("mx") != std::string::npos) {
            // Rewrites the mx,my,mz form into the u,v,w form that the library reads: "-mx,my,-mz"
            // becomes "-u,v,-w".
            std::string uvw;
            for (char c : third) {
                if (c == 'm' || c == 'M') continue;
                const char l = text::To_Lower(c);
                uvw += l == 'x' ? 'u' : l == 'y' ? 'v' : l == 'z' ? 'w' : c;
            }
            // The moment reader expects a phase after the three components; this line format has
            // none, so a zero is appended.
            if (!Read_Moment_Operator(b, uvw + ",0.0", line, mag, phase)) return false;
        } else {
            int n = 0;
            if (!Time_Inversion(b, third, line, n)) return false;
            mag = Time_Inverted(r, n);
        }
    }
    Job().Phases.Mag_Phase(b.ph, 1, j) = 0.0f;
    return true;
}

// Free-format triples of one basis-function line from column 5.
bool Read_Basis_Line(Block& b, int g, int j, bool imaginary)
{
    Phase_Setup& p = Job().Phases;
    std::string line;
    if (!Next_Stored_Line(b, line)) return false;
    // The line is still consumed and stored when there are no basis functions, which keeps the
    // reading in step with the file.
    if (p.N_Bas(b.ph) <= 0) return true;
    std::string keyword;
    std::vector<io::In_Item> items{io::In_Item(keyword)};
    // Three components for each basis function, after the leading keyword: N_Bas = 2 asks for six
    // numbers.
    for (int k = 1; k <= p.N_Bas(b.ph); ++k)
        for (int c = 1; c <= 3; ++c) items.emplace_back(imaginary ? p.Bas_Imag(c, k, g, j) : p.Bas_Real(c, k, g, j));
    if (Read_Pcr_List(line, items)) return true;
    Head_Pcr_Error(io::Format("(a,i2)", {imaginary ? " Error Reading BASI! ...less Basis Functions than asked. Phase: "
                                                   : " Error Reading BASR! ...less Basis Functions than asked. Phase: ",
                                         b.ph}));
    return false;
}

// An x,y,z line (columns 6 on), then its basis functions or its matrices.
bool Read_Xyz_Entry(Block& b, int j, const std::string& line, Mat3& r, Vec3& t, Entry_Terms& terms)
{
    Phase_Setup& p = Job().Phases;
    const int ph = b.ph;
    b.texts[static_cast<std::size_t>(j - 1)] = text::Pad(text::Trimmed(line.substr(5)), Operator_Text_Length);
    // The whole line is passed with start column 6, the same place that substr(5) above begins at.
    if (!Read_Operator(b, line, 6, line, r, t)) return false;
    if (b.basis) {
        // The file alternates by representation: a real line, then its imaginary line if MagMat is
        // negative, before the next representation. For MagMat = -2 that makes four lines after
        // each operator.
        for (int k = 1; k <= std::abs(p.MagMat(ph)); ++k) {
            const int g = k + b.earlier_ireps;
            if (!Read_Basis_Line(b, g, j, false)) return false;
            if (p.MagMat(ph) < 0 && !Read_Basis_Line(b, g, j, true)) return false;
        }
        // Basis functions replace matrices here, so terms stays zero, and Index_Entry_Terms skips
        // the moment matrices in this mode.
        return true;
    }
    std::string matrix_line;
    if (b.a == 15)
        for (int k = 1; k <= p.DepMat(ph); ++k)
            if (!Next_Stored_Line(b, matrix_line) ||
                !Read_Moment_Operator(b, matrix_line, matrix_line, terms.dep[static_cast<std::size_t>(k - 1)],
                                      p.Dep_Phase(ph, k, j)))
                return false;
    if (b.magnetic)
        for (int k = 1; k <= p.MagMat(ph); ++k)
            if (!Next_Stored_Line(b, matrix_line) ||
                !Read_Moment_Operator(b, matrix_line, matrix_line, terms.mag[static_cast<std::size_t>(k - 1)],
                                      p.Mag_Phase(ph, k, j)))
                return false;
    return true;
}

// Takes off at most one cell, enough for the sum of two fractions in [0, 1): 0.75 + 0.5 gives
// 0.25.
float Reduced(float x) { return x >= 1.0f ? x - 1.0f : x; }

// An entry that is a kept operator moved by a centring translation.
bool Is_Centring_Copy(int index, const Vec3& t, const std::vector<int>& kept_index, const std::vector<Vec3>& kept_trans)
{
    const sym::Lattice_Type& lattice = sym::Current_Lattice;
    // Only kept operators with the same rotation index are compared. If (0, 0, 0.5) is kept and
    // the lattice has (0.5, 0.5, 0.5), the sum reduces to (0.5, 0.5, 0), and an entry with that
    // translation is a copy.
    for (std::size_t k = kept_index.size(); k-- > 0;) {
        if (kept_index[k] != index) continue;
        for (int c = 2; c <= lattice.Num_Lattice_Points; ++c) {
            const Vec3& v = lattice.Lattice_Translations[static_cast<std::size_t>(c - 1)];
            float sum = 0.0f;
            for (int i = 0; i < 3; ++i) sum += std::abs(Reduced(kept_trans[k][i] + v[i]) - t[i]);
            // The tolerance is on the summed differences of the three components, so that thirds
            // rounded in the file or in single precision still match.
            if (sum < 1.0e-4f) return true;
        }
    }
    return false;
}

// The signed standard-rotation indices of the entry's matrices; a matrix outside the table is
// reported and reading goes on.
void Index_Entry_Terms(const Block& b, int j, const Entry_Terms& terms)
{
    Phase_Setup& p = Job().Phases;
    const int ph = b.ph;
    auto index_of = [](const Mat3& m, int& index) {
        // Searches the whole table, not the range of the block, so a moment or displacement matrix
        // may be of either family of rotations.
        sym::Find_Rotation_Index(m, 1, 36, index);
        if (sym::Symmetry_Error) {
            Write_Message(sym::Symmetry_Error_Message.str());
            sym::Clear_Symmetry_Error();
        }
    };
    if (b.a == 15)
        for (int k = 1; k <= p.DepMat(ph); ++k)
            index_of(terms.dep[static_cast<std::size_t>(k - 1)], p.Dep_Rot_Index(ph, k, j));
    // In basis mode MagMat counts representations, not matrices, and may be negative, so it must
    // not drive this loop.
    if (b.magnetic && !b.basis)
        for (int k = 1; k <= p.MagMat(ph); ++k)
            index_of(terms.mag[static_cast<std::size_t>(k - 1)], p.Mag_Rot_Index(ph, k, j));
}

void Apply_Time_Reversal(const Block& b, const std::vector<int>& signs);

// Must run after the kept operators are counted, as Nsym sets how many signs are required. Failure
// is reported through the job's error.
bool Read_Time_Reversal(const Block& b)
{
    Phase_Setup& p = Job().Phases;
    const int ph = b.ph;
    const int nsym = p.Nsym(ph);
    p.MagMat(ph) = 1;
    // A phase with Cen other than 1 needs one sign more than it has operators: 4 operators then
    // take 5 signs.
    const int n = p.Cen(ph) != 1 ? nsym + 1 : nsym;
    if (n > Time_Rev_Items) {
        Set_Pcr_Error({io::Format("(a,i2,a,i4,a,i3)", {" Too many time reversal symbols needed in phase ", ph, ":", n,
                                                       ", limited to", Time_Rev_Items})});
        return false;
    }
    std::array<int, Time_Rev_Items> signs{};
    std::vector<io::In_Item> items(signs.begin(), signs.end());
    // All 25 places are offered to the reader, but only the first n must be on the line.
    if (!Read_Pcr_Values(std::string(Time_Rev_Items, 'i'), items, {.required = n})) return false;
    // The array starts at zero, so a zero among the first n means a sign that was not given or not
    // usable. What was read is still stored before the error is set.
    if (std::any_of(signs.begin(), signs.begin() + n, [](int s) { return s == 0; })) {
        for (int i = 1; i <= Time_Rev_Items; ++i) p.Time_Rev(ph, i) = signs[static_cast<std::size_t>(i - 1)];
        Set_Pcr_Error(
            {io::Format("(a,i2,a)", {" Error Reading time reversal symbols! ...please provide +1 or -1 for the first ",
                                     n, " symmetry operators"})});
        return false;
    }
    Apply_Time_Reversal(b, std::vector<int>(signs.begin(), signs.end()));
    return true;
}

// The moment matrices of the group's operators from their time-reversal signs: each operator's
// rotation as an axial vector (times its determinant), reversed where the sign is -1.
void Apply_Time_Reversal(const Block& b, const std::vector<int>& signs)
{
    Phase_Setup& p = Job().Phases;
    const int ph = b.ph;
    const int nsym = p.Nsym(ph);
    const int n = p.Cen(ph) != 1 ? nsym + 1 : nsym;
    p.MagMat(ph) = 1;
    // The list may be the 25 items of a file line or N_EQ + 1 equal signs, so both its length and
    // the table's size bound the copy.
    for (int i = 1; i <= static_cast<int>(signs.size()) && i <= N_EQ + 1; ++i) p.Time_Rev(ph, i) = signs[static_cast<std::size_t>(i - 1)];
    for (int i = 1; i <= nsym; ++i) {
        const int s = p.Sym_Rot_Index(ph, i);
        int d = 0;
        // The index is signed, and a negative one stands for the table's rotation with all signs
        // changed, whose determinant is the opposite one. Index 0, a rotation not in the table,
        // leaves d at 0 and gives a moment index of 0.
        if (s != 0)
            d = math3d::Determinant_3x3_I(sym::Standard_Rotations[static_cast<std::size_t>(std::abs(s) - 1)]) *
                (s < 0 ? -1 : 1);
        p.Mag_Phase(ph, 1, i) = 0.0f;
        // With a table rotation of determinant 1, s = -3 gives d = -1, so the moment index is 3
        // for time reversal +1 and -3 for -1.
        p.Mag_Rot_Index(ph, 1, i) = p.Time_Rev(ph, i) * s * (d < 0 ? -1 : 1);
    }
    if (n >= 1 && p.Time_Rev(ph, n) == -1)
        for (int i = nsym + 1; i <= 2 * nsym; ++i) {
            p.Mag_Phase(ph, 1, i) = 0.0f;
            // Each operator of the second half takes the opposite moment index of its partner:
            // with nsym = 4, entry 5 is the reverse of entry 1.
            p.Mag_Rot_Index(ph, 1, i) = -p.Mag_Rot_Index(ph, 1, i - nsym);
        }
}

}  // namespace

// Sets up counts and lattice, reads or copies each operator, drops centring copies, rebuilds the
// group from file operators, and last stores the kept operators and the time reversal. Isy and Jbt
// must already be set, the earlier phases read, and for Isy = 0 the phase's group built.
void Read_Symmetry_Block(int ph, std::string_view symbol)
{
    Phase_Setup& p = Job().Phases;
    sym::Current_Lattice.Num_Lattice_Points = 1;
    Block b;
    b.ph = ph;
    b.isy = p.Isy(ph);
    b.a = std::abs(p.Jbt(ph));
    b.magnetic = Is_Magnetic_Kind(p.Jbt(ph));
    b.basis = Is_Basis_Mode(b.isy, p.Jbt(ph));
    // Only phases in basis mode hold representations; their counts place this phase's.
    for (int q = 1; q < ph; ++q)
        if (Is_Basis_Mode(p.Isy(q), p.Jbt(q))) b.earlier_ireps += std::abs(p.MagMat(q));
    b.texts.assign(N_EQ, std::string(Operator_Text_Length, ' '));
    p.Fixed_Operators(ph) = false;

    if (b.isy != 0) {
        // The header comes first because the factors of File_Operator_Setup depend on MagMat, Cen
        // and Laue.
        if (!Read_Header_Lines(b)) return;
        File_Operator_Setup(b, symbol);
    } else {
        Group_Operator_Setup(b);
        // The group path has not passed the check of Read_Header_Lines, so the same limit is
        // applied here before any table is filled.
        if (p.Nsym(ph) > N_EQ) {
            Set_Pcr_Error({io::Format("(a,i2,a,i8,a,i4)", {" Wrong number of symmetry operators in phase ", ph, ":",
                                                           p.Nsym(ph), ", limited to", N_EQ})});
            return;
        }
    }

    // Kept apart from Nsym, which shrinks to the number of kept operators at the end, while
    // Set_SpaceGroup still needs the number of operator texts.
    const int entries = p.Nsym(ph);
    std::vector<int> kept_index;
    std::vector<Vec3> kept_trans;
    for (int j = 1; j <= entries; ++j) {
        Mat3 r{};
        Vec3 t{};
        Entry_Terms terms;
        if (b.isy == 0) {
            r = p.Spg(ph).Ops[static_cast<std::size_t>(j - 1)].Rot;
            t = p.Spg(ph).Ops[static_cast<std::size_t>(j - 1)].Tr;
        } else if (b.isy == 1) {
            if (!Read_Matrix_Entry(b, j, r, t, terms)) return;
        } else {
            std::string line;
            if (!Next_Stored_Line(b, line)) return;
            // Only the first operator line decides this: with GEN there, the whole list is handed
            // over as generators instead of as a complete set.
            if (j == 1 && (line.compare(0, 3, "GEN") == 0 || line.compare(0, 3, "gen") == 0)) b.generators = true;
            line = Cut_Remark(line);
            const bool ok =
                b.isy == 2 ? Read_Shubnikov_Entry(b, j, line, r, t, terms) : Read_Xyz_Entry(b, j, line, r, t, terms);
            if (!ok) return;
        }

        int index = 0;
        sym::Find_Rotation_Index(r, b.first, b.last, index);
        // A rotation not found in the table does not stop the reading; the flag is cleared so that
        // it cannot be taken for an error of a later call.
        sym::Clear_Symmetry_Error();
        const bool copy =
            j > 1 && sym::Current_Lattice.Num_Lattice_Points != 1 && Is_Centring_Copy(index, t, kept_index, kept_trans);
        // Shubnikov entries are kept even when they are centring copies, because the copy can act
        // differently on the moments through its time inversion.
        if (!copy || b.isy == 2) {
            if (static_cast<int>(kept_index.size()) == N_EQ) {
                Write_Message(" Warning!!, symmetry op. are possibly wrong!");
                Write_Message(" Please, supply your own symmetry operators");
                continue;
            }
            kept_index.push_back(index);
            kept_trans.push_back(t);
        }
        Index_Entry_Terms(b, j, terms);
    }

    if (b.isy != 0) {
        const std::span<const std::string> texts(b.texts.data(), b.texts.size());
        sym::Set_SpaceGroup(symbol, p.Spg(ph), texts, entries, b.generators ? "GEN" : "FIX");
        if (!b.generators) p.Fixed_Operators(ph) = true;
        // The operator tables come from the file: a group the library cannot build from them is
        // worth a warning, not the end of the job.
        if (sym::Symmetry_Error) {
            Write_Message(io::Format("(a,i2)", {" Warning!!, the space group of phase ", ph}) +
                          " could not be built from its operators:");
            Write_Message(Library_Message());
            sym::Clear_Symmetry_Error();
        }
    }
    p.N_Mag_Group_Lines(ph) = b.stored;

    // With a centre of symmetry the group lists each rotation with its opposite, and Cen already
    // counts the second half. For multiplicity 8 and two lattice points, 4 entries survive the
    // copy test and 2 remain after the negative indices are dropped.
    const bool only_proper_half = b.isy == 0 && p.Cen(ph) == 2;
    int n = 0;
    for (std::size_t k = 0; k < kept_index.size(); ++k) {
        if (only_proper_half && kept_index[k] < 0) continue;
        ++n;
        p.Sym_Rot_Index(ph, n) = kept_index[k];
        for (int c = 1; c <= 3; ++c) p.Sym_Trans(ph, n, c) = kept_trans[k][static_cast<std::size_t>(c - 1)];
    }
    // From here Nsym counts the stored operators. This must come before the time reversal below,
    // which needs one sign for each of them.
    p.Nsym(ph) = n;

    if ((b.a == 10 || b.a == 15) && b.isy == 0 && p.Mag_Symmetry_Below(ph)) {
        Read_Time_Reversal(b);
    } else if (b.magnetic && b.isy == 0) {
        // A magnetic phase built from its symbol with no time reversal given: without moment
        // matrices its magnetic atoms would scatter nothing, so every operator keeps the
        // moments (time reversal +1 throughout), as the same symbol with such a line would.
        Apply_Time_Reversal(b, std::vector<int>(N_EQ + 1, 1));
        Write_Message(io::Format("(a,i2,a)", {" => Phase", ph,
                                              ": no time reversal given, the moments follow every operator of the group"}));
    }
}

}  // namespace bremtok::engine
