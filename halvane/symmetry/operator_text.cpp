// Reading and writing of x,y,z operator texts.
#include "halvane/symmetry/operator_text.h"

#include <array>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numeric>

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

// A constant as written, p/q in lowest terms, exact while the text holds whole numbers and
// fractions only: a translation of 3/2147483648 is no 24th, though it is near 0. A ratio too
// large for 64 bits is kept as q = 0: it has no grid.
struct Exact_Value {
    std::int64_t p = 0, q = 1;
    bool exact = true;
};

constexpr Exact_Value Decimal_Value{0, 1, false};
constexpr Exact_Value Huge_Value{0, 0, true};

Exact_Value Reduced(std::int64_t p, std::int64_t q)
{
    // q is a product of denominators, never negative; -p must fit too.
    if (q <= 0 || p == std::numeric_limits<std::int64_t>::min()) return Huge_Value;
    // The ratios operators write (a whole number, 1/4, 0) are in lowest terms already: no gcd.
    if (q == 1 || p == 1 || p == -1) return Exact_Value{p, q, true};
    if (p == 0) return Exact_Value{0, 1, true};
    const std::int64_t g = std::gcd(p < 0 ? -p : p, q);
    return g > 1 ? Exact_Value{p / g, q / g, true} : Exact_Value{p, q, true};
}

Exact_Value Times(const Exact_Value& a, std::int64_t p, std::int64_t q)
{
    if (!a.exact || a.q == 0) return a;
    std::int64_t np = 0, nq = 0;
    if (__builtin_mul_overflow(a.p, p, &np) || __builtin_mul_overflow(a.q, q, &nq)) return Huge_Value;
    return Reduced(np, nq);
}

Exact_Value Plus(const Exact_Value& a, const Exact_Value& b, int sign)
{
    if (a.q == 0 || b.q == 0) return Huge_Value;
    if (!a.exact || !b.exact) return Decimal_Value;
    std::int64_t x = 0, y = 0, q = 0, p = 0;
    if (__builtin_mul_overflow(a.p, b.q, &x) || __builtin_mul_overflow(b.p * sign, a.q, &y) ||
        __builtin_mul_overflow(a.q, b.q, &q) || __builtin_add_overflow(x, y, &p))
        return Huge_Value;
    return Reduced(p, q);
}

// The three fields of a text as linear forms: the coefficients of x, y, z and the constant,
// exact for the ratios of small integers the notation writes.
struct Operator_Form {
    std::array<std::array<double, 3>, 3> m{};
    std::array<double, 3> t{};
    std::array<Exact_Value, 3> exact_t{};
    bool star_ends = false;  // a "*" ended a field
};

// No basis of a real cell brings a larger one; the kind of a rotation is taken in int.
constexpr double Largest_Coefficient = 100.0;
constexpr double Integral_Tolerance = 1.0e-6;

// Blanks and tabs (a CIF value may hold either) separate nothing.
bool Is_Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// One term: a sign, a product of factors and at most one coordinate letter.
struct Term {
    int sign = 1;
    double value = 1.0;
    int letter = -1;
    bool content = false;       // a number or a letter read
    bool last_was_letter = false;
    char op = 0;                // "*" or "/" waiting for its factor
    char sign_mark = 0;         // the sign written before the term
    Exact_Value exact{1, 1, true};  // the value as a ratio of integers, while no decimal is read
};

