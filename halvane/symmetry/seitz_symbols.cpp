// Seitz, short-symbol and magnetic operator texts.
#include "halvane/symmetry/seitz_symbols.h"

#include <cmath>

#include "halvane/base/fractions.h"
#include "halvane/base/strings.h"
#include "halvane/base/vector3d.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/rotation_tables.h"

namespace halvane::symmetry {

// Neighbouring values lie at least 1/24 apart, far more than the 2e-4 tolerance in
// Build_Seitz_Text, so a component matches one entry at most and the order does not change the
// result. Three characters per text keep the translation columns equally wide.
const std::array<Seitz_Fraction, 16> Seitz_Fractions = {{{0.0f, " 0 "},
                                                          {0.5f, "1/2"},
                                                          {1.0f / 3.0f, "1/3"},
                                                          {2.0f / 3.0f, "2/3"},
                                                          {0.25f, "1/4"},
                                                          {0.75f, "3/4"},
                                                          {1.0f / 6.0f, "1/6"},
                                                          {5.0f / 6.0f, "5/6"},
                                                          {0.125f, "1/8"},
                                                          {0.375f, "3/8"},
                                                          {0.625f, "5/8"},
                                                          {0.875f, "7/8"},
                                                          {1.0f, "1  "},
                                                          {2.0f, "2  "},
                                                          {3.0f, "3  "},
                                                          {4.0f, "4  "}}};

namespace {

// p advances even for characters that do not fit, so once the text is full later pieces fall off
// the end instead of overwriting earlier ones. The caller's string is never resized.
void Put(std::string& text, std::size_t& p, std::string_view piece)
{
    for (char c : piece) {
        if (p < text.size()) text[p] = c;
        ++p;
    }
}

}  // namespace

void Build_Seitz_Text(int row, const math3d::Vec3_SP& translation, std::string& text)
{
    const int rows = Hexagonal_Flag ? 24 : 48;
    if (row < 1 || row > rows) return;
    const auto r = static_cast<std::size_t>(row - 1);
    const std::string_view xyz = Hexagonal_Flag ? Hex_Xyz_Forms[r].str() : Cubic_Xyz_Forms[r].str();
    std::size_t p = 0;
    Put(text, p, "{");
    // The tabled form carries its own parentheses; dropping the first and last character turns
    // "(-x,-y, z)" into "-x,-y, z" for use inside the braces.
    Put(text, p, xyz.substr(1, xyz.size() - 2));
    Put(text, p, "|");
    for (float t : translation) {
        for (const auto& f : Seitz_Fractions) {
            // The match is on the absolute value and the sign takes a column of its own, so 0.5
            // gives " 1/2" and -0.5 gives "-1/2", four characters either way.
            if (std::fabs(f.value - std::fabs(t)) < 2.0e-4f) {
                Put(text, p, t < 0.0f ? "-" : " ");
                Put(text, p, f.text);
                break;
            }
        }
    }
    Put(text, p, "}");
}

void Build_Op_Symbol_String(int second_number, int time_sign, const math3d::Vec3_SP& translation,
                            std::string& text)
{
    std::string symbol;
    if (Hexagonal_Flag && second_number >= 1 && second_number <= 24)
        symbol = Hex_Short_Symbols[static_cast<std::size_t>(second_number - 1)].trimmed();
    else if (!Hexagonal_Flag && second_number >= 1 && second_number <= 48)
        symbol = Cubic_Short_Symbols[static_cast<std::size_t>(second_number - 1)].trimmed();
    std::string work;
    for (float t : translation) {
        std::string f(6, ' ');
        strings::Get_Fraction_Text(t, f);
        work += std::string(text::Trimmed(f)) + ",";
    }
    work = text::Pad(work, 25);
    const std::size_t last = text::Len_Trim(work);
    // The loop leaves a comma after the third fraction as well; blanking the last non-blank
    // character turns "0,0,1/2," into "0,0,1/2".
    if (last > 0) work[last - 1] = ' ';
    for (std::size_t i = 0; i < last; ++i)
        if (work[i] == '+') work[i] = ' ';
    std::string out = "(" + symbol + " | " + std::string(text::Trimmed(work)) + ")";
    // Blanks go from the whole text at once, including those that replaced plus signs above: "(2z
    // | 0,0,1/2)" becomes "(2z|0,0,1/2)". The prime is added afterwards so that it follows the
    // closing parenthesis directly.
    out = std::string(text::Trimmed(strings::Remove_Blanks(out)));
    if (time_sign == -1) out += "'";
    text::Assign(text, out);
}

std::string Fill_Empty_Components(std::string_view in)
{
    std::string t = text::Pad(in, 25);
    const std::size_t first = t.find(',');
    // The three repairs build on each other. For ",," the first gives "0,,", the second "0,,0" and
    // the third "0,0,0"; with two commas in the text at most one empty middle component is left
    // for the last step.
    if (first == 0) t = text::Pad("0" + t, 25);
    const std::size_t last = t.rfind(',');
    if (last != std::string::npos && last + 1 == text::Len_Trim(t)) t = text::Pad(std::string(text::Trimmed(t)) + "0", 25);
    const std::size_t pair = t.find(",,");
    if (pair != std::string::npos) t = text::Pad(t.substr(0, pair + 1) + "0" + t.substr(pair + 1), 25);
    return std::string(text::Trimmed(strings::Remove_Blanks(t)));
}

std::string Moment_Letters(std::string_view uvw)
{
    std::string out;
    for (char c : uvw) {
        if (c == 'u')
            out += "mx";
        else if (c == 'v')
            out += "my";
        else if (c == 'w')
            out += "mz";
        else
            out += c;
    }
    return out;
}

int Time_Reversal_Sign(const math3d::Mat3_I& rotation, const math3d::Mat3_I& moment)
{
    // A moment is an axial vector, so without time reversal it transforms as det(R) R. For the
    // mirror x,y,-z the determinant is -1 and the expected moment part is -u,-v,w; the first
    // element that differs gives -1.
    const int d = math3d::Determinant_3x3_I(rotation);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            if (d * rotation[i][j] != moment[i][j]) return -1;
    return 1;
}

void Build_Magnetic_Op_String(const math3d::Mat3_I& rotation, const math3d::Mat3_I& moment_matrix,
                              const math3d::Vec3_SP& translation, std::string& text, bool moment_letters,
                              int* time_reversal)
{
    std::string xyz(25, ' ');
    Build_Xyz_String(rotation, translation, xyz);
    std::string uvw(25, ' ');
    // Moments take no translation, so a zero vector is passed. Build_Xyz_String writes x,y,z, and
    // the letters are changed afterwards to tell the two halves of the operator apart.
    Build_Xyz_String(moment_matrix, math3d::Vec3_SP{}, uvw);
    for (char& c : uvw) {
        if (c == 'x') c = 'u';
        else if (c == 'y') c = 'v';
        else if (c == 'z') c = 'w';
    }
    xyz = Fill_Empty_Components(xyz);
    uvw = Fill_Empty_Components(uvw);
    const int sign = Time_Reversal_Sign(rotation, moment_matrix);
    if (moment_letters)
        text::Assign(text, xyz + " " + Moment_Letters(uvw) + " " + (sign == 1 ? "+1" : "-1"));
    else
        text::Assign(text, "(" + xyz + ";" + uvw + ")");
    if (time_reversal != nullptr) *time_reversal = sign;
}

}  // namespace halvane::symmetry
