// Fractions, vectors and setting transformations written as text and parsed back.
#include "halvane/base/fractions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"

namespace halvane::strings {

namespace {

using text::Len_Trim;
using text::Trimmed;

// Prefix of the parse errors; the callers append the piece they could not accept, such as a
// numerator, a denominator or the whole expression.
constexpr std::string_view Illegal_Symbol = " The provided symbol is illegal: ";

std::string Packed(std::string_view s) { return std::string(Trimmed(Remove_Blanks(s))); }

// Field widths of one member of the fraction family.
struct Fraction_Style {
    // Numerators run from 1 and denominators from 2 up to this value. Term_Digits prints them in
    // at most two columns, so it must stay below 100.
    int max_term;          // largest numerator and denominator tried
    const char* int_pos;   // integer after a "+"
    const char* int_other;
    const char* real_pos;  // real after a "+"
    const char* real_other;
};

// Each "+" format is one column narrower than its partner, because the sign is put in front by
// hand: "+" with i3 fills the same 4 columns as i4. Integers from -999 to 999 fit here, and from
// -99 to 99 in Denom9. The last width equals the one passed to Vector_Text (10 here, 8 for
// Denom9), so change them together.
constexpr Fraction_Style Denom24{24, "(i3)", "(i4)", "(f9.4)", "(f10.4)"};
constexpr Fraction_Style Denom9{9, "(i2)", "(i3)", "(f7.3)", "(f8.3)"};

std::string Term_Digits(int k) { return io::Format(k < 10 ? "(i1)" : "(i2)", {k}); }

// Tries an integer, then a small fraction, then a plain real, and returns the first form that
// fits, without blanks. Positive values carry a leading "+", which Vector_Text later removes; zero
// takes the int_other branch and has no sign.
std::string Fraction_Text(float x, const Fraction_Style& style)
{
    std::string t;
    // A value that is not finite has no integer or fraction form: the real field shows it.
    if (std::isfinite(x) && mathgen::Is_Integer(x)) {
        const int k = mathgen::Nint(x);
        t = x > 0.0f ? "+" + io::Format(style.int_pos, {k}) : io::Format(style.int_other, {k});
        return Packed(t);
    }
    if (std::isfinite(x)) {
        const float ax = std::fabs(x);
        // The numerator is the outer loop, so the match with the smallest numerator wins and
        // fractions come out reduced: 0.5 stops at 1/2 before 2/4 is tried, and 0.75 finds nothing
        // for 1 and 2, then stops at 3/4.
        for (int n = 1; n <= style.max_term; ++n) {
            for (int d = 2; d <= style.max_term; ++d) {
                if (mathgen::Is_Zero_R(static_cast<float>(n) / static_cast<float>(d) - ax)) {
                    t = std::string(x > 0.0f ? "+" : "-") + Term_Digits(n) + "/" + Term_Digits(d);
                    return Packed(t);
                }
            }
        }
    }
    t = x > 0.0f ? "+" + io::Format(style.real_pos, {x}) : io::Format(style.real_other, {x});
    return Packed(t);
}

// "(c1,c2,c3)" packed, each component without its leading plus sign.
std::string Vector_Text(float a, float b, float c, const Fraction_Style& style, std::size_t width)
{
    std::string frame = "(";
    const float v[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        std::string t = text::Pad(Fraction_Text(v[i], style), width);
        if (const std::size_t plus = t.find('+'); plus != std::string::npos) t.erase(plus, 1);
        frame += text::Pad(t, width);
        frame += i < 2 ? "," : ")";
    }
    // The padding inside the frame disappears here: (0.5, -1, 0) becomes "(1/2,-1,0)".
    // Get_Setting_Text relies on this shape, with one parenthesis at each end and two commas
    // between.
    return Packed(frame);
}

// Records an error naming the routine and returns false; the callers then hand back an empty text
// without touching the elements.
bool Check_Vector(std::span<const float> v, std::string_view routine)
{
    if (v.size() >= 3) return true;
    Set_String_Error(std::string(routine) + ": the vector holds fewer than 3 elements");
    return false;
}

bool Check_Symbols(std::string_view symbols, std::string_view routine)
{
    if (symbols.size() >= 3) return true;
    Set_String_Error(std::string(routine) + ": fewer than 3 symbols given");
    return false;
}

// A list-directed read of the first number of a text; false when there is none.
bool Read_Number(std::string_view s, float& x)
{
    // NaN marks "nothing was read": a read can succeed and still leave v as it was, so the status
    // alone does not prove a number arrived. x is written only on success.
    float v = std::numeric_limits<float>::quiet_NaN();
    if (io::Read_List_Internal(s, {v}) != 0) return false;
    // A null value (a lone comma) leaves the item unread.
    if (std::isnan(v)) return false;
    x = v;
    return true;
}

// 1-based positions of the signs of an expression, double-quoted stretches skipped, in order.
std::vector<int> Sign_Positions(std::string_view e)
{
    // A text of n characters holds at most n signs, so both lists have room for every hit; the
    // minimum of 1 keeps them non-empty for a blank expression.
    const std::size_t n = std::max<std::size_t>(Len_Trim(e), 1);
    std::vector<int> plus(n), minus(n);
    int np = 0;
    int nm = 0;
    Find_Char_Positions(e, '+', plus, np);
    Find_Char_Positions(e, '-', minus, nm);
    // The two searches give separate lists, and the caller cuts terms between neighbouring signs,
    // so they must be merged in text order: "a-b+c" gives 4 for plus and 2 for minus, returned as
    // 2, 4.
    std::vector<int> all(plus.begin(), plus.begin() + np);
    all.insert(all.end(), minus.begin(), minus.begin() + nm);
    std::sort(all.begin(), all.end());
    return all;
}

// The components of an origin text between its two commas (quoted stretches skipped);
// empty when it does not hold exactly two.
std::vector<std::string> Origin_Components(std::string_view o)
{
    const std::size_t n = std::max<std::size_t>(Len_Trim(o), 1);
    std::vector<int> commas(n);
    int nc = 0;
    Find_Char_Positions(o, ',', commas, nc);
    if (nc != 2) return {};
    const auto c1 = static_cast<std::size_t>(commas[0]);
    const auto c2 = static_cast<std::size_t>(commas[1]);
    // The positions are 1-based, so c1 is also the 0-based index just after the first comma. For
    // "0,1/2,0" the commas are at 2 and 6, and the pieces are "0", "1/2" and "0".
    return {std::string(o.substr(0, c1 - 1)), std::string(o.substr(c1, c2 - c1 - 1)), std::string(o.substr(c2))};
}

}  // namespace

void Get_Fraction_Text(float x, std::string& text) { text::Assign(text, Fraction_Text(x, Denom24)); }

void Get_Fraction_Text_Denom9(float x, std::string& text) { text::Assign(text, Fraction_Text(x, Denom9)); }

void Get_Vector_Text_Denom24(std::span<const float> v, std::string& text)
{
    if (!Check_Vector(v, "Get_Vector_Text_Denom24")) return text::Assign(text, "");
    text::Assign(text, Vector_Text(v[0], v[1], v[2], Denom24, 10));
}

void Get_Vector_Text_Denom9(std::span<const float> v, std::string& text)
{
    if (!Check_Vector(v, "Get_Vector_Text_Denom9")) return text::Assign(text, "");
    text::Assign(text, Vector_Text(v[0], v[1], v[2], Denom9, 8));
}

// Writes each matrix row as a linear expression in the three symbols and joins the rows with
// commas; the row (1, -0.5, 0) with "abc" gives "a-b/2". The length of text on entry limits each
// row, so the caller must size it before the call.
void Get_Setting_Text(mathgen::Matrix_View<float> m, std::string& text, std::string_view symbols)
{
    if (m.rows < 3 || m.cols < 3) {
        Set_String_Error("Get_Setting_Text: the matrix is smaller than 3 x 3");
        return text::Assign(text, "");
    }
    if (!Check_Symbols(symbols, "Get_Setting_Text")) return text::Assign(text, "");

    std::string all;
    for (std::size_t i = 0; i < 3; ++i) {
        std::string v = Vector_Text(m(i, 0), m(i, 1), m(i, 2), Denom24, 10);
        v = v.substr(1, v.size() - 2);  // the parentheses go
        std::array<std::string, 3> coef;
        for (std::size_t j = 0, start = 0; j < 3; ++j) {
            const std::size_t comma = j < 2 ? v.find(',', start) : std::string::npos;
            coef[j] = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            // After the last component comma is npos and this wraps to 0, but the loop ends before
            // start is used again.
            start = comma + 1;
        }
        std::string row;
        for (std::size_t j = 0; j < 3; ++j) {
            const std::string& c = coef[j];
            // Zero coefficients write nothing, so an all-zero row leaves its place between the
            // commas empty.
            if (c == "0") continue;
            const std::string sym(1, symbols[j]);
            std::string term;
            // The symbol goes between numerator and denominator, and a numerator of 1 is left out:
            // "2/3" gives "2a/3" and "-1/2" gives "-a/2". Get_Linear_Coefficients reads these same
            // forms back.
            if (const std::size_t slash = c.find('/'); slash != std::string::npos) {
                const std::string num = c.substr(0, slash);
                const std::string rest = c.substr(slash);
                if (num == "1") term = sym + rest;
                else if (num == "-1") term = "-" + sym + rest;
                else term = num + sym + rest;
            } else if (c == "1") {
                term = sym;
            } else if (c == "-1") {
                term = "-" + sym;
            } else {
                term = c + sym;
            }
            // A negative term brings its own sign, so a "+" is needed only between a term and a
            // following positive one.
            if (!row.empty() && term[0] != '-') row += "+";
            row += term;
        }
        // The caller's text also bounds each row while it is built.
        row = Packed(row.substr(0, text.size()));
        all += row;
        if (i < 2) all += ",";
    }
    text::Assign(text, Packed(all));
}

// Turns what is left of a term once its symbol is removed into a number. Nothing or a lone "+"
// means 1 and a lone "-" means -1, as in "a" and "-a". On failure value becomes 0 and the string
// error is set; an earlier error is not cleared here, so callers can read several coefficients and
// test once.
void Read_Coefficient(std::string_view text, float& value)
{
    if (text::Is_Blank(text)) {
        value = 1.0f;
        return;
    }
    if (Len_Trim(text) == 1 && text[0] == '+') {
        value = 1.0f;
        return;
    }
    if (Len_Trim(text) == 1 && text[0] == '-') {
        value = -1.0f;
        return;
    }
    if (const std::size_t slash = text.find('/'); slash != std::string_view::npos) {
        const std::string_view num_text = text.substr(0, slash);
        const std::string_view den_text = text.substr(slash + 1);
        float num = 0.0f;
        float den = 0.0f;
        if (!Read_Number(num_text, num)) {
            value = 0.0f;
            return Set_String_Error(std::string(Illegal_Symbol) + std::string(num_text));
        }
        if (!Read_Number(den_text, den)) {
            value = 0.0f;
            return Set_String_Error(std::string(Illegal_Symbol) + std::string(den_text));
        }
        // Tested before dividing, so a zero denominator is reported as an illegal symbol and does
        // not store an infinity or NaN.
        if (den == 0.0f) {
            value = 0.0f;
            return Set_String_Error(std::string(Illegal_Symbol) + std::string(Trimmed(text)));
        }
        value = num / den;
        return;
    }
    float x = 0.0f;
    if (!Read_Number(text, x)) {
        value = 0.0f;
        return Set_String_Error(std::string(Illegal_Symbol) + std::string(Trimmed(text)));
    }
    value = x;
}

// Cuts the expression into signed terms and stores the factor of symbols[k] in coefficients[k].
// "a-b/2" with "abc" splits into "a" and "-b/2" and gives 1, -0.5, 0. Symbols that do not occur
// keep 0, and constant terms are skipped. Matching is case-sensitive, and an earlier string error
// is not cleared.
void Get_Linear_Coefficients(std::string_view expression, std::span<float> coefficients,
                             std::string_view symbols)
{
    if (coefficients.size() < 3) {
        return Set_String_Error("Get_Linear_Coefficients: fewer than 3 coefficients can be stored");
    }
    if (!Check_Symbols(symbols, "Get_Linear_Coefficients")) return;
    const std::string_view e = expression.substr(0, Len_Trim(expression));
    for (std::size_t k = 0; k < 3; ++k) coefficients[k] = 0.0f;

    const std::vector<int> signs = Sign_Positions(e);
    // The coefficients are already zero at this point, so an expression refused for its sign count
    // leaves no old values behind.
    if (signs.size() > 3) return Set_String_Error(std::string(Illegal_Symbol) + std::string(e));

    // Terms begin at every sign but one in the first position; a "+" is dropped.
    std::vector<std::size_t> starts = {0};
    for (int s : signs)
        if (s > 1) starts.push_back(static_cast<std::size_t>(s - 1));
    std::array<bool, 3> claimed{};
    for (std::size_t t = 0; t < starts.size(); ++t) {
        const std::size_t end = t + 1 < starts.size() ? starts[t + 1] : e.size();
        std::string term(e.substr(starts[t], end - starts[t]));
        if (!term.empty() && term[0] == '+') term.erase(0, 1);
        term = Packed(term);

        std::size_t k = 0;
        std::size_t pos = std::string::npos;
        for (; k < 3; ++k)
            if ((pos = term.find(symbols[k])) != std::string::npos) break;
        if (k == 3) continue;  // a constant term
        // A symbol may appear in one term only: "a+a" is refused, not summed. Coefficients of the
        // terms before the repeat stay stored.
        if (claimed[k]) return Set_String_Error(std::string(Illegal_Symbol) + std::string(e));
        claimed[k] = true;

        const bool slash_next = pos + 1 < term.size() && term[pos + 1] == '/';
        // The symbol is replaced by 1 where it stands as the whole numerator: "a/2" becomes "1/2"
        // and "-a/2" becomes "-1/2", which would otherwise have no numerator to read. Elsewhere it
        // becomes a blank, so "2a/3" packs to "2/3" and not "21/3", and "-a" packs to "-", read as
        // -1.
        const bool one = term.size() == 1 || (pos == 0 && slash_next) ||
                         (pos > 0 && term[pos - 1] == '-' && slash_next);
        term[pos] = one ? '1' : ' ';
        Read_Coefficient(Packed(term), coefficients[k]);
    }
}

// Row i of m comes from the i-th expression: "a-b,a+b,c" gives (1,-1,0), (1,1,0), (0,0,1). m is
// replaced by a new 3 x 3 matrix, but stays untouched when fewer than 3 symbols are given.
void Get_Matrix_From_Triple(std::string_view text, mathgen::Matrix<float>& m, std::string_view symbols)
{
    Clear_String_Error();
    if (!Check_Symbols(symbols, "Get_Matrix_From_Triple")) return;
    std::array<std::string, 3> expr;
    const std::size_t first = text.find(',');
    const std::size_t last = text.rfind(',');
    // The split uses the first and last commas. Without a comma the whole text is the third
    // expression, and with one comma the second stays empty; an empty expression gives a zero row.
    if (first == std::string_view::npos) {
        expr[2] = text;
    } else {
        expr[0] = text.substr(0, first);
        if (last != first) expr[1] = text.substr(first + 1, last - first - 1);
        expr[2] = text.substr(last + 1);
    }
    m = mathgen::Matrix<float>(3, 3, 0.0f);
    for (std::size_t i = 0; i < 3; ++i) {
        std::array<float, 3> row{};
        Get_Linear_Coefficients(Packed(expr[i]), row, symbols);
        for (std::size_t j = 0; j < 3; ++j) m(i, j) = row[j];
    }
}

// Splits a text such as "(a-b,a+b,c;0,1/2,0)" at the separator into a matrix and an origin. code
// holds three symbols and then the separator, with "abc;" as the default. The early refusals, up
// to a missing separator, leave m and origin unchanged.
void Get_Setting_Transformation(std::string_view text, mathgen::Matrix<float>& m, std::span<float> origin,
                                std::optional<std::string_view> code)
{
    Clear_String_Error();
    if (origin.size() < 3) {
        return Set_String_Error("Get_Setting_Transformation: the origin holds fewer than 3 elements");
    }
    if (code && code->size() < 4) {
        return Set_String_Error("Get_Setting_Transformation: the code needs three symbols and a separator");
    }
    // The copy is lower-cased, so the symbols are matched in lower case too.
    const std::string symbols = L_Case(code ? code->substr(0, 3) : std::string_view("abc"));
    // The separator is searched for in the lower-cased copy, so a letter used as separator must be
    // lowered too.
    const char separator = text::To_Lower(code ? (*code)[3] : ';');

    std::string copy(text);
    if (const std::size_t p = copy.find('('); p != std::string::npos) copy[p] = ' ';
    if (const std::size_t p = copy.find(')'); p != std::string::npos) copy[p] = ' ';
    copy = text::Adjust_Left(L_Case(copy));

    const std::size_t sep = copy.find(separator);
    if (sep == std::string::npos) {
        return Set_String_Error(" No appropriate separator (" + std::string(1, separator) +
                                ") is present in the input string:" + std::string(Trimmed(text)));
    }
    std::string matrix_text = copy.substr(0, sep);
    std::string origin_text = copy.substr(sep + 1);
    // The halves may come in either order: "0,0,0;a,b,c" is swapped. Only the first symbol
    // decides, so the matrix half has to contain it.
    if (matrix_text.find(symbols[0]) == std::string::npos) std::swap(matrix_text, origin_text);

    Clear_String_Error();
    Get_Matrix_From_Triple(matrix_text, m, symbols);
    if (String_Error) {
        Set_String_Error(" Bad matrix setting...: " + std::string(String_Error_Message.trimmed()));
    }

    const std::string origin_shown(Trimmed(origin_text));
    const std::vector<std::string> components = Origin_Components(origin_text);
    bool empty_component = false;
    for (const std::string& p : components) empty_component = empty_component || text::Is_Blank(p);
    // An empty component would read as 1: it is refused like a missing one.
    if (components.size() != 3 || empty_component) return Set_String_Error(" Bad origin setting...: " + origin_shown);
    // Reached only with three non-blank components, so a refused origin text leaves origin as it
    // was, although m has already been written.
    for (std::size_t i = 0; i < 3; ++i) Read_Coefficient(components[i], origin[i]);

    if (String_Error) {
        Set_String_Error(" Bad origing setting...: " + std::string(String_Error_Message.trimmed()) + " :: " +
                         origin_shown);
    }
}

}  // namespace halvane::strings