// The field reader shared by every routine here. A field is a sum of terms, each a product of
// numbers (integers, decimals) and at most one of x, y, z, written with "*" and "/" or with a
// number just before the letter: "x-2*z", "-2x", "1/2*y", "y+1/4+1/4", one sign each. Terms of
// one letter and the constants add up. A "*" that joins no factors (between two letters, before a sign) ends the
// field as a "," does, as the old notation "-y*x-y*z" has it. Blanks are skipped; characters
// after the third field are ignored (rest: whether any but blanks follow it). Returns the number
// of whole fields read: below 3 with the error set, the field that failed holding what it read.
int Read_Operator_Form(std::string_view text, int start, Operator_Form& form, bool* rest = nullptr)
{
    form = {};
    const std::size_t length = text::Len_Trim(text);
    std::size_t i = start > 1 ? static_cast<std::size_t>(start - 1) : 0;
    if (rest) *rest = false;
    const auto next_mark = [&](std::size_t k) {
        while (k < length && Is_Space(text[k])) ++k;
        return k < length ? text[k] : '\0';
    };
    int field = 0;
    for (; field < 3; ++field) {
        auto& row = form.m[static_cast<std::size_t>(field)];
        double& constant = form.t[static_cast<std::size_t>(field)];
        Term term;
        bool empty = true;
        // The letter of the term read when a character fails stays with its field.
        const auto invalid = [&](char c) {
            Set_Symmetry_Error(std::string(" Invalid character... ") + c + " in operator string");
            if (term.letter >= 0 && std::fabs(term.value) <= Largest_Coefficient)
                row[static_cast<std::size_t>(term.letter)] += term.sign * term.value;
            return field;
        };
        const auto close = [&]() {
            if (term.letter >= 0) {
                double& c = row[static_cast<std::size_t>(term.letter)];
                c += term.sign * term.value;
                if (!(std::fabs(c) <= Largest_Coefficient)) {
                    Set_Symmetry_Error(" Number too large in operator string");
                    return false;
                }
            } else if (term.content) {
                constant += term.sign * term.value;
                form.exact_t[static_cast<std::size_t>(field)] = Plus(form.exact_t[static_cast<std::size_t>(field)], term.exact, term.sign);
                if (!std::isfinite(constant)) {
                    Set_Symmetry_Error(" Number too large in operator string");
                    return false;
                }
            }
            term = Term{};
            return true;
        };
        for (; i < length; ++i) {
            const char c = text[i];
            if (Is_Space(c)) continue;
            if (c == ',') {
                ++i;
                if (field == 2 && rest) *rest = true;  // "x,y,z,"
                break;
            }
            if (c == '*') {
                const char after = next_mark(i + 1);
                const bool factor_after = Is_Digit(after) || after == '.' || (!term.last_was_letter && Is_Coordinate_Letter(after));
                if (!(term.content && term.op == 0 && factor_after)) {
                    form.star_ends = true;
                    ++i;
                    break;
                }
                term.op = '*';
                empty = false;
                continue;
            }
            empty = false;
            if (c == '+' || c == '-') {
                // One sign a term, never after "/" ("--x", "x-1/-2" mean nothing).
                if (term.op != 0 || (!term.content && term.sign_mark != 0)) return invalid(c);
                if (term.content && !close()) return field;
                term.sign = c == '-' ? -1 : 1;
                term.sign_mark = c;
            } else if (c == '/') {
                if (!term.content || term.op != 0) return invalid(c);
                term.op = '/';
            } else if (Is_Digit(c) || c == '.') {
                // A term goes on only through "*" or "/": "x 1/2", "x2" and "1 2" are no terms.
                if (term.content && term.op == 0) return invalid(c);
                double v = 0.0;
                double scale = 0.0;
                bool digits = false;
                std::int64_t whole = 0;
                bool exact = true, whole_fits = true;
                for (; i < length; ++i) {
                    const char d = text[i];
                    if (d == '.' && scale == 0.0) {
                        scale = 1.0;
                    } else if (Is_Digit(d)) {
                        digits = true;
                        if (scale == 0.0) {
                            v = 10.0 * v + (d - '0');
                            whole_fits = whole_fits && !__builtin_mul_overflow(whole, 10, &whole) &&
                                         !__builtin_add_overflow(whole, d - '0', &whole);
                            exact = exact && whole_fits;
                        } else {
                            exact = exact && d == '0';
                            scale /= 10.0;
                            v += (d - '0') * scale;
                        }
                    } else {
                        break;
                    }
                }
                --i;
                if (!digits) return invalid('.');
                if (term.op == '/') {
                    if (v == 0.0) {
                        Set_Symmetry_Error(" Zero denominator in operator string");
                        return field;
                    }
                    term.value /= v;
                    term.exact = exact ? Times(term.exact, 1, whole) : (whole_fits ? Decimal_Value : Huge_Value);
                } else {
                    term.value *= v;
                    term.exact = exact ? Times(term.exact, whole, 1) : (whole_fits ? Decimal_Value : Huge_Value);
                }
                term.op = 0;
                term.content = true;
                term.last_was_letter = false;
            } else if (Is_Coordinate_Letter(c)) {
                if (term.op == '/' || term.letter >= 0) return invalid(c);  // "xy", "x*y" hold no product
                term.letter = Coordinate_Index(c);
                term.op = 0;
                term.content = true;
                term.last_was_letter = true;
            } else {
                return invalid(c);
            }
        }
        if (term.op != 0) return invalid(term.op);
        if (!term.content && term.sign_mark != 0) return invalid(term.sign_mark);  // "x+,y,z"
        if (!close()) return field;
        if (empty) {
            Set_Symmetry_Error(" Blank operator field");
            return field;
        }
    }
    if (rest) *rest = *rest || text.substr(std::min(i, length), length - std::min(i, length)).find_first_not_of(" \t\r\n\f\v") != std::string_view::npos;
    return 3;
}

}  // namespace

