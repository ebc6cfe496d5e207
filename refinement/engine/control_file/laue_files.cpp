// The Laue block of a pattern: settings line, reflection files, VARY and FIX lines, and the
// models of the incident spectrum, the absorption and the detector efficiency.
#include "refinement/engine/control_file/laue_files.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/pattern_files.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/vary_fix_lines.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// Reads one pattern's block strictly in file order, so the sequence of calls in Read_Laue_Files is
// the sequence of lines, and a step that fails ends the read. Numbers go into the parameter slots
// of the pattern: 1 to 12 for the detector efficiency, 13 to 40 for the absorption and 41 upward
// for the incident spectrum, with refinement codes in a parallel table. The VARY and FIX lines are
// read early but applied last, because the spectrum and absorption lines write codes of their own
// that would overwrite them. The table of file names is shared by the patterns.
constexpr std::size_t Name_Length = Pcr_Line_Length;  // file names in deep folders run whole
constexpr int First_Flux_Slot = 41;
// Both end slots count, hence the + 1: with NGL at 300 this is 300 - 41 + 1 = 260.
constexpr int Max_Flux_Terms = NGL - First_Flux_Slot + 1;  // 260

std::string Pattern_Text(int m) { return io::Format("(i3)", {m}); }

// The next raw line that is not a comment, left-adjusted, cut to 80 characters and copied.
bool Next_Name_Line(std::string& line)
{
    for (;;) {
        std::string raw;
        if (!Read_Pcr_Raw_Line(raw, false)) return false;
        // The cut is made at Name_Length and before the left adjustment, so leading blanks count
        // towards the length.
        line = text::Adjust_Left(raw.substr(0, Name_Length));
        // A blank line starts with neither mark, so it is returned as a name line and not skipped.
        if (line[0] == '!' || line[0] == '#') continue;
        Copy_To_Debug(line);
        return true;
    }
}

// Both helpers return references, so the line readers store straight into the model and
// Apply_Vary_Fix can change codes in place.
Real& Value(int s, int m) { return Job().Globals.Pattern_Par(s, m); }
Real& Code(int s, int m) { return Job().Globals.Pattern_Par_Code(s, m); }

bool Read_Values(int m, int first, int last, bool codes)
{
    std::vector<io::In_Item> items;
    for (int s = first; s <= last; ++s) items.emplace_back(codes ? Code(s, m) : Value(s, m));
    // The format needs one letter for each item: slots 13 to 16 give "ffff" with four items.
    return Read_Pcr_Values(std::string(static_cast<std::size_t>(last - first + 1), 'f'), items);
}

// Lines of six values filling slots first..last (their codes are not written).
bool Read_Value_Block(int m, int first, int last)
{
    // Slots 1 to 12 take two lines, 17 to 40 four lines and 41 to 100 ten. The minimum shortens
    // the last line when the range is not a multiple of six.
    for (int s = first; s <= last; s += 6)
        if (!Read_Values(m, s, std::min(s + 5, last), false)) return false;
    return true;
}

// The names of the pattern's reflection files, each checked to exist. Read before the table of
// names is sized, so that its size is one the file has shown it holds.
bool Read_Reflection_Files(int m, std::vector<std::string>& names)
{
    // The caller has already checked this count against the bytes left in the file. Names are
    // appended in file order, so name k ends up at index k - 1.
    const int sets = Job().Patterns.Laue_Sets(m);
    for (int k = 1; k <= sets; ++k) {
        std::string name;
        if (!Next_Name_Line(name)) {
            Set_Pcr_Error({" Error reading the names of Laue reflections files of pattern " + Pattern_Text(m)});
            return false;
        }
        // Beside the control file, as its data files are.
        std::string file = Beside_Control_File(text::Trimmed(name));
        if (!File_Exists(file)) {
            Set_Pcr_Error({" The LAUE reflection file: " + file + " does not exist! -> Pattern#" + Pattern_Text(m)});
            return false;
        }
        names.push_back(std::move(file));
    }
    return true;
}

