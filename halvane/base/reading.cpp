// The reading layer: outside text to lines, words, numbers and items, with the refusals.
#include "halvane/base/reading.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <limits>
#include <mutex>
#include <type_traits>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "halvane/base/fixed_text.h"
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

bool Not_Text(unsigned char c) { return (c < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f') || c == 0x7f; }

// Per byte of x, the high bit set where the byte is zero, exactly (no carry between bytes).
constexpr std::uint64_t Ones = 0x0101010101010101ULL, Highs = 0x8080808080808080ULL, Lows = 0x7f7f7f7f7f7f7f7fULL;
std::uint64_t Zero_Bytes(std::uint64_t x) { return ~(((x & Lows) + Lows) | x) & Highs; }

// The same where the byte is a control byte other than tab, CR, LF and form feed, or DEL.
std::uint64_t Not_Text_Bytes(std::uint64_t x)
{
    const std::uint64_t below_space = ~(((x & Lows) + 0x60 * Ones) | x) & Highs;
    const std::uint64_t allowed = Zero_Bytes(x ^ ('\t' * Ones)) | Zero_Bytes(x ^ ('\n' * Ones)) |
                                  Zero_Bytes(x ^ ('\r' * Ones)) | Zero_Bytes(x ^ ('\f' * Ones));
    return (below_space & ~allowed) | Zero_Bytes(x ^ (0x7f * Ones));
}

// The position of the first byte of no text, npos when all are text; lines: the line ends before
// it (or in all). Sixteen bytes (eight without SSE2) are looked at together with no branch a
// byte, line ends too: a large file is told from bytes at little more than the cost of reading it.
std::size_t First_Non_Text(std::string_view bytes, long long* lines = nullptr)
{
    const char* const p = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t i = 0, at = std::string_view::npos;
#if defined(__SSE2__)
    const __m128i below = _mm_set1_epi8(0x1f), del = _mm_set1_epi8(0x7f), tab = _mm_set1_epi8('\t'),
                  lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), ff = _mm_set1_epi8('\f');
    for (; i + 16 <= n && at == std::string_view::npos; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // Below 0x20, unsigned: the byte is its minimum with 0x1f.
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(x, below), x);
        const __m128i allowed = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, tab), _mm_cmpeq_epi8(x, lf)),
                                             _mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, ff)));
        const __m128i bad = _mm_or_si128(_mm_andnot_si128(allowed, control), _mm_cmpeq_epi8(x, del));
        if (const int mask = _mm_movemask_epi8(bad); mask != 0) at = i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    for (; i + 8 <= n && at == std::string_view::npos; i += 8) {
        std::uint64_t x = 0;
        std::memcpy(&x, p + i, 8);
        if (Not_Text_Bytes(x) == 0) continue;
        for (std::size_t k = i; k < i + 8; ++k)
            if (Not_Text(static_cast<unsigned char>(p[k]))) {
                at = k;
                break;
            }
    }
    for (; i < n && at == std::string_view::npos; ++i)
        if (Not_Text(static_cast<unsigned char>(p[i]))) at = i;
    if (lines) *lines = std::count(p, p + (at == std::string_view::npos ? n : at), '\n');
    return at;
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

// A test hook: with BREMTOK_RANGE_LOG=<path> set, each number taken within a range other than
// the default is added to that file (file, line, column, kind, low, high, the word as written),
// so that the damage table learns every field's range from the reader itself.
struct Range_Log {
    std::FILE* out = nullptr;
    std::mutex lock;
    struct Lines {
        const Text_File* file;
        std::string name;
        std::vector<std::string> text;
        std::vector<const char*> at;
    };
    std::vector<Lines> files;  // as last read into each Text_File
};

Range_Log* The_Range_Log()
{
    static Range_Log* const log = []() -> Range_Log* {
        const char* path = std::getenv("BREMTOK_RANGE_LOG");
        std::FILE* out = path && *path ? std::fopen(path, "a") : nullptr;
        if (!out) return nullptr;
        Range_Log* l = new Range_Log;
        l->out = out;
        return l;
    }();
    return log;
}

// Asked once: a read without the log pays one test of this.
const bool Logging_Ranges = The_Range_Log() != nullptr;

// The record a word is being read from, for a word the log finds in no file's lines.
thread_local const Record* Logged_Record = nullptr;

