// The profile intensity file (.spr) of a simulated-annealing job: per point the observed,
// calculated and background intensities and the contributions of its reflections.
#include "refinement/engine/control_file/profile_intensity_file.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace reading = halvane::reading;

namespace {

constexpr int Contributions_Per_Line = 8;
constexpr int Listing = 7;

// The file as the layer read it, and the refusal of its reading: the system's line first, the
// layer's words (and the note of a cut last line) after it.
struct Spr_File_Reader {
    reading::Text_File file;

    // Line `line` (from 1), or none past the file's end.
    const std::string* Line(std::size_t line) const { return line <= file.lines.size() ? &file.lines[line - 1] : nullptr; }
    reading::Record Record(std::size_t line) const { return reading::Line_Of(file, line - 1); }

    void Fail(const std::string& refusal) const
    {
        const std::string cut = reading::Cut_Note(file);
        const std::string first = " Error reading the profile intensity file: " + file.name, second = " => " + refusal;
        if (cut.empty()) Set_Pcr_Error({first, second});
        else Set_Pcr_Error({first, second, " => " + cut});
    }
    // The line the format gives is not there: the file ends before it.
    void Fail_Missing(std::size_t line, std::string_view what) const
    {
        Fail(reading::Where(file.name, static_cast<int>(line)) + ": the file ends before this line, " + std::string(what));
    }
    // A count or a reflection range of the line that the file cannot hold.
    void Fail_Count(std::size_t line, const std::string& detail) const
    {
        Fail(reading::Where(file.name, static_cast<int>(line)) + ": " + detail);
    }
};

std::string Count_Text(long long n) { return std::to_string(n); }

}  // namespace

