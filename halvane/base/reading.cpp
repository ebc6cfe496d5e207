// The reading layer: outside text to lines, words, numbers and items, with the refusals.
#include "halvane/base/reading.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <limits>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "halvane/base/format_numbers.h"
#include "halvane/base/units.h"

namespace halvane::reading {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool Same_Letters(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

std::string_view Trim(std::string_view s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && Blank(s[a])) ++a;
    while (b > a && Blank(s[b - 1])) --b;
    return s.substr(a, b - a);
}

std::string Name_Of(std::string_view file) { return std::string(Trim(file)); }

bool Non_Text_Byte(unsigned char c) { return (c < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f') || c == 0x7f; }

// Per byte of x, the high bit set where the byte is zero, exactly (no carry between bytes).
constexpr std::uint64_t Ones = 0x0101010101010101ULL, Highs = 0x8080808080808080ULL, Lows = 0x7f7f7f7f7f7f7f7fULL;
std::uint64_t Zero_Bytes(std::uint64_t x) { return ~(((x & Lows) + Lows) | x) & Highs; }

// The same where the byte is a control byte other than tab, CR, LF and form feed, or DEL.
std::uint64_t Non_Text_Bytes(std::uint64_t x)
{
    const std::uint64_t below_space = ~(((x & Lows) + 0x60 * Ones) | x) & Highs;
    const std::uint64_t allowed = Zero_Bytes(x ^ ('\t' * Ones)) | Zero_Bytes(x ^ ('\n' * Ones)) |
                                  Zero_Bytes(x ^ ('\r' * Ones)) | Zero_Bytes(x ^ ('\f' * Ones));
    return (below_space & ~allowed) | Zero_Bytes(x ^ (0x7f * Ones));
}

// The position of the first byte of no text, npos when all are text. Sixteen bytes (eight
// without SSE2) are looked at together, with no branch a byte: a large file is told from bytes at
// little more than the cost of reading it.
std::size_t First_Non_Text(std::string_view bytes)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i below = _mm_set1_epi8(0x1f), del = _mm_set1_epi8(0x7f), tab = _mm_set1_epi8('\t'),
                  lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), ff = _mm_set1_epi8('\f');
    for (; i + 16 <= bytes.size(); i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
        // Below 0x20, unsigned: the byte is its minimum with 0x1f.
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(x, below), x);
        const __m128i allowed = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, tab), _mm_cmpeq_epi8(x, lf)),
                                             _mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, ff)));
        const __m128i bad = _mm_or_si128(_mm_andnot_si128(allowed, control), _mm_cmpeq_epi8(x, del));
        if (_mm_movemask_epi8(bad) == 0) continue;
        for (std::size_t k = i; k < i + 16; ++k)
            if (Non_Text_Byte(static_cast<unsigned char>(bytes[k]))) return k;
    }
#endif
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t x = 0;
        std::memcpy(&x, bytes.data() + i, 8);
        if (Non_Text_Bytes(x) == 0) continue;
        for (std::size_t k = i; k < i + 8; ++k)
            if (Non_Text_Byte(static_cast<unsigned char>(bytes[k]))) return k;
    }
    for (; i < bytes.size(); ++i)
        if (Non_Text_Byte(static_cast<unsigned char>(bytes[i]))) return i;
    return std::string_view::npos;
}

std::string Not_Text_Text(std::string_view name, long long line, unsigned char byte)
{
    static constexpr char hex[] = "0123456789abcdef";
    const char b[3] = {hex[byte >> 4], hex[byte & 15], 0};
    return "The file " + Name_Of(name) + " is not a text file (line " + std::to_string(line) + " holds the byte 0x" + b +
           ", of no text)";
}

// The shortest text of a range's bound, as a user would write it.
std::string Bound_Text(double x)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

std::string Range_Text(const Range& r)
{
    if (!r.text.empty()) return std::string(r.text);
    if (r.high >= Default_Bound) return Bound_Text(r.low) + " or above";
    if (r.low <= -Default_Bound) return Bound_Text(r.high) + " or below";
    return Bound_Text(r.low) + " to " + Bound_Text(r.high);
}