struct Record_Scope {
    const Record* before = nullptr;
    explicit Record_Scope(const Record& r)
    {
        if (!Logging_Ranges) return;
        before = Logged_Record;
        Logged_Record = &r;
    }
    ~Record_Scope()
    {
        if (Logging_Ranges) Logged_Record = before;
    }
    Record_Scope(const Record_Scope&) = delete;
    Record_Scope& operator=(const Record_Scope&) = delete;
};

void Note_Lines(const Text_File& file)
{
    if (!Logging_Ranges) return;
    Range_Log* log = The_Range_Log();
    const std::lock_guard<std::mutex> hold(log->lock);
    auto it = std::find_if(log->files.begin(), log->files.end(), [&](const Range_Log::Lines& l) { return l.file == &file; });
    if (it != log->files.end()) log->files.erase(it);
    Range_Log::Lines l{&file, file.name, file.lines, {}};
    for (const std::string& line : file.lines) l.at.push_back(line.data());
    log->files.push_back(std::move(l));
}

void Log_Range(std::string_view word, const char* kind, const Range& range)
{
    Range_Log* log = The_Range_Log();
    const std::lock_guard<std::mutex> hold(log->lock);
    std::string file;
    int line = 0, column = 0;
    const auto p = reinterpret_cast<std::uintptr_t>(word.data());
    for (auto f = log->files.rbegin(); f != log->files.rend() && line == 0; ++f)
        for (std::size_t k = 0; k < f->at.size(); ++k) {
            const auto a = reinterpret_cast<std::uintptr_t>(f->at[k]);
            if (p < a || p + word.size() > a + f->text[k].size()) continue;
            if (std::string_view(f->text[k]).substr(p - a, word.size()) != word) continue;
            file = f->name;
            line = static_cast<int>(k) + 1;
            column = static_cast<int>(p - a) + 1;
            break;
        }
    if (line == 0 && Logged_Record) {
        file.assign(Logged_Record->file);
        line = Logged_Record->line;
    }
    std::fprintf(log->out, "%s\t%d\t%d\t%s\t%.17g\t%.17g\t%.*s\n", file.c_str(), line, column, kind, range.low, range.high,
                 static_cast<int>(word.size()), word.data());
    std::fflush(log->out);
}

