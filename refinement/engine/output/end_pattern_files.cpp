// Point-by-point files of a pattern at the end of a run (background, difference, XYDATA and the
// simulated pattern) and the preparation of the calculated profile for the plot files.
#include "refinement/engine/output/end_pattern_files.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/random.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "refinement/engine/cycle/cycle_stages.h"
#include "refinement/engine/data_files/pattern_data.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/job/timer.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace fs = std::filesystem;
namespace reading = halvane::reading;

namespace {

// Writes a pattern's points to text files and reworks the observed and calculated profiles in
// place in the job's point arrays. Write_Pattern_Point_File only reads those arrays and needs YC
// without background, so it must run before Merge_Background, which adds the background to YC. For
// a calculated pattern that step also fills Y, the mean from which Write_Simulated_Pattern draws
// its counts. Rescale_By_Counter_File replaces Y and VAR by the contents of a counter file and
// scales YC, so the earlier observations are gone afterwards.
constexpr Integer Pattern_File_Unit = 12;
constexpr Integer Simulated_Unit = 14;

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
Integer Nearest(Real x) { return static_cast<Integer>(std::lround(x)); }

std::string Suffix(Integer n) { return Job().Flags.Pattern_Suffix_On ? "_" + std::to_string(n) : std::string(); }

bool Same_File(const std::string& a, const std::string& b)
{
    std::error_code e;
    // Two existing files are compared by identity, so links to one file match. When either is
    // absent only the paths can be compared, made absolute and normalized, so that ./a.bac equals
    // a.bac. The error_code forms keep a file system failure from throwing.
    if (fs::exists(a, e) && fs::exists(b, e)) return fs::equivalent(a, b, e);
    return fs::absolute(a, e).lexically_normal() == fs::absolute(b, e).lexically_normal();
}

// The files this run read a background or an observed pattern from.
std::vector<std::string> Files_Read()
{
    const Job_Model& m = Job();
    const std::string code(m.Patterns.Data_File_Name(0).trimmed());
    std::vector<std::string> v;
    // All patterns are gone through, not just the one being written, because its output name may
    // be a file that another pattern was read from.
    for (Integer k = 1; k <= std::min<Integer>(m.Flags.N_Patterns, NPATT); ++k) {
        const std::string data(m.Patterns.Data_File_Name(k).trimmed());
        // The data name is listed with and without its extension, so a match with either form
        // blocks the write.
        v.push_back(data + std::string(m.Patterns.Data_File_Ext(k).trimmed()));
        v.push_back(data);
        if (!m.Patterns.Bac_File_Flag(k)) continue;
        v.push_back(code + Suffix(k) + ".bac");
        v.push_back(data + ".bac");
    }
    return v;
}

// The title without a leading COMM keyword.
std::string Title_Text()
{
    const std::string t(Job().Flags.Title.trimmed());
    // At most 146 characters after the keyword are kept, then trimmed: "COMM Rutile" gives
    // "Rutile".
    if (t.rfind("COMM", 0) == 0) return std::string(halvane::text::Trimmed(t.substr(4, 146)));
    return t;
}

}  // namespace

