// The job lines of a general input file.
#include "halvane/structure/kvf_job_info.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "halvane/base/findfmt.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/trig.h"
#include "halvane/structure/file_lines.h"

namespace halvane::structure_files {

namespace {

// Turns a range of input lines into a filled job record in two passes: the first gathers the title
// and the numbers of the phase, command and pattern lines, the second fills arrays sized from
// those counts. Pattern limits, whether in angle, time of flight or energy, are brought to
// sin(theta)/lambda (Range_Stl), from which Q = 4 pi stl follows, while d = 1/(2 stl) links the
// two remaining scales. A refused long line ends the work before the arrays are sized, and a
// pattern line that FindFMT rejects ends it before phase names and commands are filled.
constexpr float Four_Pi = 12.566371f;

// Columns from..to (1-based, inclusive) of a text, blank when it is shorter.
std::string Columns(std::string_view s, std::size_t from, std::size_t to)
{
    if (s.size() < from) return "";
    // Columns("TITLE abc", 7, 120) takes min(120, 9) - 7 + 1 = 3 characters from offset 6, "abc".
    return std::string(s.substr(from - 1, std::min(to, s.size()) - from + 1));
}

// d = 1/(2 stl) is its own inverse, so it serves in both directions: 0.5 gives 1 and 1 gives 0.5.
// A zero gives infinity.
float Inverse_Half(float x) { return 0.5f / x; }

// d-spacing of a time of flight t = dtt1 d + dtt2 d^2: the positive root, or t/dtt1 when the
// quadratic term vanishes or has no real root.
float TOF_To_D(float t, float dtt1, float dtt2)
{
    if (std::fabs(dtt2) > 1.0e-8f) {
        // Double precision, as a small quadratic term leaves a difference of two nearly equal
        // numbers. With dtt1 = 1000, dtt2 = 2 and t = 1002 the root is (-1000 + 1004) / 4 = 1.
        const double disc = double(dtt1) * dtt1 + 4.0 * double(dtt2) * t;
        if (disc >= 0.0) return static_cast<float>((-double(dtt1) + std::sqrt(disc)) / (2.0 * double(dtt2)));
    }
    return t / dtt1;
}

}  // namespace

void Reset_Job_Info(Job_Info_Type& job) { job = Job_Info_Type{}; }

void Read_KVF_Job_Info(std::span<const std::string> lines, int first, int last, Job_Info_Type& job)
{
    Reset_Job_Info(job);
    strings::Reset_FindFMT(first);
    job.Title = " General Job: Halvane";
    job.Num_Patterns = 1;

    std::vector<int> phase_lines, cmd_lines, pattern_lines;
    const int end = std::min<long>(last, static_cast<long>(lines.size()));
    for (int i = std::max(first, 1); i <= end; ++i) {
        // The fixed column numbers used below count from the first non-blank character. As the
        // copy is upper-cased, the title is stored in capitals.
        const std::string line = strings::U_Case(text::Pad(text::Adjust_Left(lines[i - 1]), 120));
        // These lines are read on 120 columns: a longer one is refused, not cut.
        const bool read = line.starts_with("TITLE") || line.starts_with("PHASE_") || line.starts_with("CMDL") ||
                          line.starts_with("PATT_");
        if (read && Runs_Past(lines[i - 1], 120)) return Set_Structure_File_Error(Line_Too_Long(i, "", 120));
        if (line.starts_with("TITLE")) job.Title = Columns(line, 7, 120);
        else if (line.starts_with("PHASE_")) phase_lines.push_back(i);
        else if (line.starts_with("CMDL")) cmd_lines.push_back(i);
        else if (line.starts_with("PATT_")) pattern_lines.push_back(i);
    }
    // At least one phase and one pattern exist, so index 0 is valid in their arrays even without
    // such lines.
    job.Num_Phases = phase_lines.empty() ? 1 : static_cast<int>(phase_lines.size());
    job.Num_Cmd = static_cast<int>(cmd_lines.size());
    job.Num_Patterns = pattern_lines.empty() ? 1 : static_cast<int>(pattern_lines.size());

    const std::size_t np = static_cast<std::size_t>(job.Num_Patterns);
    job.Pat_Type.assign(np, {});
    for (auto* v : {&job.Range_Stl, &job.Range_Q, &job.Range_D, &job.Range_2Theta, &job.Range_Energy, &job.Range_TOF,
                    &job.Lambda})
        v->assign(np, {});
    job.Ratio.assign(np, 0.0f);
    job.Dtt1.assign(np, 0.0f);
    job.Dtt2.assign(np, 0.0f);
    job.Phase_Name.assign(static_cast<std::size_t>(job.Num_Phases), {});
    if (job.Num_Cmd > 0) job.Cmd.assign(static_cast<std::size_t>(job.Num_Cmd), {});

    if (pattern_lines.empty()) {
        job.Pat_Type[0] = "XRAY_2THE";
        job.Lambda[0] = {1.5405f, 1.5405f};
        job.Ratio[0] = 0.0f;
        job.Range_2Theta[0] = {0.0f, 120.0f};
        // Half of 120 degrees: 0.8660 / 1.5405 = 0.5622, hence Q up to 7.064 and d down to 0.889.
        job.Range_Stl[0] = {0.0f, mathgen::Sind_SP(60.0f) / 1.5405f};
        job.Range_Q[0] = {Four_Pi * job.Range_Stl[0].Lower, Four_Pi * job.Range_Stl[0].Upper};
        job.Range_D[0] = {Inverse_Half(job.Range_Stl[0].Upper), std::numeric_limits<float>::infinity()};
    }
    for (std::size_t k = 0; k < pattern_lines.size(); ++k) {
        const std::string upper =
            strings::U_Case(text::Pad(text::Adjust_Left(lines[static_cast<std::size_t>(pattern_lines[k] - 1)]), 120));
        // Columns 6 and 7, after PATT_, are not read; the kind must start at column 8 or later.
        std::string data = text::Pad(Columns(upper, 8, 120), 120);
        std::string format(256, ' ');
        strings::FindFMT(0, data, "9fffff", format);
        if (strings::FindFMT_Error_Code != 0) return;
        std::string kind(9, ' ');
        float p[5] = {0, 0, 0, 0, 0};
        io::Read_Internal(data, text::Trimmed(format), {kind, p[0], p[1], p[2], p[3], p[4]});
        job.Pat_Type[k] = kind;

        const std::string_view key = std::string_view(kind).substr(0, 9);
        bool known = true;
        Value_Pair& stl = job.Range_Stl[k];
        if (key == "XRAY_2THE" || key == "NEUT_2THE" || key == "XRAY_SXTA" || key == "NEUT_SXTA") {
            // A wavelength missing or not above 1e-6 would make the divisions below meaningless,
            // so the default replaces it. The ratio is taken over together with a second
            // wavelength.
            const float l1 = p[0] <= 1.0e-6f ? 1.5405f : p[0];
            float l2 = l1, ratio = 0.0f;
            if (p[1] > 1.0e-6f) {
                l2 = p[1];
                ratio = p[2];
            }
            Value_Pair tt{p[3], p[4]};
            if (tt.Lower >= tt.Upper) tt.Upper = 120.0f;
            job.Lambda[k] = {l1, l2};
            job.Ratio[k] = ratio;
            job.Range_2Theta[k] = tt;
            stl = {mathgen::Sind_SP(0.5f * tt.Lower) / l1, mathgen::Sind_SP(0.5f * tt.Upper) / l2};
            // The limits change places because d falls as stl rises.
            job.Range_D[k] = {Inverse_Half(stl.Upper), Inverse_Half(stl.Lower)};
        } else if (key == "NEUT_TOF ") {
            job.Dtt1[k] = p[0] <= 1.0e-6f ? 1000.0f : p[0];
            job.Dtt2[k] = p[1];
            Value_Pair t{p[2], p[3]};
            // An empty or reversed range is widened: 5000 and 0 become 5000 to 10000, which with
            // Dtt1 = 1000 and Dtt2 = 0 is d from 5 to 10.
            if (t.Lower >= t.Upper) t.Upper = 2.0f * std::fabs(t.Lower);
            job.Range_TOF[k] = t;
            job.Range_D[k] = {TOF_To_D(t.Lower, job.Dtt1[k], job.Dtt2[k]), TOF_To_D(t.Upper, job.Dtt1[k], job.Dtt2[k])};
            stl = {Inverse_Half(job.Range_D[k].Upper), Inverse_Half(job.Range_D[k].Lower)};
        } else if (key == "XRAY_ENER") {
            const float c = p[0] <= 1.0e-6f ? 12.4f : p[0];
            job.Dtt1[k] = c;
            job.Dtt2[k] = 0.0f;
            job.Range_Energy[k] = {p[2], p[3]};
            // The substitutes keep the divisions finite and serve d and stl, while Range_Energy
            // holds the limits as read. With nothing given, d runs from 12.4 / 2 = 6.2 to 12.4 /
            // 0.01 = 1240.
            const float emin = p[2] <= 1.0e-5f ? 0.01f : p[2];
            const float emax = p[3] <= 1.0e-5f ? 2.0f : p[3];
            job.Range_D[k] = {c / emax, c / emin};
            stl = {Inverse_Half(job.Range_D[k].Upper), Inverse_Half(job.Range_D[k].Lower)};
        } else {
            // An unlisted kind raises no error: its name stays in Pat_Type and its ranges stay 0.
            known = false;
        }
        if (known) job.Range_Q[k] = {Four_Pi * stl.Lower, Four_Pi * stl.Upper};
    }

    if (phase_lines.empty()) {
        job.Phase_Name[0] = job.Title.str();
    } else {
        // The names and commands come from the input lines themselves, not from the upper-cased
        // copies, so their case is kept.
        for (std::size_t k = 0; k < phase_lines.size(); ++k)
            job.Phase_Name[k] = Columns(text::Adjust_Left(lines[static_cast<std::size_t>(phase_lines[k] - 1)]), 8, 120);
    }
    for (std::size_t k = 0; k < cmd_lines.size(); ++k)
        job.Cmd[k] = Columns(text::Adjust_Left(lines[static_cast<std::size_t>(cmd_lines[k] - 1)]), 8, 120);
}

}  // namespace halvane::structure_files
