// The raw two-axis reader: a 12-line header of wavelength, efficiencies and offsets, then the
// steps, each value read whole through the reading layer before a profile is touched.
#include "plotter/core/raw_two_axis.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "plotter/core/prf_reader_parts.h"
#include "plotter/core/profiles.h"

namespace bremtok::pendrake {

namespace io = halvane::io;

namespace {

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

// Reals of the record into values in order, all required; words after them are left.
std::string Read_Reals(const halvane::reading::Record& r, std::vector<float>& values, std::string_view name)
{
    // Each item refers to an element of values, so the layer reads straight into the vector, and
    // the vector's size sets how many reals the line must hold: with three detectors, three are
    // required.
    std::vector<halvane::reading::Item> items;
    for (float& v : values) items.push_back({v, name});
    return halvane::reading::Read_Items(r, items);
}

}  // namespace

bool& Efficiency_Correction()
{
    // Starts false, so the counts stay undivided until a caller sets the flag through the
    // reference.
    static bool flag = false;
    return flag;
}

void Read_Raw_Two_Axis_File(std::string_view file_name, int n, int& count, bool& failed, std::string& message,
                            std::string* warning)
{
    // Set before the first check, so that each early return reports a failure; the flag is cleared
    // at the end, once the profiles are filled and count is raised.
    failed = true;
    auto fail = [&](std::string_view why) { text::Assign(message, why); };
    const std::string name(text::Trimmed(file_name));
    std::error_code ec;
    // The error_code form of exists keeps a file system error from throwing; such an error is then
    // answered as a file not found.
    if (name.empty() || !std::filesystem::exists(name, ec))
        return fail(prf::Not_Found(name));
    // Told from bytes once, before a line is read.
    namespace rd = halvane::reading;
    rd::Text_File f;
    if (const std::string why = rd::Read_Text_File(name, f); !why.empty()) return fail("Error open file\r" + why);
    const auto [directory, bare] = prf::Split_Name(name);
    // The header's message, the layer's refusal and the cut a last line may show under it.
    const auto refuse = [&](std::string_view what, const std::string& why) {
        const std::string note = rd::Cut_Note(f);
        fail(std::string(what) + (why.empty() ? "" : "\r" + why) + (note.empty() ? "" : "\r" + note));
    };

    // The sum is taken in long long, so a large n cannot overflow before it is compared. The check
    // stands ahead of the vectors sized by n and of the slots indexed by count + d.
    if (n < 0 || count < 0 || count + static_cast<long long>(n) > Max_Profiles)
        return fail("ERROR: more than 2000 profiles would be loaded");
    const auto detectors = static_cast<std::size_t>(std::max(n, 0));
    float lambda = 0.0f;
    std::vector<float> efficiency(detectors, 1.0f), offset(detectors, 0.0f);
    for (std::size_t k = 0; k < Header_Messages.size(); ++k) {
        if (k >= f.lines.size()) {
            if (Header_Messages[k]) return refuse(Header_Messages[k], "");
            continue;
        }
        const rd::Record r = rd::Line_Of(f, k);
        std::string why;
        // The 8 is the length of "lambda :", so "lambda : 2.52" hands " 2.52" to the reader. The
        // record keeps its file and line for the refusal's text.
        if (k == 1)
            if (const std::size_t colon = r.text.find("lambda :"); colon != std::string_view::npos)
                why = rd::Read_Items({r.file, r.line, r.text.substr(colon + 8)}, {{lambda, "lambda"}});
        if (k == 3) why = Read_Reals(r, efficiency, "efficiency");
        if (k == 4) why = Read_Reals(r, offset, "shift");
        if (!why.empty()) return refuse(Header_Messages[k], why);
        // The efficiencies are read and checked even with the correction off. With it on, 0.98, 0
        // and -1 become 0.98, 1 and 1; with it off all become 1. The division further down
        // therefore meets no zero.
        if (k == 3)
            for (float& e : efficiency)
                if (e <= 0.0f || !Efficiency_Correction()) e = 1.0f;
    }
    // A step: its angle and the count of every detector, then a further value when given.
    std::vector<std::size_t> steps;
    // Blank lines are skipped, but the index of each step's own line is kept, so a refusal can
    // still name the right line of the file.
    for (std::size_t k = Header_Messages.size(); k < f.lines.size(); ++k)
        if (!text::Is_Blank(f.lines[k])) steps.push_back(k);
    const std::size_t points = steps.size();
    // The counts lie in one row per step: with two detectors, the count of detector index 1 at
    // step index 3 is element 3 * 2 + 1 = 7.
    std::vector<float> angles(points, 0.0f), counts(points * detectors, 0.0f);
    for (std::size_t j = 0; j < points; ++j) {
        float further = 0.0f;
        std::vector<rd::Item> items{{angles[j], "2theta"}};
        for (std::size_t d = 0; d < detectors; ++d) items.push_back({counts[j * detectors + d], "count"});
        // The last item is marked optional, and its value is dropped after the step is read.
        items.push_back({further, "further", {}, true});
        if (const std::string why = rd::Read_Items(rd::Line_Of(f, steps[j]), items); !why.empty())
            return refuse(io::Format("(a,i6)", {"ERROR: Reading the step #", static_cast<int>(j + 1)}), why);
    }

    // No refusal follows this point, which is how a bad file leaves the loaded profiles untouched.
    Loaded_Profiles& l = Loaded();
    for (std::size_t d = 0; d < detectors; ++d) {
        // With count = 3 and n = 2 the slots are 3 and 4, the fourth and fifth profiles. Both are
        // reset first, so nothing of an earlier profile stays in them.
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
        for (std::size_t j = 0; j < points; ++j) {
            // An angle of 20.0 with an offset of 0.5 gives 19.5; a count of 490 with an efficiency
            // of 0.98 gives 500.
            p.X[j] = angles[j] - offset[d];
            p.Y[j] = counts[j * detectors + d] / efficiency[d];
        }
    }

    for (std::size_t d = 0; d < detectors; ++d) {
        Diffraction_Pattern_Type& p = l.Profiles[static_cast<std::size_t>(count) + d];
        // The limits start reversed so that the first point replaces them; a file without steps
        // leaves them reversed.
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
    // Taking the last line is valid because the header loop has already required twelve lines.
    if (warning && f.unended && !text::Is_Blank(f.lines.back()))
        *warning = rd::Unended_Line_Warning(f.name, static_cast<int>(f.lines.size()));
}

}  // namespace bremtok::pendrake