void Write_Pattern_Point_File(Integer n)
{
    Job_Model& m = Job();
    const Pattern_Setup& p = m.Patterns;
    const Integer ppl = p.Ppl(n);
    if (ppl < 2 || ppl > 4) return;
    const std::string code(p.Data_File_Name(0).trimmed()), data(p.Data_File_Name(n).trimmed());
    // Both names the output can take are tested before Open_Files is called, since opening could
    // already destroy the content of an input file.
    for (const std::string& target : {code + Suffix(n) + ".bac", data + ".bac"})
        for (const std::string& read : Files_Read())
            if (Same_File(target, read)) {
                Write_Message(" => " + target + " was read by this run: the pattern file is not written over it");
                return;
            }
    m.Error.Error_Flag = false;
    Open_Files(-12, n, 0);
    if (m.Error.Error_Flag) {
        Error_Stop(m.Error.Error_Text.trimmed(), true);
        return;
    }
    const Integer u = Pattern_File_Unit, npts = p.NPTS(n);
    // The total zero shift, taken off every position written below: with z 0.05, a point held at
    // 10.05 is written as 10.00.
    const Real z = m.Globals.Pattern_Par(1, n) + m.Resolution.Zero_i(n);
    const bool equal = p.Constant_Step(n) == 1;
    const std::string code_field = p.Data_File_Name(0).str(), data_field = p.Data_File_Name(n).str();
    // YC holds no background yet, so the difference takes off both parts: observed 120, background
    // 15 and calculated 100 leave 5.
    auto value = [&](Integer i) {
        const Real b = Background_At_Point(i, n);
        return ppl == 2 ? b : m.Points.Y(i, n) - b - m.Points.YC(i, n);
    };
    // Here only YC is subtracted, so the background stays in the intensity: the point with 120
    // observed and 100 calculated gives 20. A negative variance counts as 0 to keep the square
    // root defined.
    if (ppl == 4) {
        io::Write_Formatted(u, "(A)", {"XYDATA"});
        io::Write_Formatted(u, "(A,A)", {"Zero-corrected difference pattern + background of:", code_field});
        io::Write_Formatted(u, "(A,F14.6)", {"INTER   1.0  1.0  0", p.Step(n)});
        io::Write_Formatted(u, "(A,F12.4)", {"TEMP  ", p.TSAMP(n)});
        io::Write_Formatted(u, "(A)", {"2Theta/TOF/E(KeV)     Intensity         Sigma"});
        io::Write_Formatted(u, "(A)", {std::string(45, '-')});
        for (Integer i = 1; i <= npts; ++i)
            io::Write_Formatted(u, "(F17.4,2F14.2)", {m.Points.TXV(i, n) - z, m.Points.Y(i, n) - m.Points.YC(i, n),
                                                      std::sqrt(std::max(m.Points.VAR(i, n), 0.0f))});
    } else if (equal) {
        io::Write_Formatted(u, "(3F16.6,A,A)", {p.Thmin(n) - z, p.Step(n), p.Thmax(n) - z,
                                                ppl == 2 ? "  Background of: " : "  Difference of: ",
                                                ppl == 2 ? data_field : code_field});
        std::vector<io::Out_Item> items;
        items.reserve(static_cast<std::size_t>(npts));
        // With a constant step the positions follow from the range in the header line, so only
        // intensities are written, rounded to integers, ten a line: 25 points take three lines.
        for (Integer i = 1; i <= npts; ++i) items.emplace_back(Nearest(value(i)));
        io::Write_Formatted(u, "(10I8)", items);
    } else {
        io::Write_Formatted(u, "(A,A)", {ppl == 2 ? "!  Background of: " : "!  Difference pattern for : ",
                                         ppl == 2 ? data_field : code_field});
        for (Integer i = 1; i <= npts; ++i) io::Write_Formatted(u, "(2F14.4)", {m.Points.TXV(i, n) - z, value(i)});
    }
    io::Close_Unit(u);
}

// Must run once per pattern, since a second call would add the background again. Without points
// the limits keep their starting values, 0 and 1.0e20.
Profile_Limits Merge_Background(Integer n)
{
    Job_Model& m = Job();
    const Integer job = m.Patterns.Job(n);
    const bool simulated = std::abs(job) > 1 && job != 4;
    Profile_Limits l;
    for (Integer i = 1; i <= m.Patterns.NPTS(n); ++i) {
        const Real b = Background_At_Point(i, n), t = m.Points.YC(i, n) + b;
        l.Background_Min = std::min(l.Background_Min, b);
        // Y is compared before it may be replaced on the next line, so the maximum covers the
        // values held on entry too.
        l.Profile_Max = std::max({l.Profile_Max, t, m.Points.Y(i, n)});
        if (simulated) m.Points.Y(i, n) = t;
        m.Points.YC(i, n) = t;
    }
    return l;
}

// Returns a reference to one array kept for the whole run: a value assigned through it serves
// every later simulated pattern until it is changed.
std::array<Integer, 8>& Simulation_Seed()
{
    static std::array<Integer, 8> seed{};
    return seed;
}

void Write_Simulated_Pattern(Integer n)
{
    Job_Model& m = Job();
    m.Error.Error_Flag = false;
    Open_Files(14, n, 0);
    if (m.Error.Error_Flag) {
        Error_Stop(m.Error.Error_Text.trimmed(), true);
        return;
    }
    // Seeding on each call keeps the noise under a caller's seed from depending on numbers drawn
    // earlier.
    Set_Random_Seed(Simulation_Seed());
    const Integer npts = m.Patterns.NPTS(n);
    std::vector<io::Out_Item> counts;
    counts.reserve(static_cast<std::size_t>(npts));
    for (Integer i = 1; i <= npts; ++i) {
        int k = 0;
        // A Poisson mean must be positive, so points at or below 0 keep a count of 0. The count
        // also goes back into Y, which then agrees with the file.
        if (m.Points.Y(i, n) > 0.0f) halvane::random::Random_Poisson(m.Points.Y(i, n), k);
        m.Points.Y(i, n) = static_cast<Real>(k);
        counts.emplace_back(k);
    }
    io::Write_Formatted(Simulated_Unit, "(3F16.6,2X,A)",
                        {m.Patterns.Thmin(n), m.Patterns.Step(n), m.Patterns.Thmax(n), Title_Text()});
    io::Write_Formatted(Simulated_Unit, "(8I10)", counts);
    io::Close_Unit(Simulated_Unit);
}

