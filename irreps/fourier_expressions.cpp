// Texts of the Fourier coefficients. Built whole: a coefficient of ten or more is written with
// all its digits, and no text is cut at a fixed length.
#include "irreps/fourier_expressions.h"

#include <cmath>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/tolerance.h"
#include "irreps/modegen_text.h"

namespace bremtok::irreps {

namespace io = halvane::io;
using halvane::mathgen::Nint;

namespace {

std::string Remove_Blanks(std::string_view s) { return Trim_Right(halvane::strings::Remove_Blanks(s)); }

// 1-based character of a text, blank past its end.
char At(const std::string& s, std::size_t p) { return p >= 1 && p <= s.size() ? s[p - 1] : ' '; }

// Characters p .. q (1-based), empty when the range is.
std::string Range(const std::string& s, std::size_t p, std::size_t q)
{
    // Positions are unsigned, so a p of 0 has to be turned away before p - 1 is formed. A q beyond
    // the end is cut to the length of the text.
    if (p < 1 || q < p || p > s.size()) return {};
    return s.substr(p - 1, std::min(q, s.size()) - p + 1);
}

std::string Constant_Name(std::size_t m) { return std::string(Constant_Names.substr(2 * m, 2)); }

// Step 1 and 2 of one half: the three component texts from the real or imaginary parts.
std::array<std::string, 3> Component_Texts(std::span<const std::array<float, 3>> parts, std::span<const float> constants, int& sum)
{
    // The terms of function after function are appended to three growing texts. The sum adds up
    // text lengths, and the callers only ask whether it is 0, which means that this half has no
    // term at all.
    std::array<std::string, 3> e{};
    sum = 0;
    for (std::size_t f = 0; f < parts.size(); ++f) {
        // There are 36 letters, which bounds the number of functions a caller may pass. The letter
        // i is not among them, so a later search for i finds the imaginary unit.
        const char letter = Coefficient_Letters[f];
        const std::array<float, 3>& a = parts[f];
        // A vector of whole numbers gets plain factors, with a factor of 1 left unwritten:
        // (1,-2,0) with letter u adds "+u" to x and "-2u" to y, and z is untouched.
        if (halvane::mathgen::Is_Integer_Vector(a)) {
            for (int i = 0; i < 3; ++i) {
                const int n = Nint(a[static_cast<std::size_t>(i)]);
                if (n == 0) continue;
                std::string& t = e[static_cast<std::size_t>(i)];
                t = Trim_Right(t);
                if (n < 0) t += "-" + (n == -1 ? std::string() : std::to_string(-n));
                else t += "+" + (n == 1 ? std::string() : std::to_string(n));
                t += letter;
                sum += static_cast<int>(Trim_Right(t).size());
            }
        } else {
            for (int i = 0; i < 3; ++i) {
                const float v = a[static_cast<std::size_t>(i)];
                if (!(std::fabs(v) > 0.001f)) continue;
                std::string& t = e[static_cast<std::size_t>(i)];
                t = Trim_Right(t);
                t += v > 0.0f ? "+" : "-";
                if (halvane::mathgen::Is_Integer(v)) {
                    const int n = Nint(v);
                    if (!((v > 0.0f && n == 1) || (v < 0.0f && n == -1))) t += std::to_string(std::abs(n));
                } else {
                    // The sign is already written, so moduli are compared, and the first constant
                    // within 0.001 gives the factor: -0.5 with 0.5 at the head of the list becomes
                    // "-r0.u".
                    for (std::size_t m = 0; m < constants.size(); ++m)
                        if (std::fabs(std::fabs(v) - constants[m]) < 0.001f) {
                            t += Constant_Name(m) + ".";
                            break;
                        }
                }
                t += letter;
                sum += static_cast<int>(Trim_Right(t).size());
            }
        }
    }
    for (auto& t : e) {
        // The leading plus turns into a blank that later steps strip. An empty component becomes
        // "0" only if another one has a term; otherwise the texts stay empty and the caller drops
        // the half.
        if (!t.empty() && t[0] == '+') t[0] = ' ';
        if (sum >= 1 && Trim_Right(t).empty()) t = "0";
    }
    return e;
}

bool Every_Term_Holds(const std::string& e, const std::string& c)
{
    const std::string t = Trim_Right(e);
    // A text without signs is a single term. "0" passes for any constant, because zero times the
    // constant is still zero.
    if (t.find_first_of("+-") == std::string::npos) return t.find(c) != std::string::npos || t == "0";
    std::size_t start = 0;
    while (start < t.size()) {
        const std::size_t next = t.find_first_of("+-", start + 1);
        // The piece also takes in the sign that opens the next term. That does no harm to the
        // search, since constant names hold no sign, and the next round starts at that same sign.
        const std::string term = t.substr(start, next == std::string::npos ? std::string::npos : next - start + 1);
        if (term.find(c) == std::string::npos) return false;
        if (next == std::string::npos) break;
        start = next;
    }
    return true;
}

std::string Without_Constant(std::string e, const std::string& c)
{
    // One more character than the name is erased, to take the dot with it: "r0.u+r0.v" becomes
    // "u+v".
    for (std::size_t p = e.find(c); p != std::string::npos; p = e.find(c, p)) e.erase(p, c.size() + 1);
    return Remove_Blanks(e);
}

// The sign change of each single-term component of a vector text "x,y,z".
std::string Negated(std::string b)
{
    auto flip = [&b](std::size_t p) {  // 0-based position of the component's first character
        if (p >= b.size()) return;
        if (b[p] == '-') b[p] = ' ';
        else if (b[p] != '0') b.insert(p, "-");
    };
    // The components are changed from last to first, because an inserted minus shifts what follows
    // it: "u,-v,0" becomes "-u,v,0".
    if (const auto last = b.rfind(','); last != std::string::npos) flip(last + 1);
    if (const auto first = b.find(','); first != std::string::npos) flip(first + 1);
    flip(0);
    return Remove_Blanks(b);
}

float Constant_Value(const std::string& name, std::span<const float> constants)
{
    for (std::size_t m = 0; m < constants.size(); ++m)
        if (Constant_Name(m) == name) return constants[m];
    return 0.0f;
}

}  // namespace

std::string Factor_Common_Constant(std::string_view e1, std::string_view e2, std::string_view e3)
{
    const std::string t1 = Trim_Right(e1), t2 = Trim_Right(e2), t3 = Trim_Right(e3);
    const std::string plain = "(" + t1 + "," + t2 + "," + t3 + ")";
    const std::size_t dot = plain.find('.');
    if (dot == std::string::npos || dot < 2) return plain;
    // The first constant in the text is the only candidate, since a common factor must also stand
    // in the first term that has one. " r0.u", "-r0.v" and "0" give "r0.(u,-v,0)".
    const std::string c = plain.substr(dot - 2, 2);
    for (const auto* e : {&t1, &t2, &t3})
        if (!Every_Term_Holds(*e, c)) return plain;
    return c + ".(" + Without_Constant(t1, c) + "," + Without_Constant(t2, c) + "," + Without_Constant(t3, c) + ")";
}

std::string Fourier_Coefficient_Text(int j, std::span<const std::array<std::complex<float>, 3>> components, std::span<const float> constants)
{
    std::vector<std::array<float, 3>> re(components.size()), im(components.size());
    for (std::size_t f = 0; f < components.size(); ++f)
        for (std::size_t i = 0; i < 3; ++i) {
            re[f][i] = components[f][i].real();
            im[f][i] = components[f][i].imag();
        }
    int sum = 0;
    const std::array<std::string, 3> er = Component_Texts(re, constants, sum);
    std::string real_text = io::Format("(a,i2,a)", {"       Sk(", j, "): "});
    if (sum != 0) real_text += Trim_Right(Factor_Common_Constant(er[0], er[1], er[2]));
    int isum = 0;
    const std::array<std::string, 3> ei = Component_Texts(im, constants, isum);
    std::string imag_text;
    // With no real part the trimmed prefix "       Sk( 1):" has 14 characters, below 16, so the
    // plus before i is left out.
    if (isum != 0)
        imag_text = (Trim_Right(real_text).size() >= 16 ? "  + i  " : "    i  ") + Trim_Right(Factor_Common_Constant(ei[0], ei[1], ei[2]));
    std::string t = Remove_Blanks(real_text) + Remove_Blanks(imag_text);
    t = Trim_Right(t);

    // Compact form: both halves the same vector (or its negative) times a constant.
    const std::size_t p1 = t.find('.') == std::string::npos ? 0 : t.find('.') + 1;
    // These positions are 1-based, with 0 for not found. In "Sk(1):r0.(u,v,0)+ir1.(u,v,0)" they
    // are p1 = 9, p2 = 21, pi = 18 and n = 28.
    const std::size_t p2 = t.rfind('.') == std::string::npos ? 0 : t.rfind('.') + 1;
    const std::size_t pi = t.find('i') == std::string::npos ? 0 : t.find('i') + 1;
    const std::size_t n = t.size();
    if (p1 != 0 && p2 != p1 && pi != 0 && pi >= 3 && p2 + 1 <= n) {
        // Both ranges leave out the brackets: 11 to 15 and 23 to 27 in the example, each "u,v,0".
        // The test on pi above keeps pi - 3 from wrapping round.
        const std::string a = Range(t, p1 + 2, pi - 3);
        const std::string b = Range(t, p2 + 2, n - 1);
        const bool same = a == b;
        const bool opposite = !same && a == Negated(b);
        if (same || opposite) {
            std::string m = t;
            // Blanking instead of erasing keeps p1, p2 and pi valid until the end. The last
            // bracket survives and closes the new pair, so the example passes through
            // "Sk(1):r0+ir1)" to "Sk(1): (r0+i.r1).(u,v,0)".
            for (std::size_t p = p1 + 1; p <= pi - 2 && p <= m.size(); ++p) m[p - 1] = ' ';
            for (std::size_t p = p2 + 1; p <= n - 1 && p <= m.size(); ++p) m[p - 1] = ' ';
            m[p1 - 1] = ' ';
            m[p2 - 1] = ' ';
            // For opposite vectors the sign before i changes, as the vector of the real half is
            // the one kept.
            if (opposite) m[pi - 2] = '-';
            m = Remove_Blanks(m);
            if (const auto colon = m.find(':'); colon != std::string::npos) m.insert(colon + 1, " (");
            if (const auto ii = m.find('i'); ii != std::string::npos) m.insert(ii + 1, ".");
            t = m + ".(" + a + ")";
        }
    }
    // The compact form already has this blank and the dot after i, so both insertions look at the
    // next character first.
    if (const auto colon = t.find(':'); colon != std::string::npos && At(t, colon + 2) != ' ') t.insert(colon + 1, " ");
    if (const auto ii = t.find('i'); ii != std::string::npos && At(t, ii + 2) != '.') t.insert(ii + 1, ".");

    // Phase form.
    if (const auto found = t.find(").("); found != std::string::npos && found + 1 >= 8) {
        // Counting back from the closing bracket at q works because names have two characters: in
        // "(r0+i.r1).(" the second name is at q-2, the sign at q-5 and the first name at q-7.
        const std::size_t q = found + 1;
        const std::string c2 = Range(t, q - 2, q - 1), c1 = Range(t, q - 7, q - 6);
        const char s = At(t, q - 5);
        const std::string tail = Range(t, q + 2, t.size());
        float y = Constant_Value(c2, constants);
        if (s == '-') y = -y;
        const float x = Constant_Value(c1, constants);
        // The phase is in turns, between -0.5 and 0.5: r0 = 0.5 and r1 = 0.866 give about 1/6. Its
        // sign goes into the exponent's text, so the modulus is printed.
        const float phi = std::atan2(y, x) / 6.2831853f;
        t += " = " + Trim_Both(tail) + (phi < 0.0f ? " . exp{-2.pi.i." : " . exp{ 2.pi.i.") + io::Format("(f10.7)", {std::fabs(phi)}) + "}";
    }
    return Trim_Right(t);
}

}  // namespace bremtok::irreps