bool Default_Range(const Range& r) { return r.low <= -Default_Bound && r.high >= Default_Bound; }

// The syntax of a number written whole: [sign] digits [. [digits]] | [sign] . digits, then an
// exponent letter (E, D, Q), an optional sign and digits. integral: no point and no exponent.
enum class Form { None, Integer, Real, Not_Finite };
Form Number_Form(std::string_view w)
{
    std::size_t i = 0;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
    const std::string_view rest = w.substr(i);
    if (Same_Letters(rest, "nan") || Same_Letters(rest, "inf") || Same_Letters(rest, "infinity")) return Form::Not_Finite;
    if (rest.size() > 4 && Same_Letters(rest.substr(0, 4), "nan(") && rest.back() == ')') return Form::Not_Finite;
    std::size_t digits = 0;
    bool point = false, exponent = false;
    for (; i < w.size() && w[i] >= '0' && w[i] <= '9'; ++i) ++digits;
    if (i < w.size() && w[i] == '.') {
        point = true;
        for (++i; i < w.size() && w[i] >= '0' && w[i] <= '9'; ++i) ++digits;
    }
    if (digits == 0) return Form::None;
    if (i < w.size()) {
        const char c = Upper(w[i]);
        if (c != 'E' && c != 'D' && c != 'Q') return Form::None;
        exponent = true;
        ++i;
        if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
        std::size_t e = 0;
        for (; i < w.size() && w[i] >= '0' && w[i] <= '9'; ++i) ++e;
        if (e == 0 || i != w.size()) return Form::None;
    }
    return point || exponent ? Form::Real : Form::Integer;
}

