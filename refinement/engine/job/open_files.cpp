// The option table of the job's files and the code it drives, shared by both builds' Open_Files.
#include "refinement/engine/job/open_files.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_table.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

using namespace open_table;

// ---- The table -----------------------------------------------------------------------------

constexpr Try Bac_Update[] = {{"{C}{S}.bac", Mode::Unknown_Readwrite}, {"{D}.bac", Mode::Unknown_Readwrite}};
// A control file the user made read-only is still read: only a job that rewrites it needs more,
// and the writer says so.
constexpr Try Refined_Control[] = {{"{C}.new", Mode::Old_Readwrite}, {"{C}.new", Mode::Old_Read}};
constexpr Try Control[] = {{"{C}.pcr", Mode::Old_Readwrite}, {"{C}.pcr", Mode::Old_Read}};
constexpr Try Symmetry[] = {{"{C}.sym", Mode::Replace_Write}};
// Results pile up across runs: an existing file is opened at its end, and a missing one is
// created.
constexpr Try Results[] = {{"{C}.rpa", Mode::Append_Or_Create}};
// The tries are ordered. A given extension is tried first, but the fixed names from .uxd on follow
// it in any case, since they apply unconditionally; .dat alone needs a blank extension. A try that
// carries an extension stores it in the pattern, so after a successful open the pattern holds the
// extension of the file found.
constexpr Try Data[] = {
    {"{D}{E}", Mode::Old_Read_Rewind, When::Ext_Given},
    {"{D}.dat", Mode::Old_Read_Rewind, When::Ext_Blank, ".dat"},
    {"{D}.uxd", Mode::Old_Read_Rewind, When::Always, ".uxd"},
    {"{D}.acq", Mode::Old_Read_Rewind, When::Always, ".acq"},
    {"{D}.csv", Mode::Old_Read_Rewind, When::Always, ".csv"},
    {"{D}.udf", Mode::Old_Read_Rewind, When::Always, ".udf"},
    {"{D}.jcp", Mode::Old_Read_Rewind, When::Always, ".jcp"},
    {"{D}.xrdml", Mode::Old_Read_Rewind, When::Always, ".xrdml"},
};
// The first two tries exclude each other through the pattern's Int flag. The last three are
// shared, and reaching any of them sets Hkl_Fallback, which later decides the output name in
// Phase_Reflections.
constexpr Try Reflections_In[] = {
    {"{D}{E}", Mode::Old_Readwrite, When::Int_Pattern},
    {"{C}{P}{S}.hkl", Mode::Old_Readwrite, When::Not_Int_Pattern},
    {"{D}{S}.int", Mode::Old_Readwrite, When::Always, {}, true},
    {"hkl{P}{S}.hkl", Mode::Old_Readwrite, When::Always, {}, true},
    {"{C}{P}{S}.int", Mode::Old_Readwrite, When::Always, {}, true},
};
constexpr Try Fourier[] = {{"{C}{S}.fou", Mode::Replace_Readwrite}};
constexpr Try Reflections_Out[] = {{"{C}{S}.hkl", Mode::Replace_Write}};
constexpr Try Saved[] = {{"{C}.sav", Mode::Append_Or_Create}};
// The name depends on the Hkl_Fallback left by the latest option 6, so reading must come before
// writing. With phase 1 and a blank suffix, a job that got as far as hkl1.hkl writes hkl_out1.hkl;
// one that opened its own {C}1.hkl is written back under that name.
constexpr Try Phase_Reflections[] = {{"{C}{P}{S}.hkl", Mode::Replace_Write, When::Hkl_Fallback_Off},
                                     {"hkl_out{P}{S}.hkl", Mode::Replace_Write, When::Hkl_Fallback_On}};
// A selector n of -1 or more gives the plain name; n = -3 with a blank suffix and code abc gives
// abc3.prf. The conditions are complementary, so one try applies per call.
constexpr Try Profile[] = {{"{C}{S}.prf", Mode::Replace_Write_Atomic, When::Plain_Selector},
                           {"{C}{S}{Q}.prf", Mode::Replace_Write_Atomic, When::Phase_Selector}};
