// The profile intensity file (.spr) of a simulated-annealing job: per point the observed,
// calculated and background intensities and the contributions of its reflections.
#include "refinement/engine/control_file/profile_intensity_file.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

constexpr int Contributions_Per_Line = 8;

struct Spr_File_Reader {
    int unit = -1;
    int line = 0;
    std::string name;

    bool Next(std::string& record)
    {
        ++line;  // the line being read, also when the file ends before it
        return io::Read_Record(unit, record) == 0;
    }
    // Lines after the current one, counted by reading to the end and coming back: the counts
    // of the file are checked against them before anything is allocated.
    long long Lines_Left()
    {
        long long n = 0;
        std::string record;
        while (io::Read_Record(unit, record) == 0) ++n;
        if (io::Rewind_Unit(unit) != 0) return -1;
        for (int k = 1; k <= line; ++k)
            if (io::Read_Record(unit, record) != 0) return -1;
        return n;
    }
    // A short file, or a line whose numbers do not read: the line is named.
    void Fail() const
    {
        Set_Pcr_Error({" Error reading the profile intensity file: " + name,
                       " => Unreadable line: " + io::Format("(i8)", {line}) + " of the file"});
    }
    // A count or a reflection range of the current line that the file cannot hold.
    void Fail_Count(const std::string& detail) const
    {
        Set_Pcr_Error({" Error reading the profile intensity file: " + name,
                       " => Line " + io::Format("(i8)", {line}) + ": " + detail});
    }
};

std::string Count_Text(long long n) { return std::to_string(n); }

}  // namespace

void Read_Profile_Intensity_File(int m)
{
    Job_Model& job = Job();
    Search_Settings& s = job.Search;
    const std::string given(job.Patterns.Spr_File(m).trimmed());
    Spr_File_Reader f;
    f.name = halvane::strings::Extension_Dot(given) == std::string::npos ? given + ".spr" : given;
    halvane::strings::Get_Free_Unit(f.unit);
    if (f.unit < 1 || io::Open_Unit(f.unit, f.name, {io::Open_Status::Old, io::Open_Action::Read,
                                                     io::Open_Position::Rewind}) != 0) {
        Set_Pcr_Error({" Error reading the profile intensity file: " + given + ".spr"});
        return;
    }
    auto fail = [&] {
        f.Fail();
        io::Close_Unit(f.unit);
    };

    std::string record;
    if (!f.Next(record) || !f.Next(record)) return fail();
    Integer points = 0;
    if (io::Read_List_Internal(record, {points, s.Spr_Neff}) != 0 || points <= 0) {
        return fail();
    }
    if (s.Num_Ref == 0) s.Num_Ref = s.Spr_Neff;
    const std::string count_line(text::Trimmed(record.substr(0, std::min<std::size_t>(record.size(), 80))));
    const std::size_t blank = count_line.find_last_of(' ');
    s.Spr_X_Unit = text::Adjust_Left(blank == std::string::npos ? count_line : count_line.substr(blank + 1)).substr(0, 6);

    // Each point takes a line of its own after the two header lines.
    const long long left = f.Lines_Left() - 2;
    if (left < 0 || points > left) {
        f.Fail_Count(Count_Text(points) + " points, but " + Count_Text(std::max(left, 0LL)) +
                     " lines follow the column headers");
        io::Close_Unit(f.unit);
        return;
    }
    s.Spr_Points.deallocate();
    if (!s.Spr_Points.allocate(points)) {
        Set_Pcr_Error({" Not enough memory for the points of the profile intensity file: " + f.name});
        io::Close_Unit(f.unit);
        return;
    }
    if (!f.Next(record) || !f.Next(record)) return fail();

    s.Spr_Sum_Yobs = 0.0f;
    Real variance = 0.0f;
    s.Spr_N_Points = points;
    const Integer max_reflx = job.Dimensions.MaxREFLX;
    long long consumed = 0;  // lines read since the column headers
    for (int i = 1; i <= points; ++i) {
        Spr_Point& p = s.Spr_Points(i);
        Integer n = 0, index = 0, first = 0, last = 0;
        ++consumed;
        if (!f.Next(record) || io::Read_List_Internal(record, {n, index, first, last, p.Yobs, p.Sigma2, p.Ycal,
                                                               p.Backg, p.Ninth_Item}) != 0) {
            return fail();
        }
        // Reflection numbers count from 1 (0 is let through as the writer's empty range start).
        const long long count = static_cast<long long>(last) - first + 1;
        if (first < 0 || count < 0 || count > std::numeric_limits<Integer>::max()) {
            f.Fail_Count("reflections NRef1 = " + Count_Text(first) + " to NRef2 = " + Count_Text(last) +
                         " are not a range");
            io::Close_Unit(f.unit);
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
        if (lines > left - consumed) {
            f.Fail_Count(Count_Text(count) + " contributions need " + Count_Text(lines) + " lines, " +
                         Count_Text(std::max(left - consumed, 0LL)) + " are left");
            io::Close_Unit(f.unit);
            return;
        }
        consumed += lines;
        p.Contrib.allocate(p.N_Contrib);
        p.Contrib.fill(0.0f);
        s.Spr_Sum_Yobs += p.Yobs;
        variance += p.Sigma2;
        for (int k0 = 1; k0 <= p.N_Contrib; k0 += Contributions_Per_Line) {
            const int k1 = std::min<int>(k0 + Contributions_Per_Line - 1, p.N_Contrib);
            std::vector<io::In_Item> items;
            for (int k = k0; k <= k1; ++k) items.emplace_back(p.Contrib(k));
            if (!f.Next(record) || io::Read_Internal(record, "(24x,8f12.0)", items) != 0) {
                return fail();
            }
        }
    }
    io::Close_Unit(f.unit);
    if (s.Spr_N_Points == 0) {
        Set_Pcr_Error({" Error reading the profile intensity file: " + f.name,
                       " => No point of the file lies within the Num_Ref reflections of the job"});
        return;
    }
    s.Spr_Mean_Sigma2 = variance / static_cast<Real>(s.Spr_N_Points);
}

}  // namespace bremtok::engine
