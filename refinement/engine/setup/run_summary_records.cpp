// Opening records of the run-summary file and the title line of the symmetry file.
#include "refinement/engine/setup/run_summary_records.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/job/setup_lines.h"
#include "refinement/engine/setup/run_conditions.h"

namespace bremtok::engine {

namespace io = halvane::io;
using namespace setup_lines;

namespace {

constexpr int Run_Summary_Unit = 2;
constexpr int Symmetry_Unit = 3;

using Pattern_Value = Integer (*)(const Job_Model&, Integer);

// The signed Nba of the control file: the job keeps its sign apart.
Integer Signed_Nba(const Job_Model& m, Integer p)
{
    // With Nba 6 and Bkg_Sign -1 the record shows -6; with any other Bkg_Sign the stored Nba is
    // written unchanged.
    return m.Patterns.Bkg_Sign(p) == -1 ? -m.Patterns.Nba(p) : m.Patterns.Nba(p);
}

// A per-pattern record: its tag, format and the values it takes, in order.
struct Pattern_Record {
    // The values are called one after another, so their order is the column order and has to
    // follow the names in the REM record above them. The format must have room for them all, or
    // the record would be broken in two.
    std::string_view tag, format;
    std::vector<Pattern_Value> values;
};

// These lambdas capture nothing, which lets them convert to the plain function pointer
// Pattern_Value. JOB_FIELD takes the pattern number only to share that type and ignores it, so one
// record can mix job and pattern values.
#define PATTERN_FIELD(name) [](const Job_Model& m, Integer p) -> Integer { return m.Patterns.name(p); }
#define JOB_FIELD(name) [](const Job_Model& m, Integer) -> Integer { return m.Flags.name; }

// The file's fixed vocabulary: each REM record and the records it heads (empty tag: none).
struct Record_Group {
    std::string_view rem_format, rem_first, rem_second;
    Pattern_Record record;
    bool per_pattern;
};

// The table is built on the first call and kept, and its order is the order of the records in the
// file. The tags GLB1, OUT1 and OUT2 each head two different layouts, so a record is told by the
// REM record before it and not by its tag alone. A repeat count may exceed the number of values:
// 10(i4,2x) with five values just stops early.
const std::vector<Record_Group>& Record_Groups()
{
    static const std::vector<Record_Group> groups = {
        {"(a)", "REM   NPHASE    IDUM   IASG    NRELL   ICRYG ", "",
         {"GLB1 ", "(a,5(i5,3x))", {JOB_FIELD(Nph), JOB_FIELD(Dum), JOB_FIELD(Ias), JOB_FIELD(Nre), JOB_FIELD(Cry)}},
         false},
        {"(a)", "REM   JOBTYP   NPROF  NBCKGD   NEXCRG   NSCAT   NORI", "",
         {"GLB1 ", "(a,6(i5,3x))",
          {PATTERN_FIELD(Job), PATTERN_FIELD(Npr), Signed_Nba, PATTERN_FIELD(Nex), PATTERN_FIELD(Nsc), PATTERN_FIELD(Nor)}},
         true},
        {"(a)", "REM    IWGT    ILOR   IRESO    ISTEP    IXUNIT  ICORR ", "",
         {"GLB2 ", "(a,6(i5,3x))",
          {PATTERN_FIELD(Iwg), PATTERN_FIELD(Ilo), PATTERN_FIELD(Res), PATTERN_FIELD(Ste), PATTERN_FIELD(Uni),
           PATTERN_FIELD(Cor)}},
         true},
        {"(a,a)", "REM  ", " IOT   IPL   IPC   MAT   NXT  lst1  lst2  lst3  NLIN  PL_PRF",
         {"OUT1 ", "(a,10(i4,2x))",
          {PATTERN_FIELD(Ipr), PATTERN_FIELD(Ppl), PATTERN_FIELD(Ioc), JOB_FIELD(Mat), JOB_FIELD(Pcr), PATTERN_FIELD(Ls1),
           PATTERN_FIELD(Ls2), PATTERN_FIELD(Ls3), JOB_FIELD(NLI), PATTERN_FIELD(Prf)}},
         true},
        {"(a,a)", "REM  ", " instr  JCIL  JSY  jlkh  jfou ISHOR ianaly",
         {"OUT2 ", "(a,7(i4,2x))",
          {PATTERN_FIELD(Ins), JOB_FIELD(Rpa), JOB_FIELD(Sym), PATTERN_FIELD(Hkl), PATTERN_FIELD(Fou), JOB_FIELD(Sho),
           PATTERN_FIELD(Ana)}},
         true},
        {"(a)", "REM    MAT   NXT   NLIN  JCIL  JSY  ISHOR ", "",
         {"OUT1 ", "(a,6(i4,2x))",
          {JOB_FIELD(Mat), JOB_FIELD(Pcr), JOB_FIELD(NLI), JOB_FIELD(Rpa), JOB_FIELD(Sym), JOB_FIELD(Sho)}},
         false},
        {"(a)", "REM    IOT   IPL   IPC  LST1  LST2  LST3  ", "",
         {"OUT2 ", "(a,10(i4,2x))",
          {PATTERN_FIELD(Ipr), PATTERN_FIELD(Ppl), PATTERN_FIELD(Ioc), PATTERN_FIELD(Ls1), PATTERN_FIELD(Ls2),
           PATTERN_FIELD(Ls3)}},
         true},
        {"(a)", "REM  PL_PRF INSTR  JLKH JFOU  IANALY", "",
         {"OUT3 ", "(a,10(i4,2x))",
          {PATTERN_FIELD(Prf), PATTERN_FIELD(Ins), PATTERN_FIELD(Hkl), PATTERN_FIELD(Fou), PATTERN_FIELD(Ana)}},
         true},
    };
    return groups;
}

#undef PATTERN_FIELD
#undef JOB_FIELD

void Write_Values(const Pattern_Record& r, Integer p)
{
    const Job_Model& m = Job();
    // The tag goes in first because each format opens with an "a" for it, and the integers then
    // follow in table order.
    std::vector<io::Out_Item> items{r.tag};
    for (Pattern_Value v : r.values) items.emplace_back(v(m, p));
    Write(Run_Summary_Unit, r.format, std::span<const io::Out_Item>(items));
}

// Makes a string of its own from the view that Title_Proper gives, with the trailing blanks cut.
std::string Title_Text() { return std::string(halvane::text::Trimmed(Title_Proper())); }

}  // namespace

void Write_Symmetry_Title() { Write(Symmetry_Unit, "(1x,a)", {Title_Text()}); }

void Write_Run_Summary_Records()
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    const std::string title = Title_Text();
    Write(Run_Summary_Unit, "(a,a)", {"TITL ", title});
    // Entry 0 of the data-file names holds the name of the control file; the patterns start at 1.
    Write(Run_Summary_Unit, "(a,a)", {"FILES => PCR-file : ", ps.Data_File_Name(0).trimmed()});
    // Each name in its whole field; past 20 names the format starts again on a new record.
    std::vector<io::Out_Item> files{"FILES => DAT-files: "};
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) files.emplace_back(std::string_view(ps.Data_File_Name(p)));
    Write(Run_Summary_Unit, "(a,20a)", std::span<const io::Out_Item>(files));
    Write(Run_Summary_Unit, "(a,a)", {"DATE & TIME ", std::string_view(m.Flags.Date_Line)});
    for (const Record_Group& g : Record_Groups()) {
        // The number of texts has to agree with the REM format: "(a)" goes with an empty second
        // text, "(a,a)" with two.
        if (g.rem_second.empty())
            Write(Run_Summary_Unit, g.rem_format, {g.rem_first});
        else
            Write(Run_Summary_Unit, g.rem_format, {g.rem_first, g.rem_second});
        if (!g.per_pattern) {
            // The pattern number is only a filler here, since the records marked as not per
            // pattern are made of JOB_FIELD values, which ignore it.
            Write_Values(g.record, 1);
            continue;
        }
        // The REM record is written once and then one record for each pattern, so three patterns
        // give one heading and three lines in pattern order. The lines carry no pattern number;
        // their position alone tells them apart.
        for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) Write_Values(g.record, p);
    }
}

}  // namespace bremtok::engine