constexpr Try Bac_Read[] = {{"{C}{S}.bac", Mode::Old_Read_If_Exists}, {"{D}.bac", Mode::Old_Read_If_Exists}};
constexpr Try Resolution[] = {{"{I}", Mode::Old_Read}};
constexpr Try Simulated[] = {{"{C}{S}.sim", Mode::Replace_Write}};
constexpr Try Drawing[] = {{"{C}{P}.sch", Mode::Replace_Write}};
constexpr Try New_Control[] = {{"{C}.new", Mode::Replace_Write_Users}};
constexpr Try Fourier_Input[] = {{"{C}.ins", Mode::Replace_Write, When::Pattern_Zero},
                                 {"{C}{S}.inp", Mode::Replace_Write, When::Pattern_Not_Zero}};
constexpr Try Atoms[] = {{"{C}{P}.atm", Mode::Replace_Write}};
constexpr Try Contribution[] = {{"{C}{P}{S}.sub", Mode::Replace_Write}};
constexpr Try Numerical_Profile[] = {{"{C}.shp", Mode::Old_Read}, {"global.shp", Mode::Old_Read}};
constexpr Try Correction[] = {{"{C}{S}.cor", Mode::Old_Read}, {"cor{S}.cor", Mode::Old_Read}};
constexpr Try Clusters[] = {{"{C}{P}_cltr.int", Mode::Replace_Write, When::Pattern_Below_2},
                            {"{C}{P}{S}_cltr.int", Mode::Replace_Write, When::Pattern_From_2}};
constexpr Try Microstructure[] = {{"{C}{P}{S}.mic", Mode::Replace_Write}};
constexpr Try Spf[] = {{"{C}.spf", Mode::Replace_Write}};
constexpr Try Edma[] = {{"edma.input", Mode::Replace_Write}};

// An option with two rows opens both files in order.
constexpr Option Options[] = {
    {-12, 12, Bac_Update, Failure::Own_Text, " => Error opening a BAC-file: {D}.bac"},
    {-1, 1, Refined_Control, Failure::Generic, {}, true},
    {1, 1, Control, Failure::Generic, {}, true},
    {2, 7, Listing, Failure::Stop},
    {2, 8, Summary, Failure::Generic, {}, true},
    {3, 3, Symmetry},
    {4, 2, Results},
    {5, 4, Data, Failure::Needed, "The data file of pattern {N}"},
    {6, 15, Reflections_In, Failure::Needed, "The reflection file of phase {P}"},
    {7, 9, Fourier},
    {8, 10, Reflections_Out},
    {9, 11, Saved},
    {10, 16, Phase_Reflections},
    {11, 17, Profile},
    {12, 12, Bac_Read, Failure::Own_Text, " => Error opening a BAC-file: {C}{S}.bac   - or - {D}.bac"},
    {13, 13, Resolution, Failure::Own_Text, "Error opening Instrumental Resolution File: {I}"},
    {14, 14, Simulated},
    {15, 18, Drawing},
    {16, 19, New_Control},
    {17, 21, Fourier_Input},
    {18, 22, Atoms},
    {19, 23, Contribution},
    {20, 24, Numerical_Profile},
    {21, 25, Correction},
    {22, 26, Clusters},
    {24, 29, Microstructure},
    {25, 31, Spf},
    {26, 32, Edma},
};

// ---- The code the table drives ---------------------------------------------------------------

constexpr std::array<std::string_view, NPHT> Phase_Numbers = {"1 ", "2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 ",
                                                              "9 ", "10", "11", "12", "13", "14", "15", "16"};

// One open request. n serves two readings: a positive value is a phase number for {P}, a negative
// one a selector whose negation fills {Q}. The values arrive unchecked; Parts_Valid tests just
// those that a template names.
struct Call {
    Integer nopf, p, n;
};