// The syntax of a number written whole: [sign] digits [. [digits]] | [sign] . digits, then an
// exponent letter (E, D, Q), an optional sign and digits. integral: no point and no exponent.
enum class Form { None, Integer, Real, Not_Finite };
Form Number_Form(std::string_view w)
{
    std::size_t i = 0;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
    if (i < w.size() && w[i] > '9') {  // letters: a NaN or an infinity, or no number
        const std::string_view rest = w.substr(i);
        if (Same_Letters(rest, "nan") || Same_Letters(rest, "inf") || Same_Letters(rest, "infinity")) return Form::Not_Finite;
        if (rest.size() > 4 && Same_Letters(rest.substr(0, 4), "nan(") && rest.back() == ')') return Form::Not_Finite;
        return Form::None;
    }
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

// Why a word is no value of a field, told by a code: the words of the refusal are made from it
// only for a value that fails.
enum class Why : unsigned char { None, Not_Number, Not_Finite, Past_Real, Too_Large, Outside, Not_Whole, Blank, Too_Large_Int };

std::string Why_Text(Why why, const Range& range)
{
    switch (why) {
    case Why::None: return {};
    case Why::Not_Number: return "is not a number";
    case Why::Not_Finite: return "is not a finite number";
    case Why::Past_Real: return "is past the range of a real";
    case Why::Too_Large: return "is too large to be a value of this field";
    case Why::Outside: return "is outside its range " + Range_Text(range);
    case Why::Not_Whole: return "is not a whole number";
    case Why::Blank: return "is blank";
    case Why::Too_Large_Int: return "is too large for an integer";
    }
    return {};
}

// The word (blanks around it already dropped) read as a double, its form checked and its range
// applied. decimals: the digits implied after the point of a number written without one (a
// fixed-column field's); digits written past 2^31 are an overflow's whatever they make.
// The most frequent word of a data file, [sign] digits [. digits] of at most 15 digits, read as
// the full reading reads it (the mantissa and a power of ten exact, one rounding) in one pass:
// false for any other word, or one that needs more (an implied decimal point, a long mantissa).
bool Plain_Decimal(std::string_view w, bool single, int decimals, double& value)
{
    const std::size_t n = w.size();
    std::size_t i = 0;
    const bool negative = n > 0 && w[0] == '-';
    if (n > 0 && (w[0] == '-' || w[0] == '+')) i = 1;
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
    if (digits == 0 || digits > 15 || (!point && decimals > 0)) return false;
    static constexpr double Pd[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    static constexpr float Pf[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    double v = 0;
    if (!single) v = static_cast<double>(m) / Pd[after];
    else if (after == 0) v = static_cast<float>(static_cast<double>(m));
    else if (m <= (std::uint64_t{1} << 24) && after <= 10) v = static_cast<float>(m) / Pf[after];
    else return false;
    value = negative ? -v : v;
    return true;
}

Why Read_Real(std::string_view w, bool single, int decimals, const Range& range, double& value)
{
    if (double v = 0; Plain_Decimal(w, single, decimals, v)) {
        if (!(v >= range.low && v <= range.high)) return Default_Range(range) ? Why::Too_Large : Why::Outside;
        if (Logging_Ranges && !Default_Range(range)) Log_Range(w, single ? "float" : "double", range);
        value = v;
        return Why::None;
    }
    const Form form = Number_Form(w);
    if (form == Form::None) return Why::Not_Number;
    if (form == Form::Not_Finite) return Why::Not_Finite;
    double v = 0;
    if (io::detail::Parse_Real(w, form == Form::Integer ? decimals : 0, 0, single, v) != 0) return Why::Not_Number;
    if (!std::isfinite(v)) return Why::Past_Real;
    if (!(v >= range.low && v <= range.high)) return Default_Range(range) ? Why::Too_Large : Why::Outside;
    if (form == Form::Integer && decimals > 0 && Default_Range(range) && std::fabs(v) * std::pow(10.0, decimals) > Default_Bound)
        return Why::Too_Large;
    if (Logging_Ranges && !Default_Range(range)) Log_Range(w, single ? "float" : "double", range);
    value = v;
    return Why::None;
}

Why Read_Int(std::string_view w, const Range& range, int& value)
{
    const Form form = Number_Form(w);
    if (form == Form::None) return Why::Not_Number;
    if (form == Form::Not_Finite) return Why::Not_Finite;
    if (form == Form::Real) return Why::Not_Whole;
    std::int64_t n = 0;
    if (io::detail::Parse_Integer(w, INT32_MIN, INT32_MAX, n) != 0) return Why::Too_Large_Int;
    const double d = static_cast<double>(n);
    if (!(d >= range.low && d <= range.high)) return Default_Range(range) ? Why::Too_Large : Why::Outside;
    if (Logging_Ranges && !Default_Range(range)) Log_Range(w, "int", range);
    value = static_cast<int>(n);
    return Why::None;
}

// The word into an item's target: integers, single and double reals (a text or a logical is no
// number: Not_Number).
Why Read_Target(std::string_view w, const io::In_Item& target, int decimals, const Range& range)
{
    using K = io::In_Item::Kind;
    switch (target.kind) {
    case K::Integer: return Read_Int(w, range, *static_cast<int*>(target.target));
    case K::Real_SP: {
        double v = 0;
        const Why why = Read_Real(w, true, decimals, range, v);
        if (why == Why::None) *static_cast<float*>(target.target) = static_cast<float>(v);
        return why;
    }
    case K::Real_DP: return Read_Real(w, false, decimals, range, *static_cast<double*>(target.target));
    default: return Why::Not_Number;
    }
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
    Note_Lines(file);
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
    Text_Ending ending;
    return Text_File_Problem(name, ending);
}

std::string Text_File_Problem(std::string_view name, Text_Ending& ending)
{
    ending = {};
    const int fd = ::open(Name_Of(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    char block[1 << 16];
    long long line = 1;
    bool any = false;
    std::string refusal;
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        const std::string_view b(block, static_cast<std::size_t>(n));
        long long ends = 0;
        const std::size_t at = First_Non_Text(b, &ends);
        line += ends;
        if (at != std::string_view::npos) {
            refusal = Not_Text_Text(name, line, static_cast<unsigned char>(b[at]));
            break;
        }
        any = true;
        const std::size_t last_end = b.rfind('\n');
        // The text after the last line end so far: the start of the file's last line.
        if (last_end == std::string_view::npos) ending.last.append(b);
        else ending.last.assign(b.substr(last_end + 1));
        if (ending.last.size() > 4096) ending.last.resize(4096);  // enough to show a line
    }
    ::close(fd);
    if (!refusal.empty() || !any) return refusal;
    ending.unended = !ending.last.empty();
    ending.lines = ending.unended ? line : line - 1;
    if (!ending.last.empty() && ending.last.back() == '\r') ending.last.pop_back();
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
    return Why_Text(Read_Real(Trim(word), false, 0, range, value), range);
}

std::string Number_Problem(std::string_view word, float& value, const Range& range)
{
    double v = 0;
    const Why why = Read_Real(Trim(word), true, 0, range, v);
    if (why == Why::None) value = static_cast<float>(v);
    return Why_Text(why, range);
}

std::string Number_Problem(std::string_view word, int& value, const Range& range)
{
    return Why_Text(Read_Int(Trim(word), range, value), range);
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

namespace {

bool Comment_Mark(char c, std::string_view marks)
{
    for (const char m : marks)
        if (c == m) return true;
    return false;
}

// The words of a record one at a time, as Split gives them, with no vector: where the next starts
// and whether a comma stands before it.
struct Word_Scan {
    std::string_view text;
    const Word_Rules& rules;
    std::size_t at = 0;
    bool after_comma = rules.commas;  // a comma first on the line stands after a null value

    // The characters below 64 that end a word (all separators and most comment marks), as bits.
    std::uint64_t ends = Ending_Bits(rules);
    bool high_marks = std::any_of(rules.comment.begin(), rules.comment.end(), [](char c) { return static_cast<unsigned char>(c) >= 64; });

    static std::uint64_t Ending_Bits(const Word_Rules& rules)
    {
        std::uint64_t bits = std::uint64_t{1} << ' ';
        if (rules.tabs) bits |= std::uint64_t{1} << '\t';
        if (rules.commas) bits |= std::uint64_t{1} << ',';
        for (const char c : rules.comment)
            if (static_cast<unsigned char>(c) < 64) bits |= std::uint64_t{1} << static_cast<unsigned char>(c);
        return bits;
    }
    bool Blank_At(std::size_t i) const { return text[i] == ' ' || (rules.tabs && text[i] == '\t'); }
    bool Ends_Word(char c) const
    {
        const auto u = static_cast<unsigned char>(c);
        return u < 64 ? ((ends >> u) & 1) != 0 : high_marks && Comment_Mark(c, rules.comment);
    }

    [[gnu::always_inline]] inline bool Next(Word& word)
    {
        const std::size_t n = text.size();
        while (at < n) {
            while (at < n && Blank_At(at)) ++at;
            if (at >= n || Comment_Mark(text[at], rules.comment)) {
                at = n;
                return false;
            }
            if (rules.commas && text[at] == ',') {
                const bool null_value = after_comma;
                after_comma = true;
                ++at;
                if (null_value) {
                    word = {text.substr(at - 1, 0), static_cast<int>(at)};
                    return true;
                }
                continue;
            }
            const std::size_t start = at;
            if (rules.quotes && (text[at] == '"' || text[at] == '\'')) {
                const std::size_t close = text.find(text[at], at + 1);
                const std::size_t end = close == std::string_view::npos ? n : close;
                word = {text.substr(at + 1, end - at - 1), static_cast<int>(start) + 1};
                at = close == std::string_view::npos ? n : close + 1;
            } else {
                while (at < n && !Ends_Word(text[at])) ++at;
                word = {text.substr(start, at - start), static_cast<int>(start) + 1};
            }
            after_comma = false;
            while (at < n && Blank_At(at)) ++at;
            if (at < n && rules.commas && text[at] == ',') {
                ++at;
                after_comma = true;
            }
            return true;
        }
        return false;
    }
};

}  // namespace

void Split(std::string_view text, const Word_Rules& rules, std::vector<Word>& out)
{
    out.clear();
    Word_Scan scan{text, rules};
    Word w;
    while (scan.Next(w)) out.push_back(w);
}

std::vector<Word> Words(std::string_view text, const Word_Rules& rules)
{
    std::vector<Word> w;
    Split(text, rules, w);
    return w;
}

bool Line_Of_Values(std::string_view line, std::size_t values, const Word_Rules& rules)
{
    thread_local std::vector<Word> words;
    Split(line, rules, words);
    if (words.size() < 2) return false;
    const std::size_t seen = std::min(words.size(), values);
    std::size_t numbers = 0;
    for (std::size_t k = 0; k < seen; ++k) {
        double v = 0;
        if (Number_Problem(words[k].text, v).empty()) ++numbers;
    }
    return numbers + 1 >= seen;
}

bool Starts_With_Numbers(std::string_view line, std::size_t count, const Word_Rules& rules)
{
    thread_local std::vector<Word> words;
    Split(line, rules, words);
    if (words.size() < count) return false;
    for (std::size_t k = 0; k < count; ++k) {
        double v = 0;
        if (!Number_Problem(words[k].text, v).empty()) return false;
    }
    return true;
}

std::string First_Word_Refusal(const Record& r, std::span<const std::string_view> names, const Word_Rules& rules)
{
    thread_local std::vector<Word> words;
    Split(r.text, rules, words);
    for (std::size_t k = 0; k < words.size(); ++k) {
        double v = 0;
        if (std::string why = Number_Problem(words[k].text, v); !why.empty())
            return Refusal(r, static_cast<int>(k) + 1, k < names.size() ? names[k] : "", words[k].text, why);
    }
    return {};
}

// ---- Records of items -------------------------------------------------------------------------

std::string Read_Items(const Record& r, std::span<const Item> items, const Word_Rules& rules, bool extra_refused,
                       std::size_t* taken)
{
    const Record_Scope logged(r);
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
        case K::Integer:
        case K::Real_SP:
        case K::Real_DP: {
            const Why code = Read_Target(Trim(w), it.target, 0, it.range);
            if (code != Why::None) why = Why_Text(code, it.range);
            break;
        }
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
            if (t.empty()) t.assign(w);
            else halvane::text::Assign(t, w);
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

namespace {

// The words of the lines next() gives, from line + 1 on, till count values are read: name(k) is
// the name of value k, read(k, word) why word is no value k ("" when it is one, now stored).
template <typename Name, typename Read>
std::string Read_Over_Lines(std::string_view file, int& line, std::size_t count, const Name& name, const Read& read,
                            const std::function<bool(std::string&)>& next, const Word_Rules& rules)
{
    thread_local std::string text;
    const int begun = line + 1;
    std::size_t k = 0;
    while (k < count) {
        if (!next(text)) {
            std::string m = Where(file, line + 1) + ": the file ends before this line and value " + std::to_string(k + 1) + " of " +
                            std::to_string(count);
            if (const std::string_view n = name(k); !n.empty()) m += " (" + std::string(n) + ")";
            return m + " of the list begun at line " + std::to_string(begun);
        }
        ++line;
        const Record here{file, line, text};
        const Record_Scope logged(here);
        Word_Scan scan{text, rules};
        Word w;
        for (; k < count && scan.Next(w); ++k)
            if (const std::string why = read(k, w.text); !why.empty())
                return Refusal(file, line, static_cast<int>(k) + 1, name(k), w.text, why);
    }
    return {};
}

}  // namespace

std::string Read_Items_Over_Lines(std::string_view file, int& line, std::span<const Item> items,
                                  const std::function<bool(std::string&)>& next, const Word_Rules& rules)
{
    return Read_Over_Lines(
        file, line, items.size(), [&](std::size_t k) { return std::string_view(items[k].name); },
        [&](std::size_t k, std::string_view word) {
            const Item& it = items[k];
            const Why why = Read_Target(Trim(word), it.target, 0, it.range);
            return why == Why::None ? std::string() : Why_Text(why, it.range);
        },
        next, rules);
}

std::string Read_Reals_Over_Lines(std::string_view file, int& line, std::span<float> values, std::string_view name,
                                  const Range& range, const std::function<bool(std::string&)>& next, const Word_Rules& rules)
{
    return Read_Over_Lines(
        file, line, values.size(), [&](std::size_t) { return name; },
        [&](std::size_t k, std::string_view word) {
            double v = 0;
            const Why why = Read_Real(rules.quotes ? Trim(word) : word, true, 0, range, v);
            if (why != Why::None) return Why_Text(why, range);
            values[k] = static_cast<float>(v);
            return std::string();
        },
        next, rules);
}

// ---- Fixed columns ----------------------------------------------------------------------------

namespace {

template <typename Real>
std::string Real_Field_Problem(std::string_view field, int decimals, Real& value, const Range& range)
{
    const std::string_view w = Trim(field);
    if (w.empty()) return "is blank";
    double v = 0;
    const Why why = Read_Real(w, std::is_same_v<Real, float>, decimals, range, v);
    if (why == Why::None) value = static_cast<Real>(v);
    return Why_Text(why, range);
}

}  // namespace

std::string Field_Problem(std::string_view field, int decimals, float& value, const Range& range)
{
    return Real_Field_Problem(field, decimals, value, range);
}

std::string Field_Problem(std::string_view field, int decimals, double& value, const Range& range)
{
    return Real_Field_Problem(field, decimals, value, range);
}

std::string Field_Problem(std::string_view field, int& value, const Range& range)
{
    if (Trim(field).empty()) return "is blank";
    return Number_Problem(field, value, range);
}

namespace {

// Whether a word ending before column end (0-based, exclusive) ends where a numeric field ends:
// right-justified values end there, and two of them may touch.
bool At_Field_End(std::span<const Column> columns, std::size_t end)
{
    std::size_t at = 0;
    for (const Column& c : columns) {
        at += static_cast<std::size_t>(c.skip + c.width);
        if (at == end) return c.target.kind != io::In_Item::Kind::Text;
        if (at > end) return false;
    }
    return false;
}

// The refusal of a word of a fixed-column record that starts in the columns of a numeric field up
// to the last'th (all when npos) and runs past them: a value written wider than its field, which
// pushes the fields after it on, so that what they read is no longer what was written. "" when
// there is none. Where the record reads (any), a word that ends where a later field ends may be
// two right-justified values that touch, and passes.
std::string Wide_Word(const Record& r, std::span<const Column> columns, std::size_t last, bool any = false)
{
    const std::string_view t = r.text;
    std::size_t at = 0;
    for (std::size_t k = 0; k < columns.size() && k <= last; ++k) {
        const Column& c = columns[k];
        at += static_cast<std::size_t>(c.skip);
        const std::size_t first = at, end = at + static_cast<std::size_t>(c.width);
        at = end;
        if (c.target.kind == io::In_Item::Kind::Text || first >= t.size()) continue;
        // The word that starts inside the field (one that starts before it belongs to the field before).
        std::size_t a = first;
        while (a < end && a < t.size() && Blank(t[a])) ++a;
        if (a >= end || a >= t.size() || (a == first && first > 0 && !Blank(t[first - 1]))) continue;
        std::size_t b = a;
        while (b < t.size() && !Blank(t[b])) ++b;
        if (b <= end || (any && At_Field_End(columns, b))) continue;
        if (!Meant_As_Number(t.substr(a, b - a))) return Refusal(r, static_cast<int>(k) + 1, c.name, t.substr(a, b - a), "is not a number");
        return Refusal(r, static_cast<int>(k) + 1, c.name, t.substr(a, b - a),
                       "is wider than its columns " + std::to_string(first + 1) + "-" + std::to_string(end) +
                           " (the values after it stand out of theirs)");
    }
    return {};
}

}  // namespace

std::string Read_Columns(const Record& r, std::span<const Column> columns, bool extra_refused)
{
    const Record_Scope logged(r);
    const std::string_view t = r.text;
    std::size_t at = 0;
    // A blank field is refused after the fields that follow it: one of them that is no number is
    // the value to name (a word written off its columns), else the blank columns are.
    std::string blank;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const Column& c = columns[k];
        const int item = static_cast<int>(k) + 1;
        at += static_cast<std::size_t>(c.skip);
        const std::size_t width = static_cast<std::size_t>(c.width);
        const std::string_view field = at < t.size() ? t.substr(at, width) : std::string_view();
        const std::size_t first = at;
        at += width;
        using K = io::In_Item::Kind;
        if (c.target.kind == K::Text) {
            std::string& s = *static_cast<std::string*>(c.target.target);
            s.assign(field);
            s.resize(width, ' ');
            continue;
        }
        const std::string_view value = Trim(field);
        if (value.empty()) {
            if (c.blank_zero) {
                if (c.target.kind == K::Logical) *static_cast<bool*>(c.target.target) = false;
                else if (c.target.kind == K::Integer) *static_cast<int*>(c.target.target) = 0;
                else if (c.target.kind == K::Real_SP) *static_cast<float*>(c.target.target) = 0.0f;
                else if (c.target.kind == K::Real_DP) *static_cast<double*>(c.target.target) = 0.0;
                continue;
            }
            if (std::string wide = Wide_Word(r, columns, k); !wide.empty()) return wide;
            if (first >= t.size() || Trim(t.substr(first)).empty()) return Missing_Item_Refusal(r, item, c.name);
            if (!blank.empty()) continue;
            blank = Where(r.file, r.line) + ", item " + std::to_string(item);
            if (!c.name.empty()) blank += " (" + std::string(c.name) + ")";
            blank += ": its columns " + std::to_string(first + 1) + "-" + std::to_string(first + width) + " are blank";
            continue;
        }
        if (c.target.kind == K::Logical) {
            // Fortran's Lw: T or F first, after a point perhaps (.TRUE.).
            const std::string_view v = value[0] == '.' ? value.substr(1) : value;
            const char letter = v.empty() ? ' ' : Upper(v[0]);
            if (letter != 'T' && letter != 'F') return Refusal(r, item, c.name, field, "is neither true (T) nor false (F)");
            *static_cast<bool*>(c.target.target) = letter == 'T';
            continue;
        }
        const Why code = Read_Target(value, c.target, c.decimals, c.range);
        if (code != Why::None) {
            const std::string why = Why_Text(code, c.range);
            if (std::string wide = Wide_Word(r, columns, k); !wide.empty()) return wide;
            // A field of two words: the one that is no number, or both (its columns do not fit).
            const std::vector<Word> words = Words(field, {.commas = false});
            if (words.size() > 1) {
                for (const Word& w : words) {
                    double v = 0;
                    if (std::string wrong = Field_Problem(w.text, c.decimals, v, c.range); !wrong.empty())
                        return Refusal(r, item, c.name, w.text, wrong);
                }
                return Refusal(r, item, c.name, field,
                               "holds two values in the columns " + std::to_string(first + 1) + "-" +
                                   std::to_string(first + width) + " of one (the columns do not fit)");
            }
            return Refusal(r, item, c.name, field, why);
        }
        // Values stand right-justified in their columns: one that ends short of its field's last
        // column was moved there (a value left out or cut short before it), or the line was cut.
        if (at > t.size()) {
            if (std::string wide = Wide_Word(r, columns, k); !wide.empty()) return wide;
            return Refusal(r, item, c.name, field,
                           "ends short of its columns " + std::to_string(first + 1) + "-" + std::to_string(first + width) +
                               ": the line ends inside them (cut, or a value before it left out)");
        }
        if (Blank(t[at - 1])) {
            if (std::string wide = Wide_Word(r, columns, k); !wide.empty()) return wide;
            return Refusal(r, item, c.name, field,
                           "stands off its columns " + std::to_string(first + 1) + "-" + std::to_string(first + width) +
                               " (a value left out or moved before it moves the ones after it)");
        }
        // A value that runs on past its field's last column, to where no field ends, is wider than
        // its field: the fields after it read what it pushed on.
        if (at < t.size() && !Blank(t[at - 1]) && !Blank(t[at]))
            if (std::string wide = Wide_Word(r, columns, k, true); !wide.empty()) return wide;
    }
    if (!blank.empty()) return blank;
    if (extra_refused && at < t.size() && !Trim(t.substr(at)).empty()) {
        if (std::string wide = Wide_Word(r, columns, std::string_view::npos); !wide.empty()) return wide;
        return Refusal(r, static_cast<int>(columns.size()) + 1, "", Trim(t.substr(at)),
                       "stands past the " + std::to_string(columns.size()) + " values the line holds");
    }
    return {};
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

// ---- A settings file: its damaged lines keep their defaults ----------------------------------

std::string Defaults_Kept_Text(std::span<const std::string> notes, std::string_view warning)
{
    std::string said;
    for (const std::string& note : notes) said += note + "\n";
    if (!said.empty()) said += "The settings of these lines keep their defaults.";
    if (!warning.empty()) said += (said.empty() ? "" : "\n") + std::string(warning);
    return said;
}

bool Read_Settings_Text(std::string_view name, Text_File& file, std::vector<std::string>& notes)
{
    if (Trim(name).empty() || !io::File_Reading_Problem(name).empty()) return false;
    if (const std::string refusal = Read_Text_File(name, file); !refusal.empty()) {
        notes.push_back(refusal + ": none of its lines is read");
        return false;
    }
    return true;
}

}  // namespace halvane::reading
