// Reading and writing of x,y,z operator texts.
#include "halvane/symmetry/operator_text.h"

#include <array>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "halvane/base/fractions.h"
#include "halvane/base/math_state.h"
#include "halvane/base/mathgen.h"
#include "halvane/base/strings.h"

namespace halvane::symmetry {

namespace {

bool Is_Coordinate_Letter(char c)
{
    const char u = text::To_Upper(c);
    return u == 'X' || u == 'Y' || u == 'Z';
}

int Coordinate_Index(char c) { return text::To_Upper(c) - 'X'; }

// Get_Fraction_Text packed into a 25-character work text and returned without trailing blanks.
// The few values a group's texts use recur thousands of times in one build: the last texts are
// kept, keyed by the value's bits and the tolerance the text depends on; the text stays valid
// until the next call.
const std::string& Fraction(float x)
{
    struct Kept {
        std::uint64_t key = 0;
        bool used = false;
        std::string text;
    };
    // One place for each key, found by its hash, instead of a search through all of them.
    thread_local std::array<Kept, 64> kept;
    const std::uint64_t key = std::uint64_t{std::bit_cast<std::uint32_t>(x)} << 32 |
                              std::bit_cast<std::uint32_t>(mathgen::Math_Eps);
    Kept& k = kept[static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 58)];
    if (k.used && k.key == key) return k.text;
    std::string t(25, ' ');
    strings::Get_Fraction_Text(x, t);
    k = {key, true, std::string(text::Trimmed(t))};
    return k.text;
}

std::string Without_Blanks(std::string_view s) { return std::string(text::Trimmed(strings::Remove_Blanks(s))); }

bool Holds_Coordinate(std::string_view s) { return s.find_first_of("xyz") != std::string_view::npos; }

// The field with its constant term removed (the field is blank-free and lower case).
std::string Without_Constant(std::string field)
{
    const auto cut = [&field](char sign, bool keep_sign) {
        const std::size_t last = field.rfind(sign);
        if (last != std::string::npos && !Holds_Coordinate(std::string_view(field).substr(last + 1))) {
            field.erase(last);
            return true;
        }
        const std::size_t first = field.find(sign);
        if (first != std::string::npos && first >= 1 && !Holds_Coordinate(std::string_view(field).substr(0, first))) {
            field.erase(0, keep_sign ? first : first + 1);
            return true;
        }
        return false;
    };
    if (!cut('+', false)) cut('-', true);
    return field;
}

}  // namespace

void Read_Xyz_Operator(std::string_view text, int start, math3d::Mat3_I& rot, math3d::Vec3_SP* tr,
                       std::optional<bool> determinant_test)
{
    Clear_Symmetry_Error();
    rot = {};
    if (tr) *tr = {};
    const std::size_t length = text::Len_Trim(text);
    std::size_t i = start > 1 ? static_cast<std::size_t>(start - 1) : 0;

    for (int field = 0; field < 3; ++field) {
        int s = 1;
        int m = 1;
        double v = 0.0;
        int constant_sign = 1;
        double q = 0.0;
        bool slash = false, point = false, denominator_digit = false, empty = true;
        int decimals = 0;
        for (; i < length; ++i) {
            const char c = text[i];
            if (c == ' ') continue;
            if (c == ',' || c == '*') {
                ++i;
                break;
            }
            empty = false;
            if (c == '+') {
                s = 1;
            } else if (c == '-') {
                s = -1;
            } else if (Is_Coordinate_Letter(c)) {
                rot[static_cast<std::size_t>(field)][static_cast<std::size_t>(Coordinate_Index(c))] = m * s;
                m = 1;
                s = 1;
            } else if (c == '/') {
                slash = true;
            } else if (c == '.') {
                point = true;
            } else if (c >= '0' && c <= '9') {
                const int d = c - '0';
                if (i + 1 < text.size() && Is_Coordinate_Letter(text[i + 1])) {
                    m = d;
                } else {
                    constant_sign = s;
                    if (slash) {
                        q = 10.0 * q + d;
                        denominator_digit = true;
                    } else if (point) {
                        ++decimals;
                        v += d / std::pow(10.0, decimals);
                    } else {
                        v = 10.0 * v + d;
                    }
                }
            } else {
                Set_Symmetry_Error(std::string(" Invalid character... ") + c + " in operator string");
                return;
            }
        }
        if (empty) {
            Set_Symmetry_Error(" Blank operator field");
            return;
        }
        if (denominator_digit && q == 0.0) {
            Set_Symmetry_Error(" Zero denominator in operator string");
            return;
        }
        if (tr) {
            const double value = constant_sign * v / (denominator_digit ? q : 1.0);
            (*tr)[static_cast<std::size_t>(field)] = static_cast<float>(value);
        }
    }
    if (determinant_test.value_or(true) && math3d::Determinant_3x3_I(rot) == 0) {
        Set_Symmetry_Error(" The above operator is wrong: " + std::string(text));
    }
}