bool Read_Incident_Spectrum(int m)
{
    Pattern_Setup& p = Job().Patterns;
    // Zeroed first because not all kinds of spectrum set the limits: with a histogram file, or
    // with no spectrum, they leave here as 0.
    p.Lambda_Min(m) = 0.0f;
    p.Lambda_Max(m) = 0.0f;
    // Inc_Spect is a kind and a count in one: 1 reads limits and coefficients, 2 names a histogram
    // file, 3 or more is the number of table lines that follow, and 0 or less reads nothing.
    const int inc = p.Inc_Spect(m);
    if (inc == 1)
        return Read_Pcr_Values("fff", {p.Lambda_Min(m), p.Lambda_Max(m), p.Lambda_Norm(m)}) &&
               Read_Value_Block(m, First_Flux_Slot, 100);
    if (inc == 2) {
        for (;;) {
            std::string line;
            if (!Next_Name_Line(line)) {
                Set_Pcr_Error({" Error reading the name of Flux vs. wavelength histogram file of pattern " +
                               Pattern_Text(m)});
                return false;
            }
            const std::size_t at = line.find("W_HISTOGRAM");
            // Lines without the keyword are passed over until one has it; running out of lines is
            // the error reported above.
            if (at == std::string::npos) continue;
            // The keyword has 11 characters, so "W_HISTOGRAM flux.dat" leaves " flux.dat", which
            // is then adjusted and trimmed. Text in front of the keyword is dropped.
            p.Histogram_File(m) = Beside_Control_File(text::Trimmed(text::Adjust_Left(line.substr(at + 11))));
            const std::string file(p.Histogram_File(m).trimmed());
            if (!File_Exists(file)) {
                Set_Pcr_Error({" The F(L) histogram file: " + file + " does not exist! -> Pattern#" + Pattern_Text(m)});
                return false;
            }
            return true;
        }
    }
    if (inc < 1) return true;
    // The table lines fill both the slots from 41 upward and Bkg_Pos, so the count must fit both
    // limits before the loop writes.
    if (inc > Max_Flux_Terms || inc > IBACP) {
        Set_Pcr_Error_At_Line(io::Format("(a,i8,a,i4,a)", {" Inc_Spect =", inc, " histogram lines, at most",
                                                           Max_Flux_Terms, " -> Pattern#"}) +
                              Pattern_Text(m));
        return false;
    }
    for (int k = 1; k <= inc; ++k)
        if (!Read_Pcr_Values("fff", {p.Bkg_Pos(k, m), Value(40 + k, m), Code(40 + k, m)})) return false;
    // The range is taken from the first and last line without a search, so the lines have to be in
    // ascending order.
    p.Lambda_Min(m) = p.Bkg_Pos(1, m);
    p.Lambda_Max(m) = p.Bkg_Pos(inc, m);
    return true;
}

bool Read_Absorption(int m)
{
    // Model 1 reads values and codes for slots 13 to 16, then 24 values for slots 17 to 40 without
    // codes; those can get theirs from the abs_ keyword. Model 2 has one line of values and one of
    // codes. Other models take no lines.
    switch (Job().Patterns.Abs_Model(m)) {
    case 1:
        return Read_Values(m, 13, 16, false) && Read_Values(m, 13, 16, true) && Read_Value_Block(m, 17, 40);
    case 2:
        return Read_Values(m, 13, 18, false) && Read_Values(m, 13, 18, true);
    default:
        return true;
    }
}

// A keyword with its count, when the line has one that reads.
int Count_Of(std::optional<int> n) { return n && *n != Bad_Count ? *n : 0; }

