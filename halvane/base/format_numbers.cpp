// Exact decimal digits of binary reals, the numeric edit descriptors built on them, and numeric field parsing.
#include "halvane/base/format_numbers.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "halvane/base/format.h"
#include "halvane/base/format_fields.h"

namespace halvane::io::detail {

namespace {

thread_local std::string g_chars;   // to_chars output
thread_local std::string g_digits;  // significant digits of the value being written

// True when ax (> 0, finite) lies exactly halfway between two multiples of 10^-k: only then
// does the rounding rule for halves matter, since to_chars rounds every other value correctly.
// ax = m 2^e with m odd; ax 10^k is an odd multiple of 1/2 exactly when e = -(k+1) and, for
// k < 0, 5^-k divides m.
bool Exact_Half(double ax, int k)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(ax);
    const int biased = static_cast<int>(bits >> 52) & 0x7ff;
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int e;
    if (biased == 0) {
        e = -1074;  // subnormal
    } else {
        m |= std::uint64_t{1} << 52;
        e = biased - 1075;
    }
    if (m == 0) return false;
    const int tz = std::countr_zero(m);
    m >>= tz;
    e += tz;
    if (e + k + 1 != 0) return false;
    for (int i = 0; i < -k; ++i) {
        if (m % 5 != 0) return false;
        m /= 5;
    }
    return true;
}

// Adds one unit in the last digit of a digit string; returns true when it carries out of the
// first digit (the string is then all zeros).
bool Increment(char* s, std::size_t n)
{
    for (std::size_t i = n; i-- > 0;) {
        if (s[i] == '9') {
            s[i] = '0';
        } else {
            ++s[i];
            return false;
        }
    }
    return true;
}

// n >= 1 significant digits of ax > 0 into g_digits; returns E with ax ~ d.ddd 10^E.
int Sci_Digits(double ax, int n, Rounding rm)
{
    auto run = [&](int prec) {
        g_chars.resize(static_cast<std::size_t>(prec) + 32);
        auto r = std::to_chars(g_chars.data(), g_chars.data() + g_chars.size(), ax,
                               std::chars_format::scientific, prec);
        const char* p = g_chars.data();
        g_digits.clear();
        g_digits.push_back(*p++);
        if (*p == '.') {
            ++p;
            while (*p != 'e') g_digits.push_back(*p++);
        }
        ++p;  // 'e'
        int ex = 0;
        std::from_chars(*p == '+' ? p + 1 : p, r.ptr, ex);
        return ex;
    };
    int E = run(n - 1);
    if (rm == Rounding::Compatible && Exact_Half(ax, n - 1 - E)) {
        E = run(n);  // exact: the last digit is the 5
        g_digits.pop_back();
        if (Increment(g_digits.data(), g_digits.size())) {
            g_digits[0] = '1';
            ++E;
        }
    }
    return E;
}

// ax >= 0 rounded to k >= 0 fraction digits, as its digits without the point in g_digits
// (at least one integer digit); returns the number of integer digits.
int Fixed_Digits(double ax, int k, Rounding rm)
{
    auto run = [&](int prec) {
        char local[400];
        char* first = local;
        std::size_t cap = sizeof local;
        if (static_cast<std::size_t>(prec) + 330 > cap) {
            g_chars.resize(static_cast<std::size_t>(prec) + 330);
            first = g_chars.data();
            cap = g_chars.size();
        }
        auto r = std::to_chars(first, first + cap, ax, std::chars_format::fixed, prec);
        const std::size_t n = static_cast<std::size_t>(r.ptr - first);
        if (prec == 0) {
            g_digits.assign(first, n);
            return static_cast<int>(n);
        }
        const std::size_t ni = n - static_cast<std::size_t>(prec) - 1;  // digits before the point
        g_digits.assign(first, ni);
        g_digits.append(first + ni + 1, static_cast<std::size_t>(prec));
        return static_cast<int>(ni);
    };
    int ni = run(k);
    if (rm == Rounding::Compatible && ax > 0 && Exact_Half(ax, k)) {
        ni = run(k + 1);
        g_digits.pop_back();
        if (Increment(g_digits.data(), g_digits.size())) {
            g_digits.insert(g_digits.begin(), '1');
            ++ni;
        }
    }
    return ni;
}

void Stars(std::string& out, int w)
{
    out.append(static_cast<std::size_t>(w > 0 ? w : 1), '*');
}

bool Sign_Char(bool neg, Sign_Mode sign, char& c)
{
    if (neg) c = '-';
    else if (sign == Sign_Mode::Plus) c = '+';
    else return false;
    return true;
}

// NaN and infinity as gfortran writes them.
bool Put_Inf_Nan(std::string& out, double x, int w, Sign_Mode sign)
{
    const bool nan = std::isnan(x);
    const bool neg = std::signbit(x);
    const bool show_sign = !nan && (neg || sign == Sign_Mode::Plus);
    int nb = w;
    if (nb == 0) nb = nan ? 3 : (show_sign ? 4 : 3);
    if (nb < 3 || (!nan && neg && nb == 3)) {
        Stars(out, nb);
        return false;
    }
    const std::size_t at = out.size();
    out.append(static_cast<std::size_t>(nb), ' ');
    char* p = out.data() + at;
    if (nan) {
        std::memcpy(p + nb - 3, "NaN", 3);
        return true;
    }
    const int mark = show_sign ? 8 : 7;
    if (nb > mark) std::memcpy(p + nb - 8, "Infinity", 8);
    else std::memcpy(p + nb - 3, "Inf", 3);
    if (show_sign) {
        const char c = neg ? '-' : '+';
        if (nb < 9 && nb > 3) p[nb - 4] = c;
        else if (nb > 8) p[nb - 9] = c;
    }
    return true;
}

void Right_Justify(std::string& out, const char* s, int len, int w)
{
    if (w > len) out.append(static_cast<std::size_t>(w - len), ' ');
    out.append(s, static_cast<std::size_t>(len));
}

thread_local std::string g_field;

// The characters of a listing field (p = d + kP in 0..19, a rounded value within 64 bits, a
// short field) composed right to left before end, at most 44 of them: the digits, the point,
// the optional zero and the sign, without the field's blanks. nullptr for every other field,
// which Put_F_Exact writes.
char* F_Before(char* end, double x, int w, int d, int scale, Sign_Mode sign, Rounding rm)
{
    const int p = d + scale;
    if (p < 0 || p > 19 || d > 40 || w > 64) return nullptr;
    std::uint64_t q = 0;
    if (!Scaled_Rounded(std::fabs(x), p, rm, q)) return nullptr;
    // The last d digits of q are the decimals (zeros once q runs out), the rest the integer part.
    char* c = end;
    int i = 0;
    for (; i + 2 <= d; i += 2, q /= 100) {
        c -= 2;
        std::memcpy(c, Digit_Pairs + 2 * (q % 100), 2);
    }
    if (i < d) {
        *--c = static_cast<char>('0' + q % 10);
        q /= 10;
    }
    *--c = '.';
    c = Digits_Before(c, q);
    const bool no_int = c == end - d - 1;
    char sc = 0;
    const bool has_sign = Sign_Char(std::signbit(x), sign, sc);
    const int base = static_cast<int>(end - c) + (has_sign ? 1 : 0);
    // The optional zero before the point: written when there is room (never in F0.d);
    // required with no decimals.
    if (no_int && (d == 0 || (w > 0 && base < w))) *--c = '0';
    if (has_sign) *--c = sc;
    return c;
}

// The field through F_Before, appended once; false, with out untouched, when F_Before refuses it.
bool Put_F_Short(std::string& out, double x, int w, int d, int scale, Sign_Mode sign, Rounding rm, bool& fits)
{
    char buf[128];
    std::memset(buf + 64, ' ', 64);  // the blanks of the field are there before the digits
    char* const end = buf + sizeof buf;
    char* c = F_Before(end, x, w, d, scale, sign, rm);
    if (!c) return false;
    const int len = static_cast<int>(end - c);
    if (w > 0 && len > w) {
        Stars(out, w);
        fits = false;
        return true;
    }
    if (w > len) c = end - w;
    out.append(c, static_cast<std::size_t>(end - c));
    fits = true;
    return true;
}

bool Put_F(std::string& out, double x, int w, int d, int scale, Sign_Mode sign, Rounding rm)
{
    if (bool fits = false; Put_F_Short(out, x, w, d, scale, sign, rm, fits)) return fits;
    return Put_F_Exact(out, x, w, d, scale, sign, rm);
}

}  // namespace

