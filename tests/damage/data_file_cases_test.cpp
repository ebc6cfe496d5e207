// brk2k on the data files of the damage table's fixtures, edited as issue 220 found them taken:
// a blank intensity, a negative sigma or a header temperature NaN of a V6 file, a blank count
// of a W4KADD file, a "/" among an XRDML scan's counts, a value past an X,Y,sigma line's
// columns, a file of no text; each refused naming the file, the line and the value, with the
// outputs and the control file as they were. A negative count is kept in every format, with
// the note the listing and the console give; an X,Y,sigma file whose last line has no line end
// is read with the warning that names that line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path Fixtures = fs::path(BREMTOK_SOURCE) / "tests/damage/fixtures";
const std::string Untouched = "left as it was\n";

struct Brk2k_Run {
    int status = -1;
    std::string said, listing, control, control_before;
    bool outputs_kept = true;
};

// The fixture in a fresh folder, its data file with text in place of from (the whole file when
// from is empty), brk2k run there.
Brk2k_Run Run_Edited(const std::string& fixture, const std::string& data, const std::string& from, const std::string& to)
{
    const fs::path dir = bremtok_test::Fresh_Dir("data_file_cases/" + fixture, "run");
    for (const auto& f : fs::directory_iterator(Fixtures / fixture)) fs::copy(f.path(), dir / f.path().filename());
    std::string text = bremtok_test::Read_File(dir / data);
    if (from.empty()) text = to;
    else {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    bremtok_test::Write_File(dir / data, text);
    for (const char* o : {"code.prf", "code.cif"}) bremtok_test::Write_File(dir / o, Untouched);
    Brk2k_Run r;
    r.control_before = bremtok_test::Read_File(dir / "code.pcr");
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    o.timeout_seconds = 20;
    const bremtok_test::Process_Result p = bremtok_test::Run_Process({BREMTOK_BRK2K, "code"}, o);
    r.status = p.status;
    r.said = p.out + p.err;
    r.listing = bremtok_test::Read_File(dir / "code.out");
    r.control = bremtok_test::Read_File(dir / "code.pcr");
    for (const char* o : {"code.prf", "code.cif"}) r.outputs_kept = r.outputs_kept && bremtok_test::Read_File(dir / o) == Untouched;
    fs::remove_all(dir);
    return r;
}

struct Refused_Case {
    const char* what;
    const char* fixture;
    const char* data;
    std::string from, to;
    std::string refusal;
};

TEST(Brk2kDataFiles, DamageOnceTakenIsRefusedNamingTheFileTheLineAndTheValue)
{
    const Refused_Case cases[] = {
        {"V6 blank intensity", "brk2k_ins7", "code.dat", "  21.00    120.0", "  21.00         ",
         "code.dat, line 2, item 5 (intensity): its columns 31-38 are blank"},
        {"V6 negative sigma", "brk2k_ins7", "code.dat", "  20.00    120.0  11.0", "  20.00    120.0  -5.0",
         "code.dat, line 2, item 3 (sigma): \"-5.0\" is outside its range 0 or above"},
        {"V6 header temperature NaN", "brk2k_ins7", "code.dat", "   16 295.0", "   16   NaN",
         "code.dat, line 1, item 2 (sample temperature): \"NaN\" is not a finite number"},
        {"W4KADD blank count", "brk2k_ins6", "code.dat", " 3   120 3   120 3   120 3   120 3   120 3   120 3   120 3   801",
         " 3   120 3       3   120 3   120 3   120 3   120 3   120 3   801",
         "code.dat, line 5, item 4 (intensity): its columns 11-16 are blank"},
        {"XRDML slash among the counts", "brk2k_xrdml", "code.xrdml", "120 120 120 801", "120 120 / 801",
         "code.xrdml, line 8, item 7 (intensity): \"/\" is not a number"},
        {"XYDATA value past the columns", "brk2k_xy", "code.dat", "   22.000       120    10.954",
         "   22.000       120    10.954 7", "code.dat, line 9, item 4: \"7\" stands past the 3 values a point holds"},
        {"data file of no text", "brk2k_xy", "code.dat", "", "XYDATA\nheading\n\x01\x1b[2J\x7f\n",
         "The file code.dat is not a text file (line 3 holds the byte 0x01, of no text)"},
    };
    for (const Refused_Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Brk2k_Run r = Run_Edited(c.fixture, c.data, c.from, c.to);
        EXPECT_EQ(r.status, 1) << r.said;
        EXPECT_NE(r.said.find(c.refusal), std::string::npos) << r.said;
        EXPECT_NE(r.listing.find(c.refusal), std::string::npos) << r.listing;
        EXPECT_TRUE(r.outputs_kept);
        EXPECT_EQ(r.control, r.control_before) << "a refused run rewrote the control file";
        // A file's bytes reach the terminal as text, never as control characters.
        for (const char ch : r.said)
            EXPECT_FALSE((static_cast<unsigned char>(ch) < 0x20 && ch != '\n') || ch == 0x7f) << static_cast<int>(ch);
    }
}

struct Negative_Case {
    const char* fixture;
    const char* data;
    std::string from, to;
};

// The README's rule, in every format: a negative count is kept, its variance from |y| or its
// sigma, and counted on the console and in the listing (never made a zero count in silence).
TEST(Brk2kDataFiles, ANegativeCountIsKeptAndToldInEveryFormat)
{
    const Negative_Case cases[] = {
        {"brk2k_ins0", "code.dat", "20.0 1.0 35.0\n120 ", "20.0 1.0 35.0\n-5 "},
        {"brk2k_ins1", "code.dat", " 3   120 3   120", " 3    -5 3   120"},
        {"brk2k_ins5", "code.dat", "\n120 120", "\n-5 120"},
        {"brk2k_ins6", "code.dat", " 3   120 3   120", " 3   120 3    -5"},
        {"brk2k_ins7", "code.dat", "  20.00    120.0", "  20.00     -5.0"},
        {"brk2k_ins8", "code.dat", "     120     120", "      -5     120"},
        {"brk2k_ins11", "code.dat", "  10.0     120.0", "  10.0      -5.0"},
        {"brk2k_uxd", "code.dat", "20.000    120", "20.000     -5"},
        {"brk2k_csv", "code.csv", "20.0000, 120", "20.0000, -5"},
        {"brk2k_jcp", "code.jcp", "20.000    120.000", "20.000     -5.000"},
        {"brk2k_xrdml", "code.xrdml", "\">120 ", "\">-200 "},  // summed with the second scan's 123
    };
    const std::string note = " => Pattern 1: 1 points with negative intensity, their variances from |y| or their sigmas";
    for (const Negative_Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const Brk2k_Run r = Run_Edited(c.fixture, c.data, c.from, c.to);
        EXPECT_EQ(r.status, 0) << r.said;
        EXPECT_NE(r.said.find(note), std::string::npos) << r.said;
        EXPECT_NE(r.listing.find(note), std::string::npos);
        EXPECT_EQ(r.listing.find(" => Zero counts at step no."), std::string::npos);
    }
}

TEST(Brk2kDataFiles, AWholeLastLineWithoutItsLineEndIsReadWithTheWarning)
{
    const Brk2k_Run r = Run_Edited("brk2k_xy", "code.dat", "   35.000       120    10.954\n", "   35.000       120    10.9");
    EXPECT_EQ(r.status, 0) << r.said;
    const std::string warning = "code.dat, line 22 has no line end: read as written (a file cut there would end on a shorter value)";
    EXPECT_NE(r.said.find(warning), std::string::npos) << r.said;
    EXPECT_NE(r.listing.find(warning), std::string::npos);
}

}  // namespace
