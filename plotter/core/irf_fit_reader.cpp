// The peak fitting's resolution-file reader: one pass over the file's lines, each keyword line
// read free-format from its key's length on.
#include "plotter/core/irf_fit_reader.h"

#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/resolution_geometry.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/words.h"

namespace bremtok::plotter {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

constexpr std::size_t Line_Length = 150;

std::string Cut(std::string_view s, std::size_t n) { return std::string(s.substr(0, std::min(n, s.size()))); }

std::string_view From_Column(std::string_view line, std::size_t column)
{
    return column - 1 < line.size() ? line.substr(column - 1) : std::string_view();
}

std::string Upper4(std::string_view w)
{
    std::string u = Cut(w, 4);
    u.resize(4, ' ');
    for (char& c : u) c = text::To_Upper(c);
    return u;
}

// Reals read one by one into place (those read before a failure keep their values); true when
// all were read.
template <std::size_t N>
bool Read_Reals(std::string_view rest, std::array<float, N>& out, std::size_t count = N)
{
    std::vector<io::In_Item> items;
    for (std::size_t k = 0; k < count; ++k) items.emplace_back(out[k]);
    return io::Read_List_Internal(rest, items) == 0;
}

bool Read_Real(std::string_view rest, float& out)
{
    return io::Read_List_Internal(rest, {out}) == 0;
}

// The job word: a second word on the line takes the first's place.
std::string Job_Word(std::string_view rest, bool& read)
{
    std::string first(16, ' '), second(16, ' ');
    read = io::Read_List_Internal(rest, {first}) == 0;
    if (read && io::Read_List_Internal(rest, {first, second}) == 0) first = second;
    return Upper4(first);
}

void Read_Line(const std::string& line, Irf_Fit_Parameters& p)
{
    std::string key = Cut(line, 5);
    if (const std::size_t blank = key.find(' '); blank != std::string::npos) key.resize(blank);
    for (char& c : key) c = text::To_Upper(c);
    if (key == "JOBT") {
        bool read = false;
        const std::string w = Job_Word(From_Column(line, 5), read);
        if (!read) return;
        int job = 0;
        if (w.compare(0, 3, "XR ") == 0) job = 1;
        if (w.compare(0, 3, "XRC") == 0) job = 2;
        if (w == "NEUT") job = 3;
        if (w == "NEUC") job = 4;
        if (w == "TOF ") job = 5;
        if (w == "TOFC") job = 6;
        if (job != 0) p.job = job;
        if (p.job != 0) p.job_flag = 1;
    } else if (key == "PROF") {
        std::array<float, 3> v = p.prof;
        int n = p.profile;
        const bool ok = io::Read_List_Internal(From_Column(line, 5), {n, v[0], v[1], v[2]}) == 0;
        p.profile = n;
        p.prof = v;
        if (ok) p.prof_flag = 1;
    } else if (key == "THRG" || key == "TOFRG") {
        if (Read_Reals(From_Column(line, key.size() + 1), p.range)) (key == "THRG" ? p.thrg_flag : p.tofrg_flag) = 1;
    } else if (key == "WAVE") {
        if (Read_Reals(From_Column(line, 5), p.wave)) p.wave_flag = 1;
    } else if (key == "GEOM") {
        std::string w(16, ' ');
        if (io::Read_List_Internal(From_Column(line, 5), {w}) != 0) return;
        const int g = halvane::resolution::Geometry_Of(Upper4(w));
        if (g != 0) p.geometry = g;
        if (g != 0 && halvane::resolution::Geometry_Words[static_cast<std::size_t>(g - 1)].value)
            Read_Real(halvane::resolution::After_Geometry_Word(line, g), p.geometry_value);
        p.geom_flag = 1;
    } else if (key == "CTHM") {
        if (Read_Real(From_Column(line, 5), p.cthm)) p.cthm_flag = 1;
    } else if (key == "RKK") {
        if (Read_Real(From_Column(line, 4), p.rkk)) p.rkk_flag = 1;
    } else if (key == "TWOTH") {
        if (Read_Real(From_Column(line, 6), p.twoth)) p.twoth_flag = 1;
    } else if (key == "ASYM") {
        if (Read_Reals(From_Column(line, 5), p.asym)) p.asym_flag = 1;
    } else if (key == "D2TOF") {
        // A second value only where the kind has one and the line holds it.
        if (!Read_Real(From_Column(line, 6), p.d2tof[0])) return;
        p.d2tof_flag = 1;
        std::array<float, 2> both = p.d2tof;
        if (p.ireso == 6 && Read_Reals(From_Column(line, 6), both)) p.d2tof[1] = both[1];
    } else if (key == "SIGMA") {
        if (Read_Reals(From_Column(line, 6), p.sigma)) p.sigma_flag = 1;
    } else if (key == "GAMMA") {
        if (Read_Reals(From_Column(line, 6), p.gamma)) p.gamma_flag = 1;
    } else if (key == "D2TOT") {
        if (Read_Reals(From_Column(line, 6), p.d2tot)) p.d2tot_flag = 1;
    } else if (key == "ALFBE") {
        if (Read_Reals(From_Column(line, 6), p.alfbe)) p.alfbe_flag = 1;
    } else if (key == "ALFBT") {
        if (Read_Reals(From_Column(line, 6), p.alfbt)) p.alfbt_flag = 1;
    } else {
        const Irf_Line_Numbers numbers = Numbers_Of_Irf_Line(line);
        const int n = numbers.count;
        const auto& v = numbers.values;
        if (n == 1) p.single_value = numbers.integers[0];
        // Rows past the record's room are dropped.
        if (n == 3 && p.three_rows < Irf_Fit_Three_Rows) p.three[static_cast<std::size_t>(p.three_rows++)] = {v[0], v[1], v[2]};
        if (n == 6 && p.six_rows < Irf_Fit_Six_Rows) {
            for (std::size_t k = 0; k < 6; ++k) p.six[k][static_cast<std::size_t>(p.six_rows)] = v[k];
            ++p.six_rows;
            p.six_flag = 1;
        }
    }
}

}  // namespace