bool Put_F_Exact(std::string& out, double x, int w, int d, int scale, Sign_Mode sign, Rounding rm)
{
    if (w > 0 && d >= w) {
        // The point and d digits alone overflow: no digits need forming (d may be huge).
        Stars(out, w);
        return false;
    }
    const bool neg = std::signbit(x);
    const double ax = std::fabs(x);
    const int p = d + scale;
    char sc = 0;
    const bool has_sign = Sign_Char(neg, sign, sc);
    int ni = 0;
    if (p < 0) {
        // Rounded left of the units (a negative scale beyond the decimals): U units of 10^-p,
        // shown as U 10^-d. Taken from the significant digits so that it stays exact.
        std::string& g = g_digits;
        if (ax == 0) {
            g.assign(1, '0');
        } else {
            const int X = Sci_Digits(ax, 17, Rounding::Nearest_Even) + 1;
            const int n = X + p;
            if (n >= 1) {
                const int E = Sci_Digits(ax, n, rm);
                if (E + 1 > X) g.push_back('0');
            } else if (n == 0) {
                // Half a unit is 5 10^(X-1): compare the leading digits with 5000...
                Sci_Digits(ax, 25, Rounding::Nearest_Even);
                const int c = g.compare(0, std::string::npos, "5" + std::string(24, '0'));
                g.assign(1, (c > 0 || (c == 0 && rm == Rounding::Compatible)) ? '1' : '0');
            } else {
                g.assign(1, '0');
            }
        }
        ni = static_cast<int>(g.size()) - d;
    } else {
        ni = Fixed_Digits(ax, p, rm) + scale;
    }
    // The scale factor only moves the point: the digits stay.
    std::string& g = g_digits;
    if (ni < 0) {
        g.insert(g.begin(), static_cast<std::size_t>(-ni), '0');
        ni = 0;
    }
    int lead = 0;
    while (lead < ni && g[static_cast<std::size_t>(lead)] == '0') ++lead;
    const int int_len = ni - lead;
    const int base = (has_sign ? 1 : 0) + int_len + 1 + d;
    bool zero = false;
    if (int_len == 0) {
        // The optional zero before the point: written when there is room (never in F0.d);
        // required with no decimals.
        if (d == 0 || (w > 0 && base < w)) zero = true;
    }
    const int len = base + (zero ? 1 : 0);
    if (w > 0 && len > w) {
        Stars(out, w);
        return false;
    }
    if (w > len) out.append(static_cast<std::size_t>(w - len), ' ');
    if (has_sign) out.push_back(sc);
    if (zero) out.push_back('0');
    out.append(g, static_cast<std::size_t>(lead), static_cast<std::size_t>(int_len));
    out.push_back('.');
    out.append(g, static_cast<std::size_t>(ni), static_cast<std::size_t>(d));
    return true;
}