// The name parts a template uses must exist for the call: a pattern 0..NPATT (1..NPATT where
// an extension or a resolution file is named), a phase 1..NPHT.
bool Parts_Valid(std::string_view tmpl, const Call& c)
{
    // {E} and {I} read tables that are used from pattern 1 on, while {D} may also take slot 0,
    // where the code itself is stored. So p = 0 passes for {D}.bac and fails for {D}{E}. {C} reads
    // slot 0 whatever p is and needs no check.
    const bool pattern_only = tmpl.find("{E}") != std::string_view::npos || tmpl.find("{I}") != std::string_view::npos;
    if ((pattern_only || tmpl.find("{D}") != std::string_view::npos) && (c.p < (pattern_only ? 1 : 0) || c.p > NPATT))
        return false;
    if (tmpl.find("{P}") != std::string_view::npos && (c.n < 1 || c.n > NPHT)) return false;
    // The selector is stored negated: n = -3 is tested as phase 3, and zero or a positive n is
    // refused.
    if (tmpl.find("{Q}") != std::string_view::npos && (-c.n < 1 || -c.n > NPHT)) return false;
    return true;
}

// The parts a name template is made of, without trailing blanks.
struct Name_Parts {
    // These are views, so the strings behind them must outlive the call to Expand_Parts, which
    // copies the characters into its result.
    std::string_view code, data, ext, suffix, phase, phase_selected, resolution, pattern;
};

// Replaces each {X} by its part and copies everything else. With code abc, phase 2 and suffix _1,
// {C}{P}{S}.hkl becomes abc2_1.hkl. An empty part vanishes without a separator, and a braced
// letter not listed in the switch is dropped.
std::string Expand_Parts(std::string_view tmpl, const Name_Parts& parts)
{
    std::string out;
    for (std::size_t i = 0; i < tmpl.size(); ++i) {
        // The length test must stand before the look at tmpl[i + 2], which would otherwise read
        // past the end of a template ending in an open brace.
        if (tmpl[i] != '{' || i + 2 >= tmpl.size() || tmpl[i + 2] != '}') {
            out += tmpl[i];
            continue;
        }
        switch (tmpl[i + 1]) {
            case 'C': out += parts.code; break;
            case 'D': out += parts.data; break;
            case 'E': out += parts.ext; break;
            case 'S': out += parts.suffix; break;
            case 'P': out += parts.phase; break;
            case 'Q': out += parts.phase_selected; break;
            case 'I': out += parts.resolution; break;
            case 'N': out += parts.pattern; break;
        }
        // Moves to the closing brace; the loop's own increment then steps over it.
        i += 2;
    }
    return out;
}

// Fills in all the parts, including those the template does not use, so each table index is
// range-checked here even after Parts_Valid. A part whose index is out of range becomes empty.
std::string Expand(std::string_view tmpl, const Call& c)
{
    const Job_Model& m = Job();
    const bool pattern = c.p >= 0 && c.p <= NPATT, named = c.p >= 1 && c.p <= NPATT;
    const std::string number = std::to_string(c.p);
    // At most one of {P} and {Q} has text: n = 5 gives 5 and nothing, n = -5 the reverse, and n =
    // 0 leaves both empty, because Phase_Number_Text returns an empty view outside 1..NPHT.
    return Expand_Parts(tmpl, {m.Patterns.Data_File_Name(0).trimmed(),
                               pattern ? m.Patterns.Data_File_Name(c.p).trimmed() : std::string_view{},
                               named ? m.Patterns.Data_File_Ext(c.p).trimmed() : std::string_view{},
                               m.Flags.Pattern_Suffix.trimmed(), text::Trimmed(Phase_Number_Text(c.n)),
                               text::Trimmed(Phase_Number_Text(-c.n)),
                               named ? m.Patterns.Irf_File(c.p).trimmed() : std::string_view{}, number});
}

