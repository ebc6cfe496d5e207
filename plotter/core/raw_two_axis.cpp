// The raw two-axis reader: a 12-line header of wavelength, efficiencies and offsets, a counting
// pass over the steps, then the profiles of all detectors filled in one data pass.
#include "plotter/core/raw_two_axis.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "plotter/core/prf_reader_parts.h"
#include "plotter/core/profiles.h"

namespace bremtok::pendrake {

namespace io = halvane::io;

namespace {

constexpr std::size_t Line_Length = 575;

// The message of each header line that must be present (none for lines 3 and 11).
constexpr std::array<const char*, 12> Header_Messages = {
    "ERROR: Reading line #1",
    "ERROR: Reading line #2: wavelength",
    nullptr,
    "ERROR: Reading line #4:",
    "ERROR: Reading line #5: detectors shift",
    "ERROR: Reading line #6: alpha1 divergency",
    "ERROR: Reading line #7: monitor value",
    "ERROR: Reading line #8: omega",
    "ERROR: Reading line #9: sample temperature",
    "ERROR: Reading line #10: sample owner",
    nullptr,
    "ERROR: Reading line #12: descriptors",
};

int Read_Line(int unit, std::string& into) { return prf::Read_Line(unit, into, Line_Length); }

bool Read_Reals(std::string_view text, std::vector<float>& values)
{
    std::vector<io::In_Item> items;
    for (float& v : values) items.emplace_back(v);
    return io::Read_List_Internal(text, items) == 0;
}

std::string_view After_Colon(std::string_view line)
{
    const std::size_t colon = line.find(':');
    return colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
}

}  // namespace

bool& Efficiency_Correction()
{
    static bool flag = false;
    return flag;
}

void Read_Raw_Two_Axis_File(std::string_view file_name, int n, int& count, bool& failed, std::string& message)
{
    failed = true;
    auto fail = [&](std::string_view why) { text::Assign(message, why); };
    const std::string name(text::Trimmed(file_name));
    std::error_code ec;
    if (name.empty() || !std::filesystem::exists(name, ec))
        return fail(prf::Not_Found(name));
    prf::Unit_Guard file;
    halvane::strings::Get_Free_Unit(file.unit);
    if (file.unit < 1 || io::Open_Unit(file.unit, name, {io::Open_Status::Old, io::Open_Action::Read}) != 0) {
        file.unit = -1;
        return fail("Error open file\r" + prf::Open_Problem(name));
    }
    const int u = file.unit;
    const auto [directory, bare] = prf::Split_Name(name);

    const auto detectors = static_cast<std::size_t>(std::max(n, 0));
    float lambda = 0.0f;
    std::vector<float> efficiency(detectors, 1.0f), offset(detectors, 0.0f);
    std::string line;
    for (std::size_t k = 0; k < Header_Messages.size(); ++k) {
        if (Read_Line(u, line) != 0) {
            if (Header_Messages[k]) return fail(Header_Messages[k]);
            continue;
        }
        if (k == 1 && line.find("lambda :") != std::string::npos)
            if (io::Read_List_Internal(After_Colon(line), {lambda}) != 0) lambda = 0.0f;
        if (k == 3) {
            if (!Read_Reals(line, efficiency)) std::fill(efficiency.begin(), efficiency.end(), 1.0f);
            for (float& e : efficiency)
                if (e <= 0.0f || !Efficiency_Correction()) e = 1.0f;
        }
        if (k == 4) Read_Reals(line, offset);
    }
    if (n < 0 || count < 0 || count + static_cast<long long>(n) > Max_Profiles)
        return fail("ERROR: more than 2000 profiles would be loaded");

    std::size_t points = 0;
    while (Read_Line(u, line) == 0)
        if (!text::Is_Blank(line)) ++points;

    Loaded_Profiles& l = Loaded();
    for (std::size_t d = 0; d < detectors; ++d) {
        Diffraction_Pattern_Type& p = l.Profiles[static_cast<std::size_t>(count) + d];
        Profile_Info& info = l.Profile_Infos[static_cast<std::size_t>(count) + d];
        p = Diffraction_Pattern_Type{};
        info = Profile_Info{};
        p.Num_Points = static_cast<int>(points);
        p.X.assign(points, 0.0f);
        p.Y.assign(points, 0.0f);
        p.X_Allocated = p.Y_Allocated = true;
        p.Title = io::Format("(a,i6,a,a)", {"Detector No. ", static_cast<int>(d + 1), " of ", bare});
        p.Scattering_Variable = "2theta";
        p.Conversion_Constants[0] = p.Conversion_Constants[1] = lambda;
        info.File_Name = bare;
        info.Directory = directory;
        info.File_Kind = "RAW";
    }

    io::Rewind_Unit(u);
    for (std::size_t k = 0; k < Header_Messages.size(); ++k) Read_Line(u, line);
    float angle = 0.0f, further = 0.0f;
    std::vector<float> counts(detectors, 0.0f);
    std::vector<io::In_Item> items{angle};
    for (float& c : counts) items.emplace_back(c);
    items.emplace_back(further);
    std::size_t j = 0;
    while (j < points && Read_Line(u, line) == 0) {
        if (text::Is_Blank(line)) continue;
        io::Read_List_Internal(line, items);
        for (std::size_t d = 0; d < detectors; ++d) {
            Diffraction_Pattern_Type& p = l.Profiles[static_cast<std::size_t>(count) + d];
            p.X[j] = angle - offset[d];
            p.Y[j] = counts[d] / efficiency[d];
        }
        ++j;
    }

    for (std::size_t d = 0; d < detectors; ++d) {
        Diffraction_Pattern_Type& p = l.Profiles[static_cast<std::size_t>(count) + d];
        p.X_Min = p.Y_Min = std::numeric_limits<float>::max();
        p.X_Max = p.Y_Max = -std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < points; ++i) {
            p.X_Min = std::min(p.X_Min, p.X[i]);
            p.X_Max = std::max(p.X_Max, p.X[i]);
            p.Y_Min = std::min(p.Y_Min, p.Y[i]);
            p.Y_Max = std::max(p.Y_Max, p.Y[i]);
        }
    }
    count += n;
    failed = false;
}

}  // namespace bremtok::pendrake