void Build_Xyz_String(const math3d::Mat3_I& rot, const math3d::Vec3_SP& tr, std::string& text)
{
    // Written into fixed buffers: a 192-operator group writes its texts at every build.
    static constexpr char Letters[3] = {'x', 'y', 'z'};
    static constexpr std::size_t Row_Length = 25;
    std::array<char, 3 * (Row_Length + 1)> result{};
    std::size_t length = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // Three terms of sign, an int and a letter, and a fraction of 25 characters at most.
        std::array<char, 3 * 13 + 25> row{};
        std::size_t r = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            const int e = rot[i][j];
            if (e == 0) continue;
            if (e == 1 || e == -1) {
                row[r++] = e > 0 ? '+' : '-';
            } else {
                if (e > 0) row[r++] = '+';
                r = static_cast<std::size_t>(std::to_chars(row.data() + r, row.data() + row.size(), e).ptr - row.data());
            }
            row[r++] = Letters[j];
        }
        if (std::fabs(tr[i]) > Eps_Symm) {
            const std::string& f = Fraction(tr[i]);
            const std::size_t n = std::min(f.size(), row.size() - r);
            std::copy_n(f.data(), n, row.data() + r);
            r += n;
        }
        // A row of 25 characters at most, without blanks and a leading plus sign.
        r = std::min(r, Row_Length);
        bool leading = true;
        for (std::size_t q = 0; q < r; ++q) {
            if (row[q] == text::Blank) continue;
            if (!(leading && row[q] == '+')) result[length++] = row[q];
            leading = false;
        }
        if (i < 2) result[length++] = ',';
    }
    text::Assign(text, std::string_view(result.data(), length));
}

void Build_Xyz_String_Real(const math3d::Mat3_SP& m, const math3d::Vec3_SP& tr, std::string& text)
{
    static constexpr char Letters[3] = {'x', 'y', 'z'};
    std::string result;
    for (std::size_t i = 0; i < 3; ++i) {
        std::string row;
        bool first = true;
        for (std::size_t j = 0; j < 3; ++j) {
            const float a = m[i][j];
            if (a == 0.0f) continue;
            std::string c = Fraction(a);
            if (std::fabs(std::fabs(a) - 1.0f) <= Eps_Symm) {
                c = a < 0.0f ? "-" : (first ? "" : "+");
            } else if (first && !c.empty() && c[0] == '+') {
                c.erase(0, 1);
            }
            const std::size_t slash = c.find('/');
            if (slash != std::string::npos) {
                const std::size_t digits = (!c.empty() && (c[0] == '+' || c[0] == '-')) ? 1 : 0;
                if (c.substr(digits, slash - digits) == "1") {
                    c.replace(digits, 1, 1, Letters[j]);
                } else {
                    c.insert(slash, 1, Letters[j]);
                }
            } else {
                c += Letters[j];
            }
            row += c;
            first = false;
        }
        const float row_sum = std::fabs(m[i][0]) + std::fabs(m[i][1]) + std::fabs(m[i][2]);
        if (!(std::fabs(tr[i]) <= Eps_Symm && !first)) {
            std::string c = Fraction(tr[i]);
            if (row_sum <= Eps_Sum && !c.empty() && c[0] == '+') c.erase(0, 1);
            row += c;
        }
        if (i > 0) result += ',';
        result += row;
    }
    std::erase(result, text::Blank);
    text::Assign(text, result);
}

void Get_Operator_Type_Xyz(std::string_view text, bool& valid, std::string* kind)
{
    Clear_Symmetry_Error();
    valid = false;
    const std::size_t first = text.find(',');
    const std::size_t last = text.rfind(',');
    std::array<std::string, 3> fields;
    if (first == std::string_view::npos) {
        fields[0] = std::string(text);
    } else {
        fields[0] = std::string(text.substr(0, first));
        if (last != first) fields[1] = std::string(text.substr(first + 1, last - first - 1));
        fields[2] = std::string(text.substr(last + 1));
    }

    math3d::Mat3_SP m{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string field = Without_Constant(strings::L_Case(Without_Blanks(fields[i])));
        std::array<float, 3> row{};
        strings::Get_Linear_Coefficients(field, row, "xyz");
        m[i] = row;
    }

    if (kind) {
        const int d = mathgen::Nint(math3d::Determinant_3x3_R(m));
        const int r = mathgen::Nint(m[0][0] + m[1][1] + m[2][2]);
        struct Kind_Row { int d, r; const char* name; };
        static constexpr Kind_Row Kinds[] = {
            {1, 3, "1"}, {1, 2, "6 or 61,62,..."}, {1, 1, "4 or 41,42..."}, {1, 0, "3 or 31/32"},
            {1, -1, "2 or 21"}, {-1, 1, "m or g"}, {-1, 0, "-3"}, {-1, -1, "-4"}, {-1, -2, "-6"}, {-1, -3, "-1"}};
        std::string name(text::Trimmed(*kind));
        for (const Kind_Row& k : Kinds) {
            if (k.d == d && k.r == r) {
                name = k.name;
                break;
            }
        }
        text::Assign(*kind, name + "  [undet. loc.]");
    }

    float off_integer = 0.0f;
    for (const auto& row : m)
        for (float e : row) off_integer += std::fabs(e - static_cast<float>(mathgen::Nint(e)));
    if (off_integer > Eps_Symm) {
        Set_Symmetry_Error("The matrix corresponding to a generator has non-integer values!");
        return;
    }
    if (std::fabs(std::fabs(math3d::Determinant_3x3_R(m)) - 1.0f) > Eps_Symm) {
        Set_Symmetry_Error(
            "The matrix corresponding to a generator has a determinant with absolute value different of 1.0");
        return;
    }
    valid = true;
}

}  // namespace halvane::symmetry
