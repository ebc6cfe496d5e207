// Observed G(r) readers of the pair-distribution program.
#include "pairdist/observed_pdf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "halvane/base/arrays.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/keywords.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "pairdist/checked_data_file.h"
#include "pairdist/program_stops.h"

namespace bremtok::pairdist {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

constexpr float Huge = std::numeric_limits<float>::max();

std::string File_Name(const PDF_Pattern& pattern) { return std::string(text::Trimmed(pattern.Data_File.str())); }

void Console(const std::string& line) { io::Write_Record(io::Console_Out, line); }

// Every line of the file, cut to the readers' line length; a file that cannot be opened stops.
std::vector<std::string> File_Lines(const std::string& name)
{
    const int u = Open_Data_File(name);
    std::vector<std::string> lines;
    std::string rec;
    int status = 0;
    while ((status = io::Read_Record(u, rec)) == 0) {
        if (rec.size() > Observed_Line_Length) rec.resize(Observed_Line_Length);
        lines.push_back(rec);
    }
    io::Close_Unit(u);
    if (status > 0) {
        const std::string why = io::File_Reading_Problem(name);
        Terminate_Program("The file " + name + " cannot be read after line " + std::to_string(lines.size()) +
                          (why.empty() ? std::string() : ": " + why));
    }
    return lines;
}

// The numbers of a data line; a NaN or an infinity reads as no number.
bool Read_Numbers(const std::string& line, std::initializer_list<std::reference_wrapper<float>> items)
{
    std::vector<io::In_Item> in;
    for (float& x : items) in.emplace_back(x);
    if (io::Read_List_Internal(line, in) != 0) return false;
    return std::all_of(items.begin(), items.end(), [](float x) { return std::isfinite(x); });
}

// A data line that reads as no point: said with its number, so that no point after it is lost unseen.
void Unreadable_Line(const std::string& name, std::size_t index, const std::string& line)
{
    Console(" => Unreadable data in line " + std::to_string(index + 1) + " of the file '" + name +
            "': " + std::string(text::Trimmed(line)));
}

void Set_G_Limits(PDF_Pattern& pattern)
{
    pattern.G_Obs_Min = Huge;
    pattern.G_Obs_Max = -Huge;
    for (const float g : pattern.G_Obs) {
        pattern.G_Obs_Min = std::min(pattern.G_Obs_Min, g);
        pattern.G_Obs_Max = std::max(pattern.G_Obs_Max, g);
    }
}

// The square-root rule, on the limits of the kept points.
void Set_Root_Sigmas(PDF_Pattern& pattern)
{
    const float base = pattern.G_Obs_Min - 0.01f * (pattern.G_Obs_Max - pattern.G_Obs_Min);
    for (std::size_t k = 0; k < pattern.Sigma.size(); ++k) pattern.Sigma[k] = std::sqrt(pattern.G_Obs[k] - base);
}

// Lines first .. last (1-based) of an ascending r column: past every r below lower, up to the
// line before the first r above upper.
template <class R_Of>
std::pair<long, long> Range_Cut(long count, float lower, float upper, R_Of r)
{
    long first = 1, last = count;
    for (long j = 1; j <= count; ++j) {
        if (r(j) < lower) first = j + 1;
        if (r(j) > upper) {
            last = j - 1;
            break;
        }
    }
    return {first, last};
}

// Points first .. first + points - 1 (1-based) of the work arrays become the pattern's, and
// its limits those of the kept r, so that point k lies at Rmin + (k - 1) Rstep.
void Keep_Points(PDF_Pattern& pattern, const std::vector<float>& r, const std::vector<float>& g,
                 const std::vector<float>& s, std::size_t first, long points)
{
    Allocate_Pattern_Points(pattern, static_cast<int>(std::max(points, 0L)));
    for (long k = 0; k < points; ++k) {
        const std::size_t w = first - 1 + static_cast<std::size_t>(k);
        const auto p = static_cast<std::size_t>(k);
        pattern.R[p] = r[w];
        pattern.G_Obs[p] = g[w];
        pattern.Sigma[p] = s[w];
    }
    Set_G_Limits(pattern);
    if (points > 0) {
        pattern.Rmin = pattern.R.front();
        pattern.Rmax = pattern.R.back();
    }
    if (points > 1) pattern.Rstep = (pattern.Rmax - pattern.Rmin) / static_cast<float>(points - 1);
}

// The sum of |G| and the checks every reader shares; false with the reason on the console.
bool Finish_Points(PDF_Pattern& pattern)
{
    pattern.G_Obs_Abs_Sum = 0.0f;
    for (const float g : pattern.G_Obs) pattern.G_Obs_Abs_Sum += std::abs(g);
    const std::string name = File_Name(pattern);
    if (pattern.Num_Points < 1) {
        Console(" => No observed point kept from the file '" + name + "'");
        return false;
    }
    if (pattern.Num_Points < 2) {
        Console(" => A single observed point kept from the file '" + name + "': no step");
        return false;
    }
    for (std::size_t k = 0; k < pattern.Sigma.size(); ++k) {
        // An infinity or NaN would spread over the whole fit.
        if (!std::isfinite(pattern.R[k]) || !std::isfinite(pattern.G_Obs[k]) || !std::isfinite(pattern.Sigma[k])) {
            Console(" => Observed point " + std::to_string(k + 1) + " of the file '" + name + "' is not a finite number");
            return false;
        }
        if (!(pattern.Sigma[k] > 0.0f)) {
            Console(" => Standard deviation not positive at r = " + io::Format("(f10.5)", {pattern.R[k]}) +
                    " in the file '" + name + "'");
            return false;
        }
    }
    return true;
}

}  // namespace