void Read_Profile_Intensity_File(int m)
{
    Job_Model& job = Job();
    Search_Settings& s = job.Search;
    const std::string given(job.Patterns.Spr_File(m).trimmed());
    const std::string name = halvane::strings::Extension_Dot(given) == std::string::npos ? given + ".spr" : given;
    if (!io::File_Reading_Problem(name).empty()) {
        Set_Pcr_Error({" Error reading the profile intensity file: " + given + ".spr"});
        return;
    }
    Spr_File_Reader f;
    if (const std::string refusal = reading::Read_Text_File(name, f.file); !refusal.empty()) {
        f.file.unended = false;  // nothing was read: no line was cut
        f.Fail(reading::Naming_File(refusal, name));
        return;
    }

    // Line 1 is the writer's column header; line 2 the counts and the kind of abscissa.
    if (!f.Line(2)) return f.Fail_Missing(2, "which gives the points");
    Integer points = 0, x_unit = 0;
    const reading::Item counts[] = {{points, "points", {1, reading::Default_Bound}},
                                    {s.Spr_Neff, "Neff", {0, reading::Default_Bound}},
                                    {x_unit, "x-unit", {0, 2, "0, 1 or 2"}}};
    if (const std::string refusal = reading::Read_Items(f.Record(2), counts, {}, true); !refusal.empty())
        return f.Fail(refusal);
    if (s.Num_Ref == 0) s.Num_Ref = s.Spr_Neff;
    s.Spr_X_Unit = std::to_string(x_unit);

    // Each point takes a line of its own after the two header lines.
    const long long left = static_cast<long long>(f.file.lines.size()) - 4;
    if (left < 0 || points > left) {
        f.Fail_Count(2, Count_Text(points) + " points, but " + Count_Text(std::max(left, 0LL)) +
                            " lines follow the column headers");
        return;
    }
    s.Spr_Points.deallocate();
    if (!s.Spr_Points.allocate(points)) {
        Set_Pcr_Error({" Not enough memory for the points of the profile intensity file: " + name});
        return;
    }

    s.Spr_Sum_Yobs = 0.0f;
    Real variance = 0.0f;
    s.Spr_N_Points = points;
    const Integer max_reflx = job.Dimensions.MaxREFLX;
    std::size_t line = 4;  // the last line read
    for (int i = 1; i <= points; ++i) {
        Spr_Point& p = s.Spr_Points(i);
        Integer n = 0, index = 0, first = 0, last = 0;
        float x = 0.0f, x_first = 0.0f, x_last = 0.0f;
        // The writer's last three values, the point's abscissa and those of its first and last
        // reflections: the first is kept, the other two read and passed over.
        const reading::Item items[] = {{n, "N"},
                                       {index, "point", {1, reading::Default_Bound}},
                                       {first, "NRef1", {0, reading::Default_Bound}},
                                       {last, "NRef2", {0, reading::Default_Bound}},
                                       {p.Yobs, "yobs"},
                                       {p.Sigma2, "sigma2", reading::Non_Negative_Range},
                                       {p.Ycal, "ycal"},
                                       {p.Backg, "backg"},
                                       {x, "abscissa"},
                                       {x_first, "abscissa of NRef1"},
                                       {x_last, "abscissa of NRef2"}};
        if (!f.Line(++line)) return f.Fail_Missing(line, "which gives point " + Count_Text(i));
        if (const std::string refusal = reading::Read_Items(f.Record(line), items, {}, true); !refusal.empty())
            return f.Fail(refusal);
        p.Ninth_Item = x;
        // Reflection numbers count from 1 (0 is let through as the writer's empty range start).
        const long long count = static_cast<long long>(last) - first + 1;
        if (count < 0 || count > std::numeric_limits<Integer>::max()) {
            f.Fail_Count(line, "reflections NRef1 = " + Count_Text(first) + " to NRef2 = " + Count_Text(last) +
                                   " are not a range");
            return;
        }
        p.N_Contrib = static_cast<Integer>(count);
        p.Contrib.deallocate();
        p.Ref_From_End_Last = std::max(1, max_reflx - last + 1);
        p.Ref_From_End_First = std::max(1, max_reflx - first + 1);
        if (last > s.Num_Ref) {
            s.Spr_N_Points = i - 1;
            break;
        }
        const long long lines = (count + Contributions_Per_Line - 1) / Contributions_Per_Line;
        const long long after = static_cast<long long>(f.file.lines.size()) - static_cast<long long>(line);
        if (lines > after) {
            f.Fail_Count(line, Count_Text(count) + " contributions need " + Count_Text(lines) + " lines, " +
                                   Count_Text(std::max(after, 0LL)) + " are left");
            return;
        }
        p.Contrib.allocate(p.N_Contrib);
        p.Contrib.fill(0.0f);
        s.Spr_Sum_Yobs += p.Yobs;
        variance += p.Sigma2;
        // Eight a line from column 25, twelve columns each (24x,8f12.0); the last line holds the rest.
        for (int k0 = 1; k0 <= p.N_Contrib; k0 += Contributions_Per_Line) {
            const int k1 = std::min<int>(k0 + Contributions_Per_Line - 1, p.N_Contrib);
            std::vector<reading::Column> columns;
            for (int k = k0; k <= k1; ++k)
                columns.push_back({p.Contrib(k), 12, 0, "contribution", {}, k == k0 ? 24 : 0});
            if (const std::string refusal = reading::Read_Columns(f.Record(++line), columns, true); !refusal.empty())
                return f.Fail(refusal);
        }
    }
    if (s.Spr_N_Points == 0) {
        Set_Pcr_Error({" Error reading the profile intensity file: " + name,
                       " => No point of the file lies within the Num_Ref reflections of the job"});
        return;
    }
    s.Spr_Mean_Sigma2 = variance / static_cast<Real>(s.Spr_N_Points);
    if (f.file.unended && !text::Trimmed(f.file.lines.back()).empty()) {
        const std::string warning = " => " + reading::Unended_Line_Warning(name, static_cast<int>(f.file.lines.size()));
        Write_Message(warning);
        if (io::Is_Unit_Open(Listing)) io::Write_Record(Listing, warning);
    }
}

}  // namespace bremtok::engine