namespace {

// Appends the exponent part; false when it does not fit the digits asked for.
bool Exponent(std::string& f, int ex, int e, char letter, bool minimal)
{
    const int ae = ex < 0 ? -ex : ex;
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, ae);
    const int nd = static_cast<int>(r.ptr - buf);
    if (minimal) {
        f.push_back(letter);
        f.push_back(ex < 0 ? '-' : '+');
        f.append(buf, static_cast<std::size_t>(nd));
        return true;
    }
    if (e < 0) {
        if (ae <= 99) {
            f.push_back(letter);
            f.push_back(ex < 0 ? '-' : '+');
            if (nd < 2) f.push_back('0');
            f.append(buf, static_cast<std::size_t>(nd));
        } else if (ae <= 999) {
            f.push_back(ex < 0 ? '-' : '+');
            f.append(buf, static_cast<std::size_t>(nd));
        } else {
            return false;
        }
        return true;
    }
    if (nd > e) return false;
    f.push_back(letter);
    f.push_back(ex < 0 ? '-' : '+');
    f.append(static_cast<std::size_t>(e - nd), '0');
    f.append(buf, static_cast<std::size_t>(nd));
    return true;
}

// E, D, ES and EN fields.
bool Put_E(std::string& out, double x, const Real_Edit& ed, char kind)
{
    const bool neg = std::signbit(x);
    const double ax = std::fabs(x);
    const int w = ed.w, d = ed.d;
    const char letter = kind == 'D' ? 'D' : 'E';
    if (w > 0 && d >= w) {
        // Every form holds the point and d digits: overflow, without forming them.
        Stars(out, w);
        return false;
    }
    std::string& f = g_field;
    f.clear();
    char sc = 0;
    const bool has_sign = Sign_Char(neg, ed.sign, sc);
    if (has_sign) f.push_back(sc);
    bool optional_zero = false;
    int ex = 0;
    if (kind == 'S') {
        const int n = d + 1;
        if (ax == 0) g_digits.assign(static_cast<std::size_t>(n), '0');
        else ex = Sci_Digits(ax, n, ed.round);
        f.push_back(g_digits[0]);
        f.push_back('.');
        f.append(g_digits, 1, std::string::npos);
    } else if (kind == 'N') {
        int ni = 1;
        if (ax == 0) {
            g_digits.assign(static_cast<std::size_t>(d + 1), '0');
        } else {
            // The exponent of the value itself; a carry in the rounding can raise it once.
            int E = Sci_Digits(ax, 17, Rounding::Nearest_Even);
            for (int pass = 0; pass < 3; ++pass) {
                const int E3 = E >= 0 ? E / 3 * 3 : -((-E + 2) / 3 * 3);
                ni = E - E3 + 1;
                const int E2 = Sci_Digits(ax, ni + d, ed.round);
                if (E2 == E) break;
                E = E2;
            }
            ex = E - (ni - 1);
        }
        f.append(g_digits, 0, static_cast<std::size_t>(ni));
        f.push_back('.');
        f.append(g_digits, static_cast<std::size_t>(ni), std::string::npos);
    } else {
        const int k = ed.scale;
        if (k <= -d || k > d + 1) {
            Stars(out, w);
            return false;
        }
        const int n = k > 0 ? d + 1 : d + k;
        if (ax == 0) {
            g_digits.assign(static_cast<std::size_t>(n), '0');
            ex = 0;
        } else {
            ex = Sci_Digits(ax, n, ed.round) + 1 - k;
        }
        if (k > 0) {
            f.append(g_digits, 0, static_cast<std::size_t>(k));
            f.push_back('.');
            f.append(g_digits, static_cast<std::size_t>(k), std::string::npos);
        } else {
            optional_zero = true;
            f.push_back('.');
            f.append(static_cast<std::size_t>(-k), '0');
            f.append(g_digits);
        }
    }
    if (w == 0 && ed.e < 0 && ex == 0) {
        // gfortran writes E0.d, ES0.d, EN0.d of an exponent 0 without the exponent part.
    } else if (!Exponent(f, ex, ed.e, letter, w == 0 && ed.e < 0)) {
        Stars(out, w);
        return false;
    }
    int len = static_cast<int>(f.size());
    if (w == 0) {
        if (optional_zero) f.insert(f.begin() + (has_sign ? 1 : 0), '0');
        out += f;
        return true;
    }
    if (len > w) {
        Stars(out, w);
        return false;
    }
    if (optional_zero && len < w) {
        f.insert(f.begin() + (has_sign ? 1 : 0), '0');
        ++len;
    }
    Right_Justify(out, f.data(), len, w);
    return true;
}