void Allocate_Pattern_Points(PDF_Pattern& pattern, std::optional<int> n)
{
    if (n) pattern.Num_Points = *n;
    Release_Pattern_Points(pattern);
    if (pattern.Num_Points <= 0) {
        Console("    Attempt to allocate PDF_Pattern with 0-dimension ");
        return;
    }
    const auto size = static_cast<std::size_t>(pattern.Num_Points);
    for (auto* v : {&pattern.G_Obs, &pattern.G_Calc, &pattern.R, &pattern.Sigma}) v->assign(size, 0.0f);
}

void Read_PDFgui_File(PDF_Pattern& pattern, float lower, float upper, bool& ok)
{
    ok = false;
    const std::string name = File_Name(pattern);
    const std::vector<std::string> lines = File_Lines(name);
    const std::size_t total = lines.size();

    std::size_t next = 0;  // the first line after the marker
    bool four_columns = false;
    bool marker = false;
    for (; next < total; ++next) {
        if (lines[next].find("start data") == std::string::npos) continue;
        four_columns = text::Index(lines[next], "#### start data") >= 2;
        marker = true;
        ++next;
        break;
    }
    if (!marker) {
        Console("");
        Console("    Warning: There is no end in the header!!!");
        Console("    Will try to read 2 columns format from file beginning!!!");
        next = 0;
    }
    // Room for every line after the marker, so that no data line is lost.
    const std::size_t capacity = total - next;
    std::vector<float> r(capacity, 0.0f), g(capacity, 0.0f), s(capacity, 0.0f);

    std::size_t b = 1, first = 1, last = 0;
    for (;;) {
        if (next >= total) {
            last = b - 1;
            break;
        }
        const std::string& line = lines[next++];
        if ((!line.empty() && line[0] == '#') || text::Is_Blank(line)) continue;
        if (b > capacity) {
            last = capacity;
            break;
        }
        float x = 0.0f, y = 0.0f, dx = 0.0f, dy = 0.0f;
        const bool read = four_columns ? Read_Numbers(line, {x, y, dx, dy}) : Read_Numbers(line, {x, y});
        if (!read) {
            Unreadable_Line(name, next - 1, line);
            return;
        }
        r[b - 1] = x;
        g[b - 1] = y;
        if (four_columns) s[b - 1] = dy;
        if (lower > x) first = b + 1;
        if (x > upper) {
            last = b - 1;
            break;
        }
        ++b;
    }
    const long points = static_cast<long>(last) - static_cast<long>(first) + 1;

    if (!four_columns && capacity > 0) {
        const auto [lo, hi] = std::minmax_element(g.begin(), g.end());
        const float base = *lo - 0.01f * (*hi - *lo);
        for (std::size_t k = 0; k < capacity; ++k) s[k] = 0.05f * (g[k] - base);
    }

    Keep_Points(pattern, r, g, s, first, points);
    ok = Finish_Points(pattern);
}

