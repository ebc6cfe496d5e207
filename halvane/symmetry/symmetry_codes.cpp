// Setting, translation and symmetry-code texts and the MSYM reader.
#include "halvane/symmetry/symmetry_codes.h"

#include <cmath>

#include "halvane/base/format.h"
#include "halvane/base/fractions.h"
#include "halvane/base/mathgen.h"
#include "halvane/base/strings.h"
#include "halvane/base/vector3d.h"
#include "halvane/symmetry/operator_text.h"

namespace halvane::symmetry {

namespace {

std::string Fraction(float x)
{
    std::string t(25, ' ');
    strings::Get_Fraction_Text(x, t);
    return std::string(text::Trimmed(t));
}

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

}  // namespace

void Build_Setting_String(const math3d::Mat3_I& mat, const math3d::Vec3_SP& orig, std::string& text,
                          bool abc_first)
{
    std::string basis(25, ' ');
    // The basis is written as an operator text without translation, and its axis letters are then
    // renamed, so a row (1,-1,0) reads a-b instead of x-y.
    Build_Xyz_String(mat, math3d::Vec3_SP{}, basis);
    for (char& c : basis) {
        if (c == 'x') c = 'a';
        else if (c == 'y') c = 'b';
        else if (c == 'z') c = 'c';
    }
    std::string origin;
    for (float o : orig) origin += Fraction(o) + ",";
    // Each fraction was followed by a comma; the last one becomes the separator that the
    // origin-first form needs. For (0,0,1/2) the text ends as "0,0,1/2;" once plus signs and
    // blanks are gone.
    origin.back() = ';';
    std::string clean;
    for (char c : origin)
        if (c != '+' && c != ' ') clean += c;
    origin = text::Pad(clean, 25);
    if (abc_first) {
        std::string o = Trim(origin);
        // Here the separator stands after the basis, so the semicolon closing the origin is taken
        // off again.
        o.pop_back();
        text::Assign(text, "(" + Trim(basis) + "; " + o + ")");
    } else {
        text::Assign(text, "(" + Trim(origin) + " " + Trim(basis) + ")");
    }
}

void Build_Translation_String(const math3d::Vec3_SP& t, std::string& text)
{
    std::string work;
    for (float x : t) work += Fraction(x) + ",";
    work = text::Pad(work, 25);
    // The last character is the comma left by the loop. It is blanked, so that trimming removes it
    // before the closing bracket is added.
    const std::size_t last = text::Len_Trim(work);
    if (last > 0) work[last - 1] = ' ';
    for (char& c : work)
        if (c == '+') c = ' ';
    text::Assign(text, "(" + Trim(work) + ")");
}

void Centring_Letter_Of_Vectors(int n, std::span<const math3d::Vec3_SP> vectors, char& letter)
{
    letter = 'P';
    if (n <= 0) return;
    static constexpr int Std[6][3] = {{0, 6, 6}, {6, 0, 6}, {6, 6, 0}, {6, 6, 6}, {8, 4, 4}, {4, 8, 8}};
    bool mark[6] = {};
    const std::size_t count = std::min(static_cast<std::size_t>(n), vectors.size());
    for (std::size_t v = 0; v < count; ++v) {
        int t[3];
        // Rounding to twelfths makes single-precision thirds match exactly: 0.3333 times 12 rounds
        // to 4. Whole cells are not removed, so a component outside [0,1) matches no row.
        for (std::size_t i = 0; i < 3; ++i) t[i] = mathgen::Nint(12.0f * vectors[v][i]);
        for (int k = 0; k < 6; ++k) {
            if (t[0] == Std[k][0] && t[1] == Std[k][1] && t[2] == Std[k][2]) {
                mark[k] = true;
                break;
            }
        }
    }
    // Two face vectors are enough, since the third is their sum up to whole cells. This must come
    // before the single letters, or an F lattice would be named by one of its faces.
    if (static_cast<int>(mark[0]) + static_cast<int>(mark[1]) + static_cast<int>(mark[2]) >= 2) {
        letter = 'F';
        return;
    }
    static constexpr char Letters[5] = {'A', 'B', 'C', 'I', 'R'};
    for (int k = 0; k < 4; ++k)
        if (mark[k]) letter = Letters[k];
    if (mark[4] || mark[5]) letter = 'R';
}

void Read_Msym_Operator(std::string_view text, math3d::Mat3_I& mat, float& phase, std::optional<bool> det_check)
{
    Clear_Symmetry_Error();
    mat = math3d::Mat3_I{};
    const std::string whole = Trim(text);
    const std::size_t last_comma = text.rfind(',');
    phase = 0.0f;
    {
        const std::string_view tail = last_comma == std::string_view::npos ? text : text.substr(last_comma + 1);
        float p = 0.0f;
        // The number is read into a local, so a tail that does not read leaves phase at 0.
        if (io::Read_List_Internal(tail, {p}) == 0) phase = p;
    }
    std::string copy = text::Adjust_Left(strings::L_Case(text));
    const std::size_t comma = copy.rfind(',');
    // Skips the four-letter keyword and the one character after it; without a keyword the fields
    // start at once.
    std::size_t pos = (copy.rfind("msym", 0) == 0 || copy.rfind("dsym", 0) == 0) ? 5 : 0;
    // The last comma ends the operator and starts the phase, so the phase field has to be present.
    // In "u,v,w" the operator ends before w, and the third row reports a blank field.
    const std::size_t end = comma == std::string::npos ? copy.size() : comma;
    for (std::size_t row = 0; row < 3; ++row) {
        // On this and the later early returns, mat keeps what was read so far and phase is already
        // set, so the caller has to look at the error pair.
        if (pos > end) {
            Set_Symmetry_Error(" Blank operator field " + whole);
            return;
        }
        int sign = 1;
        bool seen = false;
        bool closed = false;
        for (; pos < end; ++pos) {
            const char c = copy[pos];
            if (c == ',' || c == '*') {
                ++pos;
                closed = true;
                break;
            }
            if (c == ' ') continue;
            if (c == 'u' || c == 'v' || c == 'w') {
                // The letter gives the column, u 0, v 1 and w 2. The sign falls back to plus after
                // each letter, so "u-v" fills the row with 1,-1,0.
                mat[row][static_cast<std::size_t>(c - 'u')] = sign;
                sign = 1;
                seen = true;
            } else if (c == '+' || c == '-') {
                sign = c == '-' ? -1 : 1;
                seen = true;
            } else {
                Set_Symmetry_Error(std::string(" Invalid character... ") + c + " in Sym. Op.");
                return;
            }
        }
        if (!seen) {
            Set_Symmetry_Error(" Blank operator field " + whole);
            return;
        }
        // The text ended inside this field: the next one is missing.
        if (!closed) pos = end + 1;
    }
    // A singular matrix only sets the error; mat and phase stay as read.
    if (det_check.has_value() && *det_check && math3d::Determinant_3x3_I(mat) == 0)
        Set_Symmetry_Error(" The above operator is wrong " + whole);
}

void Read_Symmetry_Code(std::string_view code, int& number, math3d::Vec3_SP& translation)
{
    number = 1;
    translation = math3d::Vec3_SP{};
    if (text::Is_Blank(code)) return;
    const std::string work = text::Pad(text::Adjust_Left(code), 20);
    const std::size_t under = work.find('_');
    // Without an underscore the number starts at the first character, which lets a bare "4" read
    // as 4. In "O1_3.556" the start is 3 and the dot is at 4, giving "3".
    const std::size_t i = under == std::string::npos ? 0 : under + 1;  // 0-based start of the number
    const std::size_t dot = work.find('.');
    const std::size_t j = dot == std::string::npos ? text::Len_Trim(work) : dot;
    // An empty number field, or a dot standing before the underscore, skips the read and keeps
    // number at 1. The test also keeps the unsigned j - i from wrapping round.
    if (j > i) {
        int n = 0;
        if (io::Read_List_Internal(std::string_view(work).substr(i, j - i), {n}) == 0) number = n;
    }
    if (dot != std::string::npos) {
        int c = 0;
        if (io::Read_List_Internal(std::string_view(work).substr(dot + 1), {c}) == 0) {
            // Each digit is a cell shift raised by 5: 556 splits into 5, 5 and 6 and gives
            // (0,0,1). Three digits therefore cover shifts from -5 to 4.
            translation = {static_cast<float>(c / 100 - 5), static_cast<float>((c % 100) / 10 - 5),
                           static_cast<float>(c % 10 - 5)};
        }
    }
}

void Build_Symmetry_Code(int n, const math3d::Vec3_SP& t, std::string& code)
{
    text::Assign(code, "");
    if (n < 1) return;
    std::string c = "_" + Trim(text::Adjust_Left(io::Format("(i3)", {n})));
    int r[3];
    for (std::size_t i = 0; i < 3; ++i) r[i] = mathgen::Nint(t[i]);
    // The test uses the rounded shifts, so a translation of 0.4 counts as none and adds no digits.
    if (r[0] != 0 || r[1] != 0 || r[2] != 0) {
        c += ".";
        for (int v : r) c += io::Format("(i1)", {v + 5});
    } else if (c == "_1") {
        // The identity without a shift is written as blank, which Read_Symmetry_Code turns back
        // into operator 1.
        c.clear();
    }
    text::Assign(code, c);
}

}  // namespace halvane::symmetry