namespace {

// The rotation and translation of an operator's form as read (read: its fields read), and the
// checks of Read_Xyz_Operator.
void Take_Operator_Form(std::string_view text, const Operator_Form& form, int read, math3d::Mat3_I& rot,
                        math3d::Vec3_SP* tr, std::optional<bool> determinant_test)
{
    // After a failure the fields read so far, that which failed among them, stay as read.
    for (std::size_t r = 0; r < 3; ++r) {
        for (std::size_t j = 0; j < 3; ++j) {
            const double c = form.m[r][j];
            // A whole coefficient, as nearly every one is, needs no rounding: the library's calls
            // cost more than the rest of the operator.
            if (std::fabs(c) <= Largest_Coefficient && c == static_cast<double>(static_cast<int>(c))) {
                rot[r][j] = static_cast<int>(c);
                continue;
            }
            if (!(std::fabs(c) <= Largest_Coefficient) || std::fabs(c - std::round(c)) > Integral_Tolerance) {
                if (read < 3) continue;  // what failed to read
                Set_Symmetry_Error(" Non-integer coefficient in operator string");
                return;
            }
            rot[r][j] = static_cast<int>(std::lround(c));
        }
        if (tr) (*tr)[r] = static_cast<float>(form.t[r]);
    }
    if (read < 3) return;
    if (determinant_test.value_or(true) && math3d::Determinant_3x3_I(rot) == 0) {
        Set_Symmetry_Error(" The above operator is wrong: " + std::string(text));
    }
}

}  // namespace

void Read_Xyz_Operator(std::string_view text, int start, math3d::Mat3_I& rot, math3d::Vec3_SP* tr,
                       std::optional<bool> determinant_test)
{
    Clear_Symmetry_Error();
    rot = {};
    if (tr) *tr = {};
    Operator_Form form;
    const int read = Read_Operator_Form(text, start, form);
    Take_Operator_Form(text, form, read, rot, tr, determinant_test);
}

void Read_File_Operator(std::string_view text, math3d::Mat3_I& rot, math3d::Vec3_SP& tr)
{
    // The text is parsed once: a 192-operator file read each text twice.
    Clear_Symmetry_Error();
    rot = {};
    tr = {};
    Operator_Form form;
    bool rest = false;
    const int read = Read_Operator_Form(text, 1, form, &rest);
    Take_Operator_Form(text, form, read, rot, &tr, std::nullopt);
    if (Symmetry_Error) return;
    if (rest) return Set_Symmetry_Error(" More than three fields in operator string");
    // The old notation "-y*x-y*z" is the control file's own: no file writes it.
    if (form.star_ends) return Set_Symmetry_Error(" Invalid character... * in operator string");
    for (std::size_t r = 0; r < 3; ++r) {
        // Every setting's translations are 24ths; a decimal stands for the nearest within the
        // places files write (0.3333 for 1/3).
        const Exact_Value& e = form.exact_t[r];
        const double in_24ths = form.t[r] * 24.0;
        // Whole cells past what a count of 24ths in 32 bits holds are no translation a file means.
        if (!(std::fabs(in_24ths) <= std::numeric_limits<std::int32_t>::max()))
            return Set_Symmetry_Error(" Number too large in operator string");
        const bool on_grid = e.exact ? e.q != 0 && 24 % e.q == 0 : std::fabs(in_24ths - std::round(in_24ths)) <= 0.01;
        if (!on_grid) return Set_Symmetry_Error(" Translation in operator string off the grid of 24ths of every setting");
        tr[r] = static_cast<float>(std::round(in_24ths) / 24.0);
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
    Operator_Form form;
    bool rest = false;
    const bool read = Read_Operator_Form(text, 1, form, &rest) == 3;
    math3d::Mat3_SP m{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) m[i][j] = static_cast<float>(form.m[i][j]);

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
    if (!read) return;  // the reader's message
    if (rest) {
        Set_Symmetry_Error(" More than three fields in operator string");
        return;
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