// The most frequent word of a file, [sign] digits [. [digits]] or [sign] . digits of at most 15
// digits, read in one pass as Parse_Real reads it (the mantissa and the power of ten exact, one
// rounding); false for any other word, which the full reading takes.
bool Plain_Decimal(std::string_view w, bool single, double& value)
{
    const std::size_t n = w.size();
    std::size_t i = n > 0 && (w[0] == '-' || w[0] == '+') ? 1 : 0;
    std::uint64_t m = 0;
    int digits = 0, after = 0;
    bool point = false;
    for (; i < n; ++i) {
        const unsigned d = static_cast<unsigned char>(w[i]) - static_cast<unsigned>('0');
        if (d <= 9) {
            m = m * 10 + d;
            ++digits;
            after += point ? 1 : 0;
        } else if (w[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0 || digits > 15) return false;
    static constexpr double Pd[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    static constexpr float Pf[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    double v = 0;
    if (!single) v = static_cast<double>(m) / Pd[after];
    else if (after == 0) v = static_cast<float>(static_cast<double>(m));
    else if (m <= (std::uint64_t{1} << 24) && after <= 10) v = static_cast<float>(m) / Pf[after];
    else return false;
    value = w[0] == '-' ? -v : v;
    return true;
}

// The word read as a double, its form checked; "" or why not (range not yet applied).
std::string Read_Double(std::string_view word, bool single, double& value, Form& form)
{
    const std::string_view w = Trim(word);
    if (Plain_Decimal(w, single, value)) {
        form = w.find('.') == std::string_view::npos ? Form::Integer : Form::Real;
        return {};
    }
    form = Number_Form(w);
    if (form == Form::None) return "is not a number";
    if (form == Form::Not_Finite) return "is not a finite number";
    if (io::detail::Parse_Real(w, 0, 0, single, value) != 0) return "is not a number";
    if (!std::isfinite(value)) return "is past the range of a real";
    return {};
}

std::string Range_Problem(double v, const Range& range)
{
    if (v >= range.low && v <= range.high) return {};
    if (Default_Range(range)) return "is too large to be a value of this field";
    return "is outside its range " + Range_Text(range);
}

}  // namespace

// ---- The file as text -------------------------------------------------------------------------

std::string Not_Text_Refusal(std::string_view name, std::string_view bytes)
{
    const std::size_t at = First_Non_Text(bytes);
    if (at == std::string_view::npos) return {};
    const long long line = 1 + std::count(bytes.begin(), bytes.begin() + static_cast<long>(at), '\n');
    return Not_Text_Text(name, line, static_cast<unsigned char>(bytes[at]));
}

std::string Take_Text(std::string_view name, std::string_view bytes, Text_File& file, std::size_t width)
{
    file.name.assign(name);
    file.unended = false;
    if (std::string refusal = Not_Text_Refusal(name, bytes); !refusal.empty()) {
        file.lines.clear();
        return refusal;
    }
    // The lines a record already holds take the new ones in their own storage: a reader that
    // reads file after file into one record allocates nothing for lines it has room for. Each
    // line is copied once, padded where it stands.
    const char* const p = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t count = 0, at = 0;
    while (at < n) {
        const void* const found = std::memchr(p + at, '\n', n - at);
        const std::size_t end = found ? static_cast<std::size_t>(static_cast<const char*>(found) - p) : n;
        std::size_t length = end - at;
        if (length > 0 && p[at + length - 1] == '\r') --length;
        if (count == file.lines.size()) file.lines.emplace_back().reserve(std::max(length, width));
        std::string& line = file.lines[count++];
        line.clear();
        line.append(p + at, length);
        if (length < width) line.append(width - length, ' ');
        file.unended = found == nullptr;
        at = end + 1;
    }
    file.lines.resize(count);
    return {};
}

std::string Read_Text_File(std::string_view name, Text_File& file, std::size_t width)
{
    file.name.assign(name);
    file.unended = false;
    // Opened first and asked why only when it does not read as a regular file: a reader that
    // reads file after file pays one open, not a test of the name before it. A pipe does not
    // block the open.
    const int fd = ::open(Name_Of(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        file.lines.clear();
        const std::string problem = io::File_Reading_Problem(name);
        return problem.empty() ? "The file " + Name_Of(name) + " cannot be opened" : problem;
    }
    // Read straight into one buffer kept per thread, sized by the file (one more byte asked for
    // tells its end, or that it grew meanwhile).
    thread_local std::string bytes;
    std::size_t used = 0;
    bytes.resize(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1);
    for (;;) {
        if (used == bytes.size()) bytes.resize(2 * bytes.size());
        const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const std::string reason = std::strerror(errno);
            ::close(fd);
            file.lines.clear();
            return "The file " + Name_Of(name) + " cannot be read (" + reason + ")";
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return Take_Text(name, std::string_view(bytes).substr(0, used), file, width);
}

std::string Text_File_Problem(std::string_view name)
{
    Text_Shape shape;
    return Text_File_Problem(name, shape);
}

std::string Text_File_Problem(std::string_view name, Text_Shape& shape)
{
    shape = {};
    const int fd = ::open(Name_Of(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    char block[1 << 16];
    long long line = 1;
    std::string refusal;
    bool any = false;
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        any = true;
        const std::string_view b(block, static_cast<std::size_t>(n));
        const std::size_t at = First_Non_Text(b);
        if (at != std::string_view::npos) {
            line += std::count(b.begin(), b.begin() + static_cast<long>(at), '\n');
            refusal = Not_Text_Text(name, line, static_cast<unsigned char>(b[at]));
            break;
        }
        line += std::count(b.begin(), b.end(), '\n');
        // The text after the last line end, which may run over blocks.
        const std::size_t end = b.rfind('\n');
        if (end == std::string_view::npos) shape.last.append(b);
        else shape.last.assign(b.substr(end + 1));
    }
    ::close(fd);
    if (!refusal.empty()) return refusal;
    shape.unended = any && !shape.last.empty();
    shape.lines = !any ? 0 : shape.unended ? line : line - 1;
    if (!shape.unended) shape.last.clear();
    else if (shape.last.back() == '\r') shape.last.pop_back();
    return {};
}

// ---- Where a value stands, and the refusal ----------------------------------------------------

std::string Where(std::string_view file, int line)
{
    std::string w = Name_Of(file);
    if (line > 0) w += (w.empty() ? "line " : ", line ") + std::to_string(line);
    return w;
}

std::string Refusal(std::string_view file, int line, int item, std::string_view name, std::string_view word,
                    std::string_view why)
{
    // A value of no file's line (a command line, lines held in memory) is named by its item alone.
    std::string r = Where(file, line);
    const std::string_view comma = r.empty() ? "" : ", ";
    if (item > 0) r += std::string(comma) + "item " + std::to_string(item);
    if (!name.empty()) r += (item > 0 ? std::string(" (") : std::string(comma)) + std::string(name) + (item > 0 ? ")" : "");
    r += r.empty() ? "\"" : ": \"";
    r += Trim(word);
    r += "\" ";
    r += why;
    return r;
}

std::string Naming_File(std::string_view refusal, std::string_view file)
{
    const std::string name = Name_Of(file);
    if (name.empty() || refusal.find(name) != std::string_view::npos) return std::string(refusal);
    return std::string(refusal) + " (file " + name + ")";
}

std::string Missing_Item_Refusal(const Record& r, int item, std::string_view name)
{
    // A long line is shown by its start: enough to find it, not a wall of text.
    std::string_view shown = Trim(r.text);
    const bool long_line = shown.size() > 100;
    if (long_line) shown = shown.substr(0, 100);
    const std::string where = Where(r.file, r.line);
    std::string m = where + (where.empty() ? "\"" : ": \"") + std::string(shown) + (long_line ? " ..." : "") + "\" ends before item " +
                    std::to_string(item);
    if (!name.empty()) m += " (" + std::string(name) + ")";
    return m;
}

// ---- Numbers ----------------------------------------------------------------------------------

std::string Number_Problem(std::string_view word, double& value, const Range& range)
{
    double v = 0;
    Form form{};
    if (std::string why = Read_Double(word, false, v, form); !why.empty()) return why;
    if (std::string why = Range_Problem(v, range); !why.empty()) return why;
    value = v;
    return {};
}

std::string Number_Problem(std::string_view word, float& value, const Range& range)
{
    double v = 0;
    Form form{};
    if (std::string why = Read_Double(word, true, v, form); !why.empty()) return why;
    if (std::string why = Range_Problem(v, range); !why.empty()) return why;
    value = static_cast<float>(v);
    return {};
}

std::string Number_Problem(std::string_view word, int& value, const Range& range)
{
    const std::string_view w = Trim(word);
    const Form form = Number_Form(w);
    if (form == Form::None) return "is not a number";
    if (form == Form::Not_Finite) return "is not a finite number";
    if (form == Form::Real) return "is not a whole number";
    std::int64_t n = 0;
    if (io::detail::Parse_Integer(w, INT32_MIN, INT32_MAX, n) != 0) return "is too large for an integer";
    if (std::string why = Range_Problem(static_cast<double>(n), range); !why.empty()) return why;
    value = static_cast<int>(n);
    return {};
}

std::string Number_Sigma_Problem(std::string_view word, double& value, double& sigma, const Range& range)
{
    const std::string_view w = Trim(word);
    const std::size_t open = w.find('(');
    if (open == std::string_view::npos) {
        sigma = 0;
        return Number_Problem(w, value, range);
    }
    if (w.back() != ')' || open + 2 > w.size() - 1) return "is not a number";
    const std::string_view digits = w.substr(open + 1, w.size() - open - 2);
    std::uint64_t whole = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return "is not a number";
        whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
    }
    const std::string_view number = w.substr(0, open);
    double v = 0;
    if (std::string why = Number_Problem(number, v, range); !why.empty()) return why;
    // The deviation counts in units of the number's last digit.
    int decimals = 0;
    if (const std::size_t point = number.find('.'); point != std::string_view::npos) {
        std::size_t end = point + 1;
        while (end < number.size() && number[end] >= '0' && number[end] <= '9') ++end;
        decimals = static_cast<int>(end - point - 1);
        if (end < number.size()) {  // an exponent moves the last digit
            int e = 0;
            std::string_view ex = number.substr(end + 1);
            if (!ex.empty() && ex[0] == '+') ex.remove_prefix(1);
            std::from_chars(ex.data(), ex.data() + ex.size(), e);
            decimals -= e;
        }
    }
    // Fifteen digits or fewer are their integer exactly, as the full reading makes them.
    double d = static_cast<double>(whole);
    if (digits.size() > 15 && io::detail::Parse_Real(digits, 0, 0, false, d) != 0) return "is not a number";
    value = v;
    // Powers of ten by a table where files write them: a call of pow a value cost as much as its reading.
    static constexpr double Tenths[] = {1, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10, 1e-11, 1e-12};
    sigma = decimals >= 0 && decimals <= 12 ? d * Tenths[decimals] : d * std::pow(10.0, -decimals);
    return {};
}

bool Meant_As_Number(std::string_view word)
{
    const std::string_view w = Trim(word);
    if (w.empty()) return false;
    const char c = w[0];
    if ((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-') return true;
    return Number_Form(w) == Form::Not_Finite;
}

// ---- Words of a record ------------------------------------------------------------------------

void Split(std::string_view text, const Word_Rules& rules, std::vector<Word>& out)
{
    out.clear();
    const auto separator = [&](char c) { return c == ' ' || (rules.tabs && c == '\t') || (rules.commas && c == ','); };
    const auto comment = [&](char c) { return !rules.comment.empty() && rules.comment.find(c) != std::string_view::npos; };
    const auto blank = [&](char c) { return c == ' ' || (rules.tabs && c == '\t'); };
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool after_comma = rules.commas;  // a comma first on the line stands after a null value
    while (i < n) {
        while (i < n && blank(text[i])) ++i;
        if (i >= n || comment(text[i])) return;
        if (rules.commas && text[i] == ',') {
            if (after_comma) out.push_back({text.substr(i, 0), static_cast<int>(i) + 1});
            after_comma = true;
            ++i;
            continue;
        }
        const std::size_t start = i;
        if (rules.quotes && (text[i] == '"' || text[i] == '\'')) {
            const char q = text[i];
            const std::size_t close = text.find(q, i + 1);
            const std::size_t end = close == std::string_view::npos ? n : close;
            out.push_back({text.substr(i + 1, end - i - 1), static_cast<int>(start) + 1});
            i = close == std::string_view::npos ? n : close + 1;
        } else {
            while (i < n && !separator(text[i]) && !comment(text[i])) ++i;
            out.push_back({text.substr(start, i - start), static_cast<int>(start) + 1});
        }
        after_comma = false;
        while (i < n && blank(text[i])) ++i;
        if (i < n && rules.commas && text[i] == ',') {
            ++i;
            after_comma = true;
        }
    }
}

std::vector<Word> Words(std::string_view text, const Word_Rules& rules)
{
    std::vector<Word> w;
    Split(text, rules, w);
    return w;
}

// ---- Records of items -------------------------------------------------------------------------

std::string Read_Items(const Record& r, std::span<const Item> items, const Word_Rules& rules, bool extra_refused,
                       std::size_t* taken)
{
    thread_local std::vector<Word> words;
    Split(r.text, rules, words);
    std::size_t k = 0;
    for (; k < items.size(); ++k) {
        const Item& it = items[k];
        const int number = static_cast<int>(k) + 1;
        if (k >= words.size()) {
            if (it.optional) break;
            if (taken) *taken = words.size();
            return Missing_Item_Refusal(r, number, it.name);
        }
        const std::string_view w = words[k].text;
        std::string why;
        using K = io::In_Item::Kind;
        switch (it.target.kind) {
        case K::Integer: why = Number_Problem(w, *static_cast<int*>(it.target.target), it.range); break;
        case K::Real_SP: why = Number_Problem(w, *static_cast<float*>(it.target.target), it.range); break;
        case K::Real_DP: why = Number_Problem(w, *static_cast<double*>(it.target.target), it.range); break;
        case K::Logical: {
            std::string_view t = w;
            if (!t.empty() && t[0] == '.') t.remove_prefix(1);
            const char c = t.empty() ? ' ' : Upper(t[0]);
            if (c == 'T') *static_cast<bool*>(it.target.target) = true;
            else if (c == 'F') *static_cast<bool*>(it.target.target) = false;
            else why = "is neither true (T) nor false (F)";
            break;
        }
        case K::Text: {
            std::string& t = *static_cast<std::string*>(it.target.target);
            if (t.empty()) {
                t.assign(w);
            } else {
                const std::size_t len = t.size();
                t.assign(w.substr(0, std::min(len, w.size())));
                t.resize(len, ' ');
            }
            break;
        }
        }
        if (!why.empty()) {
            if (taken) *taken = k;
            return Refusal(r, number, it.name, w, why);
        }
    }
    if (taken) *taken = std::min(k, words.size());
    if (extra_refused && words.size() > items.size())
        return Refusal(r, static_cast<int>(items.size()) + 1, "", words[items.size()].text,
                       "stands past the " + std::to_string(items.size()) + " values the line holds");
    return {};
}

std::string Read_Items(const Record& r, std::initializer_list<Item> items, const Word_Rules& rules, bool extra_refused,
                       std::size_t* taken)
{
    return Read_Items(r, std::span<const Item>(items.begin(), items.size()), rules, extra_refused, taken);
}

// ---- Keywords ---------------------------------------------------------------------------------

std::string_view First_Word(std::string_view line)
{
    std::size_t a = 0;
    while (a < line.size() && Blank(line[a])) ++a;
    std::size_t b = a;
    while (b < line.size() && !Blank(line[b])) ++b;
    return line.substr(a, b - a);
}

namespace {
void Set_Rest(std::string_view line, std::string_view word, std::string_view* rest)
{
    if (!rest) return;
    std::size_t at = static_cast<std::size_t>(word.data() - line.data()) + word.size();
    while (at < line.size() && Blank(line[at])) ++at;
    *rest = line.substr(at);
}
}  // namespace

bool Is_Keyword(std::string_view line, std::string_view keyword, std::string_view* rest)
{
    const std::string_view w = First_Word(line);
    if (!Same_Letters(w, keyword)) return false;
    Set_Rest(line, w, rest);
    return true;
}

bool Is_Keyword_Abbreviated(std::string_view line, std::string_view keyword, std::size_t shortest, std::string_view* rest)
{
    const std::string_view w = First_Word(line);
    if (w.size() < shortest || w.size() > keyword.size() || !Same_Letters(w, keyword.substr(0, w.size()))) return false;
    Set_Rest(line, w, rest);
    return true;
}

// ---- Names ------------------------------------------------------------------------------------

std::string Name_Problem(const Record& r, std::string_view what, std::string_view word, std::size_t longest)
{
    if (longest == 0 || word.size() <= longest) return {};
    const std::string where = Where(r.file, r.line);
    return where + (where.empty() ? "the " : ": the ") + std::string(what) + " \"" + std::string(word) +
           "\" is longer than the " + std::to_string(longest) + " characters it may have";
}

// ---- A last line without a line end -----------------------------------------------------------

std::string Unended_Line_Warning(std::string_view file, int line)
{
    return Where(file, line) + " has no line end: read as written (a file cut there would end on a shorter value)";
}

std::string Cut_Refusal(std::string_view file, int line, std::string_view text)
{
    return "The file " + Name_Of(file) + " ends inside its line " + std::to_string(line) + ", \"" + std::string(Trim(text)) +
           "\", which has no line end: the file was cut";
}

std::string Cut_Note(const Text_File& file)
{
    if (!file.unended || file.lines.empty() || Trim(file.lines.back()).empty()) return {};
    return Cut_Refusal(file.name, static_cast<int>(file.lines.size()), file.lines.back());
}

}  // namespace halvane::reading