template <class T>
T Power10(int d)
{
    T r = 1;
    for (int i = 0; i < (d >= 0 ? d : -d) && r != T(INFINITY); ++i) r *= 10;  // past the range: infinite
    return d >= 0 ? r : T(1) / r;
}

// How a G field writes |x|: -1 for the E form, otherwise the number N of digits before the
// point in the F form (so F with d - N decimals). The bounds 10^(N-1) (1 - 0.5 10^-d) are
// computed in the item's own precision, as gfortran computes them, so that values at a decade
// boundary take the same form.
template <class T>
int G_Form(T m, int d)
{
    // The bounds are formed in the item's own precision (only the 0.1 is a double), so that
    // values next to a boundary take the form gfortran gives them.
    const T r = T(0.5);
    const T exp_d = Power10<T>(d);
    const T r_sc = T(1) - r / exp_d;
    volatile T temp = static_cast<T>(0.1 * static_cast<double>(r_sc));
    if ((m > 0 && (m < temp || r >= exp_d - m)) || d == 0) return -1;
    if (m == 0) return 0;
    int N = 0;
    T p10 = 1;  // 10^N formed as Power10 forms it
    for (; N < d; ++N, p10 *= 10) {
        temp = p10 * r_sc;
        if (m < temp) break;
    }
    return N;
}

bool Put_G(std::string& out, double x, const Real_Edit& ed)
{
    if (ed.d == 0 && ed.w > 0) {
        // gfortran refuses Gw.0 for reals; the caller reports the bad format.
        Stars(out, ed.w);
        return false;
    }
    const double ax = std::fabs(x);
    const int N = ed.single ? G_Form<float>(static_cast<float>(ax), ed.d) : G_Form<double>(ax, ed.d);
    if (N < 0) {
        Real_Edit e = ed;
        e.kind = 'E';
        return Put_E(out, x, e, 'E');
    }
    const int w = ed.w;
    int npad = ed.e <= 0 ? 4 : ed.e + 2;
    if (w == 0) npad = 0;
    else if (npad >= w) npad = w - 1;
    const int fd = ax == 0 ? ed.d - 1 : ed.d - N;
    const bool ok = Put_F(out, x, w == 0 ? 0 : w - npad, fd, 0, ed.sign, ed.round);
    out.append(static_cast<std::size_t>(npad), ok ? ' ' : '*');
    return ok;
}

}  // namespace

