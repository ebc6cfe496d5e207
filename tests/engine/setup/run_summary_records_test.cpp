// The opening records of the run-summary file, read back field by field, and the title of the
// symmetry file; with 3 patterns and with 22 (the file-name record runs on to a second record).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/work_dir.h"
#include "engine/setup_job.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/setup/run_summary_records.h"

namespace {

using namespace bremtok::engine;
namespace io = halvane::io;
using bremtok_test::Read_File;
using bremtok_test::Setup_Job;
using bremtok_test::Split_Lines;
using bremtok_test::Work_Dir;
using Lines = std::vector<std::string>;

// A job whose every flag has a value of its own: pattern p's items are 10 p + k.
Job_Model& Flag_Job(int patterns)
{
    Job_Model& m = Setup_Job(patterns);
    Job_Flags& f = m.Flags;
    // The expected records hold this title without its leading COMM and without the three blanks
    // at its end: "TITL  Flags of every kind" in the summary and "  Flags of every kind" in the
    // symmetry file.
    f.Title = "COMM Flags of every kind   ";
    f.Date_Line = "Date: 19/12/2026  Time: 15:30:00";
    f.Nph = 1, f.Dum = 2, f.Ias = 3, f.Nre = 4, f.Cry = 0;
    f.Mat = 5, f.Pcr = 6, f.NLI = 7, f.Rpa = 1, f.Sym = 1, f.Sho = 8;
    Pattern_Setup& ps = m.Patterns;
    // Index 0 is the job itself, not a pattern: this name comes back in the PCR-file record and
    // gives flags.rpa, the file that Written_Records reads.
    ps.Data_File_Name(0) = "flags";
    for (Integer p = 1; p <= patterns; ++p) {
        ps.Data_File_Name(p) = "data_" + std::to_string(p);
        // The offsets 1 to 6 are used three times over, but never twice in one record, so two
        // swapped items of a pattern show up. Pattern 2 has b = 20: its Job is 21, its Iwg 21 and
        // its Ana 31.
        const Integer b = 10 * p;
        ps.Job(p) = b + 1, ps.Npr(p) = b + 2, ps.Nba(p) = b + 3, ps.Nex(p) = b + 4, ps.Nsc(p) = b + 5,
        ps.Nor(p) = b + 6;
        ps.Iwg(p) = b + 1, ps.Ilo(p) = b + 2, ps.Res(p) = b + 3, ps.Ste(p) = b + 4, ps.Uni(p) = b + 5,
        ps.Cor(p) = b + 6;
        ps.Ipr(p) = b + 1, ps.Ppl(p) = b + 2, ps.Ioc(p) = b + 3, ps.Ls1(p) = b + 4, ps.Ls2(p) = b + 5,
        ps.Ls3(p) = b + 6;
        ps.Prf(p) = b + 7, ps.Ins(p) = b + 8, ps.Hkl(p) = b + 9, ps.Fou(p) = b + 10, ps.Ana(p) = b + 11;
    }
    ps.Bkg_Sign(1) = -1;  // the control file's Nba was negative
    return m;
}

// The integers of a record after its five-character tag.
std::vector<int> Values(const std::string& record)
{
    std::vector<int> v;
    // A record shorter than its tag makes substr throw, which fails the test instead of yielding
    // an empty list.
    std::string rest = record.substr(5);
    std::size_t at = 0;
    while (at < rest.size()) {
        while (at < rest.size() && rest[at] == ' ') ++at;
        // Blanks at the end of a record lead here; without this exit stoi would get an empty
        // string and throw.
        if (at == rest.size()) break;
        std::size_t end = rest.find(' ', at);
        // The last number has no blank after it and runs to the end of the record. Numbers are
        // split at blanks alone, so two that touch would be read as one.
        if (end == std::string::npos) end = rest.size();
        v.push_back(std::stoi(rest.substr(at, end - at)));
        at = end;
    }
    return v;
}

// Runs the whole job the given number of times in the current directory and returns every line of
// the summary. The caller must have made its Work_Dir first, because the file is appended to and
// one left by another test would add its lines.
Lines Written_Records(int patterns, int runs)
{
    for (int r = 0; r < runs; ++r) {
        Flag_Job(patterns);
        Open_Files(4, 1, 1);
        EXPECT_FALSE(Job().Error.Error_Flag);
        Write_Run_Summary_Records();
        // Unit 2 carries the summary; it is closed before the next run opens the file again and
        // before Read_File looks at it.
        io::Close_Unit(2);
    }
    return Split_Lines(Read_File("flags.rpa"));
}

// The field of one data file name: the name at the left, then blanks up to 512 characters.
std::string Name_Field(int p)
{
    std::string t(512, ' ');
    const std::string n = "data_" + std::to_string(p);
    t.replace(0, n.size(), n);
    return t;
}

// The records after the file names: the REM records and the values under them, by pattern.
void Expect_Flag_Records(const Lines& r, std::size_t at, int patterns)
{
    // Each call moves on by one record, so the checks below must stay in the order of the file.
    // With at() a file that ends too soon throws instead of being read past its end.
    auto next = [&]() -> const std::string& { return r.at(at++); };
    EXPECT_EQ(next(), "REM   NPHASE    IDUM   IASG    NRELL   ICRYG ");
    EXPECT_EQ(next(), "GLB1     1       2       3       4       0");  // a trailing 3x writes nothing
    EXPECT_EQ(next(), "REM   JOBTYP   NPROF  NBCKGD   NEXCRG   NSCAT   NORI");
    for (int p = 1; p <= patterns; ++p) {
        const std::string& l = next();
        EXPECT_EQ(l.substr(0, 5), "GLB1 ");
        const int b = 10 * p;
        // Only pattern 1 has its background sign at -1, so its third item is -13, while pattern 2
        // shows 23.
        EXPECT_EQ(Values(l), (std::vector<int>{b + 1, b + 2, p == 1 ? -(b + 3) : b + 3, b + 4, b + 5, b + 6})) << p;
        // Six groups of eight characters follow the tag, and the last one lacks its three closing
        // blanks: 5 + 48 - 3 = 50.
        EXPECT_EQ(l.size(), 5u + 6u * 8u - 3u);
    }
    EXPECT_EQ(next(), "REM    IWGT    ILOR   IRESO    ISTEP    IXUNIT  ICORR ");
    for (int p = 1; p <= patterns; ++p) {
        const std::string& l = next();
        EXPECT_EQ(l.substr(0, 5), "GLB2 ");
        const int b = 10 * p;
        EXPECT_EQ(Values(l), (std::vector<int>{b + 1, b + 2, b + 3, b + 4, b + 5, b + 6})) << p;
    }
    EXPECT_EQ(next(), "REM   IOT   IPL   IPC   MAT   NXT  lst1  lst2  lst3  NLIN  PL_PRF");
    for (int p = 1; p <= patterns; ++p) {
        const std::string& l = next();
        EXPECT_EQ(l.substr(0, 5), "OUT1 ");
        const int b = 10 * p;
        // The 5, 6 and 7 are Mat, Pcr and NLI, which belong to the job and are repeated in the
        // record of each pattern.
        EXPECT_EQ(Values(l), (std::vector<int>{b + 1, b + 2, b + 3, 5, 6, b + 4, b + 5, b + 6, 7, b + 7})) << p;
        EXPECT_EQ(l.size(), 5u + 10u * 6u - 2u);
    }
    EXPECT_EQ(next(), "REM   instr  JCIL  JSY  jlkh  jfou ISHOR ianaly");
    for (int p = 1; p <= patterns; ++p) {
        const std::string& l = next();
        EXPECT_EQ(l.substr(0, 5), "OUT2 ");
        const int b = 10 * p;
        EXPECT_EQ(Values(l), (std::vector<int>{b + 8, 1, 1, b + 9, b + 10, 8, b + 11})) << p;
    }
    EXPECT_EQ(next(), "REM    MAT   NXT   NLIN  JCIL  JSY  ISHOR ");
    // The job's flags now stand alone in one record. The tags OUT1 and OUT2 have been used above
    // with other contents, so a record is known by its place after a REM record, not by its tag.
    EXPECT_EQ(next(), "OUT1    5     6     7     1     1     8");
    EXPECT_EQ(next(), "REM    IOT   IPL   IPC  LST1  LST2  LST3  ");
    for (int p = 1; p <= patterns; ++p) {
        const std::string& l = next();
        EXPECT_EQ(l.substr(0, 5), "OUT2 ");
        const int b = 10 * p;
        EXPECT_EQ(Values(l), (std::vector<int>{b + 1, b + 2, b + 3, b + 4, b + 5, b + 6})) << p;
        EXPECT_EQ(l.size(), 5u + 6u * 6u - 2u);  // the format's repeat count outlasts the items
    }
    EXPECT_EQ(next(), "REM  PL_PRF INSTR  JLKH JFOU  IANALY");
    for (int p = 1; p <= patterns; ++p) {
        const std::string& l = next();
        EXPECT_EQ(l.substr(0, 5), "OUT3 ");
        const int b = 10 * p;
        EXPECT_EQ(Values(l), (std::vector<int>{b + 7, b + 8, b + 9, b + 10, b + 11})) << p;
    }
}

TEST(RunSummaryRecords, ThreePatternsRecordByRecord)
{
    Work_Dir dir("rpa_three");
    const Lines r = Written_Records(3, 1);
    // For three patterns this is 4 + 8 + 2 + 18 = 32. It is an ASSERT because the lines below
    // index r without a bounds check.
    ASSERT_EQ(r.size(), 4u + 8u + 2u + 3u * 6u);  // opening, REM, job and per-pattern records
    EXPECT_EQ(r[0], "TITL  Flags of every kind");
    EXPECT_EQ(r[1], "FILES => PCR-file : flags");
    EXPECT_EQ(r[2], "FILES => DAT-files: " + Name_Field(1) + Name_Field(2) + Name_Field(3));
    // The date line has 32 characters and its field 70, so 38 blanks are written after it.
    EXPECT_EQ(r[3], "DATE & TIME Date: 19/12/2026  Time: 15:30:00" + std::string(70 - 32, ' '));
    Expect_Flag_Records(r, 4, 3);
}

TEST(RunSummaryRecords, TwentyTwoPatternsContinueTheNamesOnASecondRecord)
{
    Work_Dir dir("rpa_twenty_two");
    const Lines r = Written_Records(22, 1);
    // The heading stands only in the first of the two name records; that record takes 20 names, or
    // 20 + 20 * 512 = 10260 characters.
    std::string first = "FILES => DAT-files: ";
    for (int p = 1; p <= 20; ++p) first += Name_Field(p);
    EXPECT_EQ(r.at(2), first);
    EXPECT_EQ(r.at(3), Name_Field(21) + Name_Field(22));  // the format from its start: a, then 20a
    EXPECT_EQ(r.at(4).substr(0, 12), "DATE & TIME ");
    // The second name record moves everything after it down by one, hence 5 here against 4 with
    // three patterns.
    Expect_Flag_Records(r, 5, 22);
}

TEST(RunSummaryRecords, EachRunAppendsACompleteSet)
{
    Work_Dir dir("rpa_twice");
    const Lines r = Written_Records(1, 2);
    // One pattern gives 4 + 8 + 2 + 6 = 20 records, so the second run starts at index 20 and its
    // flag records at 24.
    const std::size_t set = 4u + 8u + 2u + 6u;
    ASSERT_EQ(r.size(), 2 * set);
    EXPECT_EQ(r[set], r[0]);
    EXPECT_EQ(r[set], "TITL  Flags of every kind");
    Expect_Flag_Records(r, set + 4, 1);
}

TEST(RunSummaryRecords, SymmetryTitle)
{
    Work_Dir dir("sym_title");
    Flag_Job(1);
    // Unit 3 is released first so that the test can connect it to a file of its own;
    // Write_Symmetry_Title takes no unit and writes to this one.
    io::Close_Unit(3);
    ASSERT_EQ(io::Open_Unit(3, "flags.sym", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    Write_Symmetry_Title();
    io::Close_Unit(3);
    EXPECT_EQ(Read_File("flags.sym"), "  Flags of every kind\n");
}

}  // namespace
