// Noisy-point analysis: the five-point spike test and the report file.
#include "halvane/patterns/noisy_points.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"

namespace halvane::patterns {

namespace {

// Scans a pattern's counts with a sliding window of five points and overwrites isolated outliers
// with the mean of the two adjacent counts. The scan works on a copy of the first Num_Points
// intensities, which goes back into the pattern once the scan and the optional report are
// finished. The report is opened and given its header before the scan, gets one record for each
// replacement as it happens, and closes with a summary.
constexpr const char* Report_Name = "NoisyPoints.inf";

// nint of a count, kept within 64 bits so that a huge one still comes out as asterisks.
long long Nint(float v)
{
    // The clamp passes a NaN through, and converting that to an integer is undefined, so it is
    // caught first.
    if (std::isnan(v)) return 0;
    return static_cast<long long>(std::clamp(std::round(static_cast<double>(v)), -1.0e15, 1.0e15));
}

void Write_Header(int unit, const Diffraction_Pattern_Type& p)
{
    io::Write_Record(unit, " => Analysis of Noisy points of Pattern " + std::string(p.Title.trimmed()));
    for (const char* line : {"", "", " => A Noisy point means the following:", "", "        NoMono .and. Iosci = .true. ",
                             "", " where:", "", "     ci2 : counts at          left-left position",
                             "     ci1 : counts at               left position",
                             "     cc  : counts at            current position",
                             "     cd1 : counts at              right position",
                             "     cd2 : counts at              right position",
                             "     sc  : 8.0*sqrt((ci1+ci2+cd1+cd2)/4.0)", "     dif1: cc -2.0*ci1+ci2",
                             "     dif2: cc -2.0*cd1+cd2", "    Iosci: .not.(dif1 < sc .or. dif2 < sc)",
                             "   NoMono: Non monotonic ci2,ci1,cc,cd1,cd2", "  cc(new): 0.5*(ci1+cd1)", ""})
        io::Write_Record(unit, line);
}

}  // namespace

void Remove_Noisy_Points(Diffraction_Pattern_Type& p, int& count, bool write_report)
{
    Clear_Patterns_Error();
    // Set before the checks, so an early return leaves zero rather than the caller's old value.
    count = 0;
    const int N = p.Num_Points;
    if (N < 1 || p.Y.size() < static_cast<std::size_t>(N)) {
        Set_Patterns_Error("No Pattern points are defined");
        return;
    }
    // Stays -1 without a report; the later unit > 0 tests rely on that.
    int unit = -1;
    if (write_report) {
        strings::Get_Free_Unit(unit);
        // A report that can't be opened ends the call before any intensity has changed.
        if (unit < 1 || io::Open_Whole_File(unit, Report_Name) != 0) {
            Set_Patterns_Error(std::string(" Error opening the file: ") + Report_Name);
            return;
        }
        Write_Header(unit, p);
    }
    std::vector<float> w(p.Y.begin(), p.Y.begin() + N);
    // i counts from 1, so the point tested is w[i - 1]. The first two and last two points are
    // never tested, and with N below 5 the loop doesn't run.
    for (int i = 3; i <= N - 2; ++i) {
        const float ci2 = w[static_cast<std::size_t>(i - 3)], ci1 = w[static_cast<std::size_t>(i - 2)];
        const float cc = w[static_cast<std::size_t>(i - 1)];
        const float cd1 = w[static_cast<std::size_t>(i)], cd2 = w[static_cast<std::size_t>(i + 1)];
        if (ci2 <= 0.0f || ci1 <= 0.0f || cc <= 0.0f || cd1 <= 0.0f || cd2 <= 0.0f) continue;
        const bool rising = ci2 < ci1 && ci1 < cc && cc < cd1 && cd1 < cd2;
        const bool falling = ci2 > ci1 && ci1 > cc && cc > cd1 && cd1 > cd2;
        if (rising || falling) continue;
        // Equals 8 * sqrt(sum / 4). Counts 100, 100, 400, 100, 100 give sc = 80 and dif1 = dif2 =
        // 300, so 400 becomes 100.
        const float sc = 4.0f * std::sqrt(ci1 + ci2 + cd1 + cd2);
        const float dif1 = cc - 2.0f * ci1 + ci2;
        const float dif2 = cc - 2.0f * cd1 + cd2;
        // Written as a negated >= so that a NaN difference skips the point.
        if (!(dif1 >= sc && dif2 >= sc)) continue;
        const float replaced = 0.5f * (ci1 + cd1);
        if (unit > 0)
            io::Write_Formatted(unit, "(a,2i6,a,i6,a,i6,a,a,2i6)",
                                {"   Counts-left: ", Nint(ci2), Nint(ci1), " Counts: ", Nint(cc), " (", Nint(replaced),
                                 ")", " Counts-right: ", Nint(cd1), Nint(cd2)});
        ++count;
        // The next windows see the new value, so a replaced spike doesn't distort the test of its
        // right-hand neighbours.
        w[static_cast<std::size_t>(i - 1)] = replaced;
    }
    if (unit > 0) {
        io::Write_Record(unit, "");
        if (count == 0) io::Write_Record(unit, " => No noisy points were found for this Pattern!");
        else if (count == 1) io::Write_Record(unit, " => Only one noisy point was found for this Pattern!");
        else io::Write_Formatted(unit, "(a,i3,a)", {" => A ", count, " noisy points were found for this Pattern!"});
        // A failed close sets the error, but the replacements are still copied back below.
        if (io::Close_Unit(unit) != 0) Set_Patterns_Error(" " + io::Write_Failure_Message(Report_Name));
    }
    std::copy(w.begin(), w.end(), p.Y.begin());
}

}  // namespace halvane::patterns