bool Put_Real(std::string& out, double x, const Real_Edit& ed)
{
    if (!std::isfinite(x)) return Put_Inf_Nan(out, x, ed.w, ed.sign);
    switch (ed.kind) {
    case 'F': return Put_F(out, x, ed.w, ed.d, ed.scale, ed.sign, ed.round);
    case 'G': return Put_G(out, x, ed);
    default: return Put_E(out, x, ed, ed.kind);
    }
}

bool Put_Integer(std::string& out, std::int64_t v, int w, int m, Sign_Mode sign)
{
    const bool neg = v < 0;
    const std::uint64_t a = neg ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    char buf[96];
    std::memset(buf + sizeof buf - 64, ' ', 64);  // the blanks of a field up to 64 wide
    char* p = buf + sizeof buf;
    if (a != 0) p = Digits_Before(p, a);
    else if (m != 0) *--p = '0';
    int nd = static_cast<int>(buf + sizeof buf - p);
    const int zeros = m > nd ? m - nd : 0;
    char sc = 0;
    const bool has_sign = Sign_Char(neg, sign, sc);
    const int len = nd + zeros + (has_sign ? 1 : 0);
    if (w == 0) {
        if (len == 0) out.push_back(' ');
        if (has_sign) out.push_back(sc);
        out.append(static_cast<std::size_t>(zeros), '0');
        out.append(p, static_cast<std::size_t>(nd));
        return true;
    }
    if (len > w) {
        Stars(out, w);
        return false;
    }
    if (w <= 64) {
        // The listing fields: zeros and sign go in front of the digits in buf, one append.
        for (int z = 0; z < zeros; ++z) *--p = '0';
        if (has_sign) *--p = sc;
        out.append(buf + sizeof buf - w, static_cast<std::size_t>(w));
        return true;
    }
    out.append(static_cast<std::size_t>(w - len), ' ');
    if (has_sign) out.push_back(sc);
    out.append(static_cast<std::size_t>(zeros), '0');
    out.append(p, static_cast<std::size_t>(nd));
    return true;
}

bool G_Is_E_Form(double x, int d, bool single)
{
    const double ax = std::fabs(x);
    return (single ? G_Form<float>(static_cast<float>(ax), d) : G_Form<double>(ax, d)) < 0;
}

void Put_List_Real(std::string& out, double x, bool single, Rounding round)
{
    // gfortran writes list-directed reals as 1PG16.9E2 (REAL(4)) and 1PG25.17E3 (REAL(8)),
    // with the E form keeping d significant digits.
    const int w = single ? 16 : 25;
    const int d = single ? 9 : 17;
    const int e = single ? 2 : 3;
    if (!std::isfinite(x)) {
        Put_Inf_Nan(out, x, w, Sign_Mode::Processor);
        return;
    }
    Real_Edit ed;
    ed.w = w;
    ed.d = d;
    ed.e = e;
    ed.round = round;
    ed.single = single;
    ed.kind = 'G';
    const double ax = std::fabs(x);
    const int N = single ? G_Form<float>(static_cast<float>(ax), d) : G_Form<double>(ax, d);
    if (N < 0) {
        ed.kind = 'S';
        ed.d = d - 1;
        Put_E(out, x, ed, 'S');
        return;
    }
    Put_G(out, x, ed);
}

int Parse_Integer(std::string_view s, std::int64_t lo, std::int64_t hi, std::int64_t& value)
{
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    if (i == s.size()) return s.empty() ? (value = 0, 0) : Iostat_Bad_Value;
    std::uint64_t a = 0;
    const std::uint64_t limit = neg ? static_cast<std::uint64_t>(-(lo + 1)) + 1 : static_cast<std::uint64_t>(hi);
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c < '0' || c > '9') return Iostat_Bad_Value;
        const unsigned dg = static_cast<unsigned>(c - '0');
        if (a > (limit - dg) / 10) return Iostat_Bad_Value;
        a = a * 10 + dg;
    }
    value = neg ? static_cast<std::int64_t>(0 - a) : static_cast<std::int64_t>(a);
    return 0;
}