// Decides whether a try takes part in this call. For p outside 1..NPATT both extension conditions
// are false, so such tries are skipped, while Not_Int_Pattern is true, so that a phase file can be
// sought without a valid pattern.
bool Applies(When w, const Call& c)
{
    const Job_Model& m = Job();
    const bool pattern_ok = c.p >= 1 && c.p <= NPATT;
    switch (w) {
        case When::Always: return true;
        case When::Ext_Given: return pattern_ok && !m.Patterns.Data_File_Ext(c.p).blank();
        case When::Ext_Blank: return pattern_ok && m.Patterns.Data_File_Ext(c.p).blank();
        case When::Int_Pattern: return pattern_ok && m.Patterns.Int(c.p);
        case When::Not_Int_Pattern: return !(pattern_ok && m.Patterns.Int(c.p));
        case When::Hkl_Fallback_Off: return !m.Flags.Hkl_Fallback;
        case When::Hkl_Fallback_On: return m.Flags.Hkl_Fallback;
        case When::Plain_Selector: return c.n >= -1;
        case When::Phase_Selector: return c.n < -1;
        case When::Pattern_Zero: return c.p == 0;
        case When::Pattern_Not_Zero: return c.p != 0;
        case When::Pattern_Below_2: return c.p < 2;
        case When::Pattern_From_2: return c.p >= 2;
    }
    return false;
}

// Makes a single attempt and returns true when the unit is open. The modes for files written whole
// return straight from Open_Whole_File; the others choose options for the common Open_Unit at the
// end.
bool Open_One(Integer unit, const std::string& name, Mode mode)
{
    namespace fs = std::filesystem;
    // With an error code the file system queries do not throw; a query that fails counts as a
    // missing file.
    std::error_code ec;
    io::Open_Options o;
    switch (mode) {
        case Mode::Old_Readwrite: o = {io::Open_Status::Old, io::Open_Action::Readwrite}; break;
        case Mode::Old_Unless_Starting:
            // Compares the first eight characters of the code, case included, so a code such as
            // starting2 matches as well. A match creates the file afresh instead of requiring an
            // old one.
            o = Job().Patterns.Data_File_Name(0).trimmed().substr(0, 8) == "starting"
                    ? io::Open_Options{io::Open_Status::Replace, io::Open_Action::Readwrite}
                    : io::Open_Options{io::Open_Status::Old, io::Open_Action::Readwrite};
            break;
        case Mode::Old_Read: o = {io::Open_Status::Old, io::Open_Action::Read}; break;
        case Mode::Old_Read_Rewind: o = {io::Open_Status::Old, io::Open_Action::Read, io::Open_Position::Rewind}; break;
        case Mode::Replace_Write: o = {io::Open_Status::Replace, io::Open_Action::Write}; break;
        case Mode::Replace_Write_Atomic: return io::Open_Whole_File(unit, name) == 0;
        case Mode::Replace_Write_Listing: return io::Open_Whole_File(unit, name, io::Whole_Kind::Listing) == 0;
        case Mode::Replace_Write_Users: return io::Open_Whole_File(unit, name, io::Whole_Kind::Users_File) == 0;
        case Mode::Replace_Readwrite: o = {io::Open_Status::Replace, io::Open_Action::Readwrite}; break;
        case Mode::Unknown_Readwrite: o = {io::Open_Status::Unknown, io::Open_Action::Readwrite}; break;
        case Mode::Append_Or_Create:
            o = fs::exists(name, ec) ? io::Open_Options{io::Open_Status::Old, io::Open_Action::Write, io::Open_Position::Append}
                                     : io::Open_Options{io::Open_Status::Replace, io::Open_Action::Write};
            break;
        case Mode::Old_Read_If_Exists:
            // A directory or other special file of that name is turned down here, before any open.
            if (!fs::is_regular_file(name, ec)) return false;
            o = {io::Open_Status::Old, io::Open_Action::Read};
            break;
    }
    return io::Open_Unit(unit, name, o) == 0;
}

void Set_Error(std::string text_value)
{
    Job_Error& e = Job().Error;
    e.Error_Text = text_value;
    e.Error_Flag = true;
}