bool Rescale_By_Counter_File(Integer n)
{
    Job_Model& m = Job();
    const std::string name = std::string(m.Patterns.Data_File_Name(n).trimmed()) + ".dat";
    if (!io::File_Reading_Problem(name).empty()) {
        Write_Message(" => Counter file " + name + " not found: the calculated profile is not rescaled");
        return false;
    }
    // The file was read whole at the start as the pattern's data: one that no longer reads so
    // stops the run, as it would have then, rather than leave the profile rescaled in part.
    reading::Text_File file;
    // Data_Stop ends the run here; the code after each call relies on that and goes on as if the
    // text had been read.
    const auto refuse = [&](const std::string& refusal) {
        std::string text = " => Counter file " + name + ": " + refusal;
        if (const std::string cut = reading::Cut_Note(file); !cut.empty()) text += "\n => " + cut;
        Data_Stop(text);
    };
    if (const std::string refusal = reading::Read_Text_File(name, file); !refusal.empty()) refuse(refusal);
    const auto record = [&](std::size_t line) {
        if (line > file.lines.size())
            refuse(reading::Where(name, static_cast<int>(line)) + ": the file ends before this line, which its format gives");
        return reading::Line_Of(file, line - 1);
    };
    // Four title lines, the range, then five (counter, count) pairs a line.
    float first = 0.0f, step = 0.0f, last = 0.0f;
    const reading::Item range[] = {{first, "Thmin"}, {step, "Step"}, {last, "Thmax"}};
    if (const std::string refusal = reading::Read_Items(record(5), range, {.comment = "!"}); !refusal.empty()) refuse(refusal);
    const Integer npts = m.Patterns.NPTS(n);
    Integer rows = 0;
    if (step != 0.0f) {
        // Adding 1 counts both ends and 0.5 makes the truncation round: 10 to 20 in steps of 0.05
        // gives 201.5, so 201 rows, even if the division falls slightly short of 200. The clamp
        // turns a backward range into 0 and keeps the cast within the integer range.
        const double r = (static_cast<double>(last) - first) / step + 1.5;
        rows = std::isfinite(r) ? static_cast<Integer>(std::clamp(r, 0.0, 2147483647.0)) : 0;
    }
    const Integer count = std::min(rows, npts);
    if (count <= 0) {
        Write_Message(" => Counter file " + name + " gives no range: the calculated profile is not rescaled");
        return false;
    }
    // Each line read holds the pairs the file's range puts on it; those past the pattern's
    // points are read and left.
    std::vector<float> spare(10);
    std::size_t line = 5;
    for (Integer i = 0; i < count; i += 5) {
        // The pairs on a line follow the file's rows, not the pattern's points. With 201 rows and
        // 198 points, the line at i 195 still holds five pairs: three are stored and two go to
        // spare.
        const Integer on_line = std::min<Integer>(5, rows - i);
        std::vector<reading::Column> columns;
        for (Integer j = 0; j < on_line; ++j) {
            const bool kept = i + j < count;
            float& counter = kept ? m.Points.VAR(i + j + 1, n) : spare[static_cast<std::size_t>(2 * j)];
            float& counts = kept ? m.Points.Y(i + j + 1, n) : spare[static_cast<std::size_t>(2 * j + 1)];
            columns.push_back(Point_Column_Of(counter, halvane::patterns::Time_Count_Pairs[0]));
            columns.push_back(Point_Column_Of(counts, halvane::patterns::Time_Count_Pairs[1]));
        }
        if (const std::string refusal = reading::Read_Columns(record(++line), columns, true); !refusal.empty()) refuse(refusal);
    }
    double sum = 0.0;
    for (Integer k = 1; k <= count; ++k) sum += m.Points.VAR(k, n);
    const double mean = sum / count;
    // Guards the division below; at this point Y and VAR already hold the file's values, and only
    // YC is left as it was.
    if (mean == 0.0 || !std::isfinite(mean)) {
        Write_Message(" => Counter file " + name + " has a mean counter of 0: the calculated profile is not rescaled");
        return false;
    }
    // A counter of 1100 against a mean of 1000 scales the point by 1.1. Points beyond count, which
    // the file does not cover, keep their YC.
    for (Integer k = 1; k <= count; ++k)
        m.Points.YC(k, n) = static_cast<Real>(m.Points.YC(k, n) * (m.Points.VAR(k, n) / mean));
    return true;
}

}  // namespace bremtok::engine
