// Helpers shared by the fuzz targets: input cut into lines, a unit over bytes in memory, and
// the check that stops a run when a documented promise is broken.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "halvane/base/format.h"
#include "halvane/base/units.h"

namespace bremtok_fuzz {

inline std::string_view As_Text(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// The lines of the input, cut at '\n' (a last line without one counts too).
inline std::vector<std::string_view> Lines(std::string_view data)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < data.size()) {
        const std::size_t end = data.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(data.substr(start));
            break;
        }
        lines.push_back(data.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Line k, or an empty text past the end.
inline std::string_view Line(const std::vector<std::string_view>& lines, std::size_t k)
{
    return k < lines.size() ? lines[k] : std::string_view{};
}

// Everything after the first n lines.
inline std::string_view After_Lines(std::string_view data, std::size_t n)
{
    std::size_t start = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t end = data.find('\n', start);
        if (end == std::string_view::npos) return {};
        start = end + 1;
    }
    return data.substr(start);
}

// A small number written at the start of a text ("12 ..." gives 12), clamped to [lo, hi];
// fallback when the text starts with no digit.
inline int Leading_Number(std::string_view s, int lo, int hi, int fallback)
{
    std::size_t k = 0;
    while (k < s.size() && s[k] == ' ') ++k;
    bool negative = false;
    if (k < s.size() && (s[k] == '-' || s[k] == '+')) negative = s[k++] == '-';
    if (k >= s.size() || s[k] < '0' || s[k] > '9') return fallback;
    long long v = 0;
    for (; k < s.size() && s[k] >= '0' && s[k] <= '9'; ++k) v = std::min<long long>(v * 10 + (s[k] - '0'), 1LL << 40);
    if (negative) v = -v;
    return static_cast<int>(std::clamp<long long>(v, lo, hi));
}

// A float made of four bytes of the input from position pos (zeros past the end).
inline float Bytes_Float(std::string_view s, std::size_t pos)
{
    unsigned char b[4] = {0, 0, 0, 0};
    for (std::size_t k = 0; k < 4 && pos + k < s.size(); ++k) b[k] = static_cast<unsigned char>(s[pos + k]);
    float x;
    std::memcpy(&x, b, 4);
    return x;
}

// This process's temporary directory, removed when the process ends.
struct Process_Temp_Dir {
    std::filesystem::path path;
    Process_Temp_Dir() : path(std::filesystem::temp_directory_path() / ("bremtok_fuzz_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path);
    }
    ~Process_Temp_Dir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Makes this process's temporary directory the working one, once: for the targets whose program
// writes files of fixed names there.
inline void Work_In_Process_Temp_Dir()
{
    static const bool moved = [] {
        static const Process_Temp_Dir dir;
        std::filesystem::current_path(dir.path);
        return true;
    }();
    (void)moved;
}

// Writes the input to a file of this process's temporary directory; returns its path without
// the extension (the readers join name and extension).
inline std::string Input_File(const std::uint8_t* data, std::size_t size, const std::string& ext)
{
    static const Process_Temp_Dir dir;
    const std::string base = (dir.path / "input").string();
    std::ofstream out(base + ext, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    // A file the machine could not write (a full disk, say) is no finding of the reader's.
    if (!out) {
        std::fprintf(stderr, "fuzz harness: cannot write the input to %s%s\n", base.c_str(), ext.c_str());
        std::abort();
    }
    return base;
}

// Stops the run with a message when a documented promise of the library is broken.
inline void Check(bool ok, const char* what)
{
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// The console units on /dev/null while the object lives: prompts and messages go nowhere, and
// a wait for Enter reads the end of input.
struct Null_Console {
    Null_Console()
    {
        halvane::io::Close_Unit(halvane::io::Console_Out);
        halvane::io::Attach_Unit(halvane::io::Console_Out, std::fopen("/dev/null", "w"), true);
        halvane::io::Attach_Unit(halvane::io::Console_In, std::fopen("/dev/null", "r"), true);
    }
    ~Null_Console()
    {
        halvane::io::Close_Unit(halvane::io::Console_In);
        halvane::io::Close_Unit(halvane::io::Console_Out);
    }
    Null_Console(const Null_Console&) = delete;
    Null_Console& operator=(const Null_Console&) = delete;
};

// A unit connected to a copy of the bytes for reading; closed when the object goes.
class Memory_Unit {
public:
    Memory_Unit(int unit, std::string_view bytes) : unit_(unit), bytes_(bytes)
    {
        // fmemopen refuses an empty buffer: an empty file is a one-byte one already read.
        const bool empty = bytes_.empty();
        if (empty) bytes_.push_back('\0');
        stream_ = fmemopen(bytes_.data(), bytes_.size(), "r");
        if (!stream_) std::abort();
        if (empty) std::fgetc(stream_);
        if (halvane::io::Attach_Unit(unit_, stream_, true) != 0) std::abort();
    }
    ~Memory_Unit() { halvane::io::Close_Unit(unit_); }
    Memory_Unit(const Memory_Unit&) = delete;
    Memory_Unit& operator=(const Memory_Unit&) = delete;
    int unit() const { return unit_; }

private:
    int unit_;
    std::string bytes_;
    std::FILE* stream_ = nullptr;
};

// The bytes that write(unit) puts on a unit connected to memory.
template <class Write>
std::string Written_Bytes(int unit, Write&& write)
{
    char* buffer = nullptr;
    std::size_t length = 0;
    std::FILE* stream = open_memstream(&buffer, &length);
    if (!stream || halvane::io::Attach_Unit(unit, stream, false) != 0) std::abort();
    write(unit);
    halvane::io::Close_Unit(unit);
    std::fclose(stream);
    std::string bytes(buffer, length);
    std::free(buffer);
    return bytes;
}

// Targets of an input list, made from a line of kind letters: i integer, r REAL(4), d REAL(8),
// l logical, t<n> a text of declared length n (8 when no digits follow), a (or t0) an empty
// text that takes the whole field. At most 24 items; other characters are passed over.
struct Input_List {
    std::vector<int> ints;
    std::vector<float> reals;
    std::vector<double> doubles;
    std::array<bool, 24> logicals{};
    std::size_t n_logicals = 0;
    std::vector<std::string> texts;
    std::vector<std::size_t> text_lengths;  // declared length of each text, npos for an 'a'
    std::vector<halvane::io::In_Item> items;

    explicit Input_List(std::string_view kinds)
    {
        constexpr std::size_t most = 24;
        // Reserved up front: the items point into these vectors.
        ints.reserve(most);
        reals.reserve(most);
        doubles.reserve(most);
        texts.reserve(most);
        for (std::size_t k = 0; k < kinds.size() && items.size() < most; ++k) {
            switch (kinds[k]) {
            case 'i': items.emplace_back(ints.emplace_back(-7)); break;
            case 'r': items.emplace_back(reals.emplace_back(-7.0f)); break;
            case 'd': items.emplace_back(doubles.emplace_back(-7.0)); break;
            case 'l': items.emplace_back(logicals[n_logicals++]); break;
            case 't': {
                std::size_t n = 0;
                bool digits = false;
                while (k + 1 < kinds.size() && kinds[k + 1] >= '0' && kinds[k + 1] <= '9' && n < 1000) {
                    n = n * 10 + static_cast<std::size_t>(kinds[++k] - '0');
                    digits = true;
                }
                if (!digits) n = 8;
                // A text of length 0 is the empty text that takes the whole field.
                items.emplace_back(texts.emplace_back(n, '?'));
                text_lengths.push_back(n == 0 ? std::string::npos : n);
                break;
            }
            case 'a':
                items.emplace_back(texts.emplace_back());
                text_lengths.push_back(std::string::npos);
                break;
            default: break;
            }
        }
    }

    // Texts with a declared length keep it.
    void Check_Lengths() const
    {
        for (std::size_t k = 0; k < texts.size(); ++k)
            if (text_lengths[k] != std::string::npos) Check(texts[k].size() == text_lengths[k], "a text item changed its declared length");
    }
};

// The unit number the targets read from.
inline constexpr int Fuzz_Unit = 42;

// A fresh directory of the target's own under /tmp (prefix names it), made once per run.
inline const std::filesystem::path& Scratch_Directory(const std::string& prefix)
{
    static std::filesystem::path dir;
    if (dir.empty()) {
        std::string name = "/tmp/" + prefix + "_XXXXXX";
        if (!mkdtemp(name.data())) std::abort();
        dir = name;
    }
    return dir;
}

}  // namespace bremtok_fuzz