void Read_XYSigma_File(PDF_Pattern& pattern, bool& ok)
{
    ok = false;
    const std::string name = File_Name(pattern);
    int count_lines = 0;
    halvane::strings::Count_File_Lines(name, count_lines);
    Console(" => Numer of lines read in the file '" + name + "' :" + io::Format("(i6)", {count_lines}));
    const std::vector<std::string> lines = File_Lines(name);
    const std::size_t total = lines.size();

    std::size_t n = 0;  // lines read up to and including the first data line
    while (n < total && !lines[n].empty() && (lines[n][0] == '!' || lines[n][0] == '#')) ++n;
    if (n < total) ++n;
    if (total - n < 30) return;

    std::vector<float> r, g, s;
    float x = 0.0f, y = 0.0f, dy = 0.0f;
    const bool three_columns = Read_Numbers(lines[n - 1], {x, y, dy});
    std::size_t next = n - 1;
    for (; next < total; ++next) {
        if (text::Is_Blank(lines[next])) continue;
        if (lines[next][0] == '!' || lines[next][0] == '#') {
            Console(" => The data end at the comment in line " + std::to_string(next + 1) + " of the file '" + name + "'");
            break;
        }
        const bool read =
            three_columns ? Read_Numbers(lines[next], {x, y, dy}) : Read_Numbers(lines[next], {x, y});
        if (!read) return Unreadable_Line(name, next, lines[next]);
        r.push_back(x);
        g.push_back(y);
        s.push_back(dy);
    }

    // The model places point k at Rmin + (k - 1) Rstep: points outside the range would shift it.
    const auto [first, last] = Range_Cut(static_cast<long>(r.size()), pattern.Rmin, pattern.Rmax,
                                         [&](long j) { return r[static_cast<std::size_t>(j - 1)]; });
    Keep_Points(pattern, r, g, s, static_cast<std::size_t>(first), last - first + 1);
    if (!three_columns) Set_Root_Sigmas(pattern);
    ok = Finish_Points(pattern);
}

void Read_Plain_Column_File(PDF_Pattern& pattern, bool& ok)
{
    halvane::arrays::Array<float, 2> table;
    std::array<int, 2> dims{};
    ok = false;
    Read_Checked_Data_File(pattern.Data_File.str(), table, std::nullopt, std::nullopt, dims, &ok);
    if (!ok) return;
    if (dims[1] < 2) {
        Console(" => The file '" + File_Name(pattern) + "' needs columns r and G(r)");
        ok = false;
        return;
    }
    const auto [cut_first, cut_last] =
        Range_Cut(dims[0], pattern.Rmin, pattern.Rmax, [&](long j) { return table(static_cast<int>(j), 1); });
    const auto first = static_cast<int>(cut_first);
    const int points = static_cast<int>(cut_last - cut_first + 1);
    Allocate_Pattern_Points(pattern, std::max(points, 0));
    for (int k = 0; k < points; ++k) {
        const auto p = static_cast<std::size_t>(k);
        pattern.R[p] = table(first + k, 1);
        pattern.G_Obs[p] = table(first + k, 2);
        if (dims[1] > 2) pattern.Sigma[p] = table(first + k, 3);
    }
    Set_G_Limits(pattern);
    if (points > 1) pattern.Rstep = (pattern.Rmax - pattern.Rmin) / static_cast<float>(points - 1);
    if (dims[1] <= 2) Set_Root_Sigmas(pattern);
    ok = Finish_Points(pattern);
}

void Read_Observed_Patterns()
{
    PDF_Job& job = Job();
    const int count = std::min(job.Num_Patterns, static_cast<int>(job.Patterns.size()));
    for (int i = 1; i <= count; ++i) {
        PDF_Pattern& p = job.Patterns[static_cast<std::size_t>(i - 1)];
        const std::string format = halvane::strings::U_Case(text::Trimmed(p.Data_Format.str()));
        const std::string name = File_Name(p);
        bool ok = false;
        if (format == "PDFGUI") {
            Console(" => Reading the data G(r) (PDF_GUI format) file " + name);
            Read_PDFgui_File(p, p.Rmin, p.Rmax, ok);
        } else if (format == "XYSIGMA") {
            Console(" => Reading the data G(r) (XYSIGMA) file " + name);
            Read_XYSigma_File(p, ok);
        } else {
            Console(" => Reading the data G(r) (ascii format) file " + name);
            Read_Plain_Column_File(p, ok);
        }
        Console(" => Data is limited to range: " + io::Format("(2f8.3)", {p.Rmin, p.Rmax}) + " for refinement");
        if (!ok) Abort_Program("Error reading the PDF experimental data file: " + name);
    }
}

}  // namespace bremtok::pairdist