// A file the run needs and could not open, under every name it was looked for by (each with the
// reason its open failed): the first that exists says why it cannot be read, else none exists.
std::string Needed_File_Text(std::string_view what, const std::vector<std::pair<std::string, std::string>>& tried)
{
    namespace fs = std::filesystem;
    const std::string head = " => " + std::string(what);
    for (const auto& [name, reason] : tried) {
        std::error_code ec;
        if (!fs::exists(name, ec)) continue;
        const std::string problem = io::File_Reading_Problem(name);
        // Readable, but not as the job opens it (for writing too).
        return head + " cannot be read: " +
               (problem.empty() ? "The file " + name + " cannot be opened (" + reason + ")" : problem);
    }
    // No try applied to the call, so there is no name to show.
    if (tried.empty()) return head + " does not exist";
    // Builds the list as a sentence: one name gives "a", two "a (nor b)", three "a (nor b or c)",
    // four "a (nor b, c or d)". The test for i == 1 comes first so that a second name that is also
    // the last gets the bracket.
    std::string s = head + " does not exist: " + tried.front().first;
    for (std::size_t i = 1; i < tried.size(); ++i)
        s += (i == 1 ? " (nor " : i + 1 == tried.size() ? " or " : ", ") + tried[i].first;
    return tried.size() > 1 ? s + ")" : s;
}

// Runs one row of the table: its tries in order until one opens, then its failure.
void Open_Row(const Option& row, const Call& c)
{
    Job_Model& m = Job();
    // Set before any attempt, so it names this row's unit even when nothing opens.
    m.Flags.Last_Unit = row.unit;
    std::string first_name, first_reason;
    std::vector<std::pair<std::string, std::string>> tried;
    for (const Try& t : row.tries) {
        // The condition is tested before the parts. A try meant for another kind of call is passed
        // over instead of being reported as illegal: option 11 with n = 0 never has its {Q} name
        // checked.
        if (!Applies(t.when, c)) continue;
        // An illegal part ends the whole row with its own message; later tries and the row's
        // failure rule are not used.
        if (!Parts_Valid(t.name, c)) {
            Set_Error(io::Format("(a,i0,a,i0,a,i0)", {" => Illegal pattern or phase for option nopf:", c.nopf,
                                                      " pattern:", c.p, " phase:", c.n}));
            return;
        }
        if (!t.data_ext.empty()) m.Patterns.Data_File_Ext(c.p) = t.data_ext;
        if (t.hkl_fallback) m.Flags.Hkl_Fallback = true;
        const std::string name = Expand(t.name, c);
        // Holds the name of the latest attempt: the opened file after a success, the last one
        // tried after a failure, which the stop below reports.
        m.Error.Last_File_Name = name;
        if (Open_One(row.unit, name, t.mode)) return;
        // Two tries can give the same name, as {D}{E} and {D}.uxd do when the extension is .uxd.
        // Each name is listed once, with the reason of its first failure.
        if (std::none_of(tried.begin(), tried.end(), [&](const auto& t2) { return t2.first == name; }))
            tried.emplace_back(name, io::Open_Failure_Reason());
        if (first_name.empty()) {
            first_name = name;
            first_reason = io::Open_Failure_Reason();
        }
    }
    // Reached when no applicable try opened.
    switch (row.failure) {
        case Failure::Generic: Set_Open_Error(row.unit); break;
        case Failure::Own_Text: Set_Error(Expand(row.error_text, c)); break;
        case Failure::Needed: Set_Error(Needed_File_Text(Expand(row.error_text, c), tried)); break;
        case Failure::Stop: Open_Failure_Stop(row.unit, m.Error.Last_File_Name.trimmed()); break;
    }
    if (!row.with_reason || first_reason.empty()) return;
    // The last try's reason where the text names that file, else the first name's.
    const bool named = row.failure == Failure::Generic;
    const std::string reason = named ? io::Open_Failure_Reason() : first_name + ": " + first_reason;
    m.Error.Error_Text = std::string(m.Error.Error_Text.trimmed()) + " (" + reason + ")";
}

}  // namespace