int Parse_Real(std::string_view s, int d, int scale, bool single, double& value)
{
    std::size_t i = 0;
    bool neg = false;
    if (s.empty()) {
        value = 0;
        return 0;
    }
    if (s[i] == '+' || s[i] == '-') neg = s[i++] == '-';
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    auto word_is = [&](std::string_view w) {
        if (s.size() - i < w.size()) return false;
        for (std::size_t k = 0; k < w.size(); ++k)
            if (lower(s[i + k]) != w[k]) return false;
        return true;
    };
    if (i < s.size() && (lower(s[i]) == 'i' || lower(s[i]) == 'n')) {
        const std::size_t rest = s.size() - i;
        if ((rest == 3 && word_is("inf")) || (rest == 8 && word_is("infinity"))) {
            value = neg ? -INFINITY : INFINITY;
            return 0;
        }
        if (word_is("nan") && (rest == 3 || (s.back() == ')' && s[i + 3] == '('))) {
            value = NAN;
            return 0;
        }
        return Iostat_Bad_Value;
    }
    // Mantissa digits (leading zeros dropped), their count after the point.
    char mant[800];
    std::size_t nm = 0;
    int frac = 0, dropped = 0;
    bool point = false, any = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '.') {
            if (point) return Iostat_Bad_Value;
            point = true;
        } else if (c >= '0' && c <= '9') {
            any = true;
            if (point) ++frac;
            if (nm == 0 && c == '0') continue;
            if (nm < sizeof mant) mant[nm++] = c;
            else if (!point) ++dropped;  // beyond any precision: only the magnitude counts
            else --frac;
        } else {
            break;
        }
    }
    // A sign alone, or an exponent without digits before it, reads as 0 (as gfortran reads it).
    long ex = 0;
    bool has_exp = false;
    if (i < s.size()) {
        const char c = lower(s[i]);
        if (c == 'e' || c == 'd' || c == 'q') {
            ++i;
        } else if (c != '+' && c != '-') {
            return Iostat_Bad_Value;
        }
        bool eneg = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
        if (i == s.size()) return Iostat_Bad_Value;
        for (; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return Iostat_Bad_Value;
            if (ex < 100000) ex = ex * 10 + (s[i] - '0');
        }
        if (eneg) ex = -ex;
        has_exp = true;
    }
    if (nm == 0) {
        value = neg && any ? -0.0 : 0.0;  // a sign without digits gives +0, as in gfortran
        return 0;
    }
    long dec = ex + dropped - (point ? frac : d);
    if (!has_exp) dec -= scale;
    // A mantissa and a power of ten both exact in the target precision: one rounded product or
    // quotient is the correctly rounded value.
    if (nm <= 19) {
        std::uint64_t m = 0;
        for (std::size_t k = 0; k < nm; ++k) m = m * 10 + static_cast<std::uint64_t>(mant[k] - '0');
        if (single && m <= (std::uint64_t{1} << 24) && dec >= -10 && dec <= 10) {
            static constexpr float P[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
            const float f = dec < 0 ? static_cast<float>(m) / P[-dec] : static_cast<float>(m) * P[dec];
            value = neg ? -f : f;
            return 0;
        }
        if (!single && m <= (std::uint64_t{1} << 53) && dec >= -22 && dec <= 22) {
            static constexpr double P[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
            const double v = dec < 0 ? static_cast<double>(m) / P[-dec] : static_cast<double>(m) * P[dec];
            value = neg ? -v : v;
            return 0;
        }
    }
    char buf[840];
    std::memcpy(buf, mant, nm);
    std::size_t nb = nm;
    buf[nb++] = 'e';
    auto r = std::to_chars(buf + nb, buf + sizeof buf, dec);
    nb = static_cast<std::size_t>(r.ptr - buf);
    const bool huge = static_cast<long>(nm) + dec > 0;
    if (single) {
        float f = 0;
        auto res = std::from_chars(buf, buf + nb, f);
        if (res.ec == std::errc::result_out_of_range) f = huge ? INFINITY : 0.0f;
        value = neg ? -f : f;
    } else {
        double v = 0;
        auto res = std::from_chars(buf, buf + nb, v);
        if (res.ec == std::errc::result_out_of_range) v = huge ? INFINITY : 0.0;
        value = neg ? -v : v;
    }
    return 0;
}

}  // namespace halvane::io::detail