Irf_Line_Numbers Numbers_Of_Irf_Line(std::string_view line)
{
    Irf_Line_Numbers n;
    halvane::strings::GETNUM(line, n.values, n.integers, n.count);
    if (halvane::strings::String_Error) n.count = 0;
    return n;
}

int Irf_Kind_Of_Title(std::string_view first_line)
{
    const std::string line = Cut(first_line, Line_Length);
    const std::size_t at = line.find("ireso");
    if (at == std::string::npos) return 0;
    std::string rest = line.substr(at);
    halvane::strings::Cut_String(rest);
    std::array<float, 4> v{};
    std::array<int, 4> iv{};
    int n = 0;
    halvane::strings::GETNUM(rest, v, iv, n);
    return !halvane::strings::String_Error && n == 1 ? iv[0] : 0;
}

int Read_IRF_Fit_Parameters(std::string_view name, Irf_Fit_Parameters& p, std::string& message)
{
    p = Irf_Fit_Parameters{};
    message.clear();
    const std::string file = name.find('.') != std::string_view::npos ? std::string(text::Trimmed(name))
                                                                       : std::string(text::Trimmed(name)) + ".irf";
    int unit = 0;
    halvane::strings::Get_Free_Unit(unit);
    if (unit <= 0 || io::Open_Unit(unit, file, {io::Open_Status::Old, io::Open_Action::Read}) != 0) {
        message = "Error when openning the IRF File: " + file;
        return 1;
    }
    std::string record;
    if (io::Read_Record(unit, record) != 0) {
        io::Close_Unit(unit);
        message = "Error reading IRF File: " + file;
        return 1;
    }
    p.title = std::string(text::Trimmed(Cut(text::Adjust_Left(record), Line_Length)));
    p.ireso = Irf_Kind_Of_Title(p.title);
    while (io::Read_Record(unit, record) == 0) {
        const std::string line = Cut(text::Adjust_Left(record), Line_Length);
        if (text::Is_Blank(line) || line[0] == '!' || line[0] == '#') continue;
        Read_Line(line, p);
    }
    io::Close_Unit(unit);
    return 0;
}

}  // namespace bremtok::plotter
