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
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "pairdist/checked_data_file.h"
#include "pairdist/program_stops.h"

namespace bremtok::pairdist {

namespace io = halvane::io;
namespace text = halvane::text;
namespace reading = halvane::reading;

namespace {

constexpr float Huge = std::numeric_limits<float>::max();

std::string File_Name(const PDF_Pattern& pattern) { return std::string(text::Trimmed(pattern.Data_File)); }

void Console(const std::string& line) { io::Write_Record(io::Console_Out, line); }

// The file read whole, its lines whole; a file that cannot be read, or holds bytes of no text,
// stops the program with the reading layer's refusal.
reading::Text_File File_Lines(const std::string& name)
{
    reading::Text_File file;
    if (const std::string refusal = reading::Read_Text_File(name, file); !refusal.empty())
        Terminate_Program("Error opening the file: " + name + " (" + refusal + ")");
    return file;
}

// What a G(r) file's columns may hold: r in angstroms, G(r) and the deviations far beyond any
// measured ones.
constexpr reading::Range R_Range{0, 1000, "0 to 1000 A"};
constexpr reading::Range G_Range{-1.0e6, 1.0e6, "-1e6 to 1e6"};
constexpr reading::Range Deviation_Range{0, 1.0e6, "0 to 1e6"};

// A data line's values, each required and within its range; a line that holds fewer, or one
// that is no number of its column, is said with the file, the line, the item and the word, so
// that no point after it is lost unseen, with the cut note under it.
bool Read_Point(const reading::Text_File& file, std::size_t index, std::initializer_list<reading::Item> items)
{
    const std::string refusal = reading::Read_Items(reading::Line_Of(file, index), items, {.comment = "!#"});
    if (refusal.empty()) return true;
    Console(" => Unreadable data: " + refusal);
    if (const std::string cut = reading::Cut_Note(file); !cut.empty()) Console(" => " + cut);
    return false;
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

// The shared checks on what was kept; a refusal of a file whose last line has no line end has
// the cut note under it, a file read whole the warning.
void Finish_Reading(PDF_Pattern& pattern, const reading::Text_File& file, bool& ok)
{
    ok = Finish_Points(pattern);
    if (!ok) {
        if (const std::string cut = reading::Cut_Note(file); !cut.empty()) Console(" => " + cut);
    } else if (file.unended && !file.lines.empty() && !text::Is_Blank(file.lines.back())) {
        Console(" => " + reading::Unended_Line_Warning(file.name, static_cast<int>(file.lines.size())));
    }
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
    const reading::Text_File file = File_Lines(name);
    const std::vector<std::string>& lines = file.lines;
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
        const std::size_t index = next++;
        const std::string& line = lines[index];
        if ((!line.empty() && line[0] == '#') || text::Is_Blank(line)) continue;
        if (b > capacity) {
            last = capacity;
            break;
        }
        float x = 0.0f, y = 0.0f, dx = 0.0f, dy = 0.0f;
        const bool read = four_columns ? Read_Point(file, index, {{x, "r", R_Range}, {y, "G(r)", G_Range},
                                                                  {dx, "sigma of r", Deviation_Range},
                                                                  {dy, "sigma of G(r)", Deviation_Range}})
                                       : Read_Point(file, index, {{x, "r", R_Range}, {y, "G(r)", G_Range}});
        if (!read) return;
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
    Finish_Reading(pattern, file, ok);
}

void Read_XYSigma_File(PDF_Pattern& pattern, bool& ok)
{
    ok = false;
    const std::string name = File_Name(pattern);
    const reading::Text_File file = File_Lines(name);
    const std::vector<std::string>& lines = file.lines;
    const std::size_t total = lines.size();
    Console(" => Numer of lines read in the file '" + name + "' :" + io::Format("(i6)", {static_cast<int>(total)}));

    std::size_t n = 0;  // lines read up to and including the first data line
    while (n < total && !lines[n].empty() && (lines[n][0] == '!' || lines[n][0] == '#')) ++n;
    if (n < total) ++n;
    if (total - n < 30) {
        Console(" => Fewer than 30 data lines after the first in the file '" + name + "': " +
                reading::Where(name, static_cast<int>(total)) + " is its last line");
        return;
    }

    // The first data line tells the layout: a sigma column when it holds three values.
    const bool three_columns = reading::Words(lines[n - 1], {.comment = "!#"}).size() >= 3;
    std::vector<float> r, g, s;
    for (std::size_t next = n - 1; next < total; ++next) {
        if (text::Is_Blank(lines[next])) continue;
        if (lines[next][0] == '!' || lines[next][0] == '#') {
            Console(" => The data end at the comment in line " + std::to_string(next + 1) + " of the file '" + name + "'");
            break;
        }
        float x = 0.0f, y = 0.0f, dy = 0.0f;
        const bool read = three_columns ? Read_Point(file, next, {{x, "r", R_Range}, {y, "G(r)", G_Range},
                                                                  {dy, "sigma", Deviation_Range}})
                                        : Read_Point(file, next, {{x, "r", R_Range}, {y, "G(r)", G_Range}});
        if (!read) return;
        r.push_back(x);
        g.push_back(y);
        s.push_back(dy);
    }

    // The model places point k at Rmin + (k - 1) Rstep: points outside the range would shift it.
    const auto [first, last] = Range_Cut(static_cast<long>(r.size()), pattern.Rmin, pattern.Rmax,
                                         [&](long j) { return r[static_cast<std::size_t>(j - 1)]; });
    Keep_Points(pattern, r, g, s, static_cast<std::size_t>(first), last - first + 1);
    if (!three_columns) Set_Root_Sigmas(pattern);
    Finish_Reading(pattern, file, ok);
}

void Read_Plain_Column_File(PDF_Pattern& pattern, bool& ok)
{
    halvane::arrays::Array<float, 2> table;
    std::array<int, 2> dims{};
    ok = false;
    int first_line = 0;
    Read_Checked_Data_File(pattern.Data_File, table, std::nullopt, std::nullopt, dims, &ok, &first_line);
    if (!ok) return;
    if (dims[1] < 2) {
        Console(" => The file '" + File_Name(pattern) + "' needs columns r and G(r): " + reading::Where(File_Name(pattern), first_line) +
                ", its first data line, holds one");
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