// The two-character text keeps its trailing blank, which callers trim. Expand relies on the empty
// result for numbers outside 1..NPHT, as it passes both n and -n.
std::string_view Phase_Number_Text(Integer n)
{
    return (n >= 1 && n <= NPHT) ? Phase_Numbers[static_cast<std::size_t>(n - 1)] : std::string_view{};
}

int Write_Blocks_And_Close(Integer unit, const std::function<void(Record_Blocks&)>& fill)
{
    Record_Blocks blocks;
    blocks.unit = unit;
    fill(blocks);
    // The status of Finish decides how the unit is closed, so it must be known first. After a
    // failed write the result of the discarding close is ignored, and the caller gets the write's
    // status.
    const int status = blocks.Finish();
    if (status == 0) return io::Close_Unit(unit);
    io::Close_Unit(unit, true);
    return status;
}

int Write_Records_And_Close(Integer unit, std::span<const std::string> records)
{
    return Write_Blocks_And_Close(unit, [&](Record_Blocks& blocks) {
        for (const std::string& r : records) blocks.Add(r);
    });
}

std::string Write_Failure_Text(std::string_view file_name)
{
    return " => " + io::Write_Failure_Message(file_name);
}

void Report_Write_Failure(std::string_view file_name)
{
    Job_Error& e = Job().Error;
    e.Error_Text = Write_Failure_Text(file_name);
    e.Error_Flag = true;
    Write_Message(e.Error_Text.trimmed());
}

// The suffix is shared state: {S} reads this flag and not the p of the open call. It has to be set
// for a pattern before that pattern's files are opened, or the names carry the previous one.
void Set_Pattern_Suffix(Integer p)
{
    Job_Flags& f = Job().Flags;
    if (f.Pattern_Suffix_On)
        f.Pattern_Suffix = p <= 0 ? std::string("_") : io::Format("(a,i0)", {"_", p});
    else
        f.Pattern_Suffix = "";
}

bool Open_Table_Rows(Integer nopf, Integer p, Integer n) { return Open_Table_Rows(nopf, p, n, {}); }

// Replacement is per option, not per row: since option 2 has two engine rows, a single own row for
// it displaces both the listing and the summary. Own rows for other options have no effect on the
// call.
bool Open_Table_Rows(Integer nopf, Integer p, Integer n, std::span<const Option> own_rows)
{
    const Call c{nopf, p, n};
    bool own = false;
    for (const Option& row : own_rows) own = own || row.nopf == nopf;
    bool found = false;
    for (const Option& row : own ? own_rows : std::span<const Option>(Options)) {
        if (row.nopf != nopf) continue;
        found = true;
        // Clears what an earlier phase left behind; otherwise a phase whose own file opens would
        // still have its output sent to the hkl_out name.
        if (nopf == 6) Job().Flags.Hkl_Fallback = false;
        // A row that fails does not stop the next one. The returned true means that a row exists,
        // not that a file opened, so callers must look at Error_Flag.
        Open_Row(row, c);
    }
    return found;
}

// Expands the names straight from the code, without reading the job model, so it can run before a
// job is set up. For code abc the list starts with abc.dat and abc.uxd and, after the other data
// names, goes on with abc, abc1.hkl, abc.int, hkl1.hkl and abc1.int.
std::vector<std::string> Observation_File_Names(std::string_view code)
{
    const std::string c(text::Trimmed(code));
    const Name_Parts parts{c, c, {}, {}, text::Trimmed(Phase_Number_Text(1)), {}, {}, {}};
    std::vector<std::string> names;
    for (std::span<const Try> tries : {std::span<const Try>(Data), std::span<const Try>(Reflections_In)})
        for (const Try& t : tries)
            if (t.when != When::Ext_Given) names.push_back(Expand_Parts(t.name, parts));
    return names;
}

void Set_Illegal_Option(Integer nopf) { Set_Error(io::Format("(a,i0)", {" => Illegal option nopf:", nopf})); }

}  // namespace bremtok::engine