void Apply_Vary_Fix(int m)
{
    // A code already set is kept: 21.0 stays 21.0, while 0 becomes 1.
    auto refine = [&](int first, int last) {
        for (int s = std::max(first, 1); s <= std::min(last, NGL); ++s)
            if (std::fabs(Code(s, m)) < 0.001f) Code(s, m) = 1.0f;
    };
    auto fix = [&](int first, int last) {
        for (int s = std::max(first, 1); s <= std::min(last, NGL); ++s) Code(s, m) = 0.0f;
    };
    if (Job().Patterns.Has_Vary(m)) {
        if (const int n = Count_Of(Vary_Count(m, "eff_")); n > 0) refine(1, std::min(n, 11));
        if (const int n = Count_Of(Vary_Count(m, "flux_")); n > 0) refine(First_Flux_Slot, 40 + std::min(n, Max_Flux_Terms));
        // The slots form two runs of twelve, 17 to 28 and 29 to 40. A count of 3 sets slots 17 to
        // 19 and 29 to 31 to 1, replacing codes already there.
        if (const int n = Count_Of(Vary_Count(m, "abs_")); n > 0) {
            for (int s = 17; s <= std::min(16 + n, NGL); ++s) Code(s, m) = 1.0f;
            for (int s = 29; s <= std::min(28 + n, NGL); ++s) Code(s, m) = 1.0f;
        }
        if (Vary_Has(m, "multiphase")) Job().Patterns.Laue_Multiphase(m) = true;
    }
    // FIX comes after VARY and so wins where both name a slot. It clears from term n onward: VARY
    // flux_ with 8 and FIX flux_ with 5 leave slots 41 to 44 refined. For abs_ a count of 4 clears
    // 20 to 28 and 32 to 40, and 13 gives two empty ranges.
    if (Job().Patterns.Has_Fix(m)) {
        if (const int n = Count_Of(Fix_Count(m, "flux_")); n > 0 && n <= Max_Flux_Terms) fix(40 + n, NGL);
        if (const int n = Count_Of(Fix_Count(m, "abs_")); n > 0 && n <= 13) {
            fix(16 + n, 28);
            fix(28 + n, 40);
        }
    }
}

}  // namespace

void Read_Laue_Files(int m)
{
    Job_Model& job = Job();
    Pattern_Setup& p = job.Patterns;
    if (!Read_Pcr_Values("iiiifff", {p.Laue_Sets(m), p.Inc_Spect(m), p.Abs_Model(m), p.Det_Eff(m), p.Thmin(m),
                                     p.Thmax(m), p.Delta_Stl(m)}))
        return;
    // Zero, negative and tiny steps all become 0.01.
    if (p.Delta_Stl(m) <= 1.0e-6f) p.Delta_Stl(m) = 0.01f;
    const int sets = p.Laue_Sets(m);
    // Each name takes a line of its own, of at least one character and its line end.
    const long long left = io::Bytes_Left(Pcr_Unit);
    // The last name may lack its line end, hence the + 1: 5 bytes can hold three one-letter names,
    // (5 + 1) / 2 = 3. A negative byte count sets no limit, and the minimum keeps the cast within
    // int.
    const int room = left < 0 ? std::numeric_limits<int>::max()
                              : static_cast<int>(std::min<long long>((left + 1) / 2, std::numeric_limits<int>::max()));
    // The table of file names is sized by the first Laue pattern of the job.
    const bool beyond_table = p.Laue_File.allocated() && sets > p.Laue_File.extent(1);
    // Tested before a name is read or the table allocated, so an absurd count cannot set the size
    // of the table.
    if (sets <= 0 || beyond_table || sets > room) {
        Set_Pcr_Error_At_Line(
            sets > 0 && !beyond_table
                ? io::Format("(a,i11,a,i11,a)", {" Laue_Sets =", sets, " reflection files; the file has room for",
                                                 room, " more names -> Pattern#"}) + Pattern_Text(m)
                : io::Format("(a,i8,a,i6,a)", {" Laue_Sets =", sets, " reflection files; allowed 1 to",
                                               static_cast<int>(p.Laue_File.allocated() ? p.Laue_File.extent(1) : 0),
                                               " (the count of the first Laue pattern) -> Pattern#"}) +
                      Pattern_Text(m));
        return;
    }
    std::vector<std::string> names;
    if (!Read_Reflection_Files(m, names)) return;
    // If the first Laue pattern has 4 files, a later one may have 2 but not 5.
    if (!p.Laue_File.allocated() && !p.Laue_File.allocate(sets, NPATT)) {
        Set_Pcr_Error({" Not enough memory for the names of Laue reflection files"});
        return;
    }
    for (int k = 1; k <= sets; ++k) p.Laue_File(k, m) = names[static_cast<std::size_t>(k - 1)];
    Read_Vary_Fix_Lines(m);
    // The call above returns nothing, so its failure has to be asked for here before more lines
    // are read.
    if (Pcr_Failed()) return;
    if (!Read_Incident_Spectrum(m) || !Read_Absorption(m)) return;
    if (p.Det_Eff(m) == 1 && !Read_Value_Block(m, 1, 12)) return;
    Apply_Vary_Fix(m);
}

}  // namespace bremtok::engine
