// The .sat reader of Propfind: file names, keywords, list conversion, refusals and the echo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/keywords.h"
#include "halvane/base/units.h"
#include "tools/propfind/sat_file.h"

namespace {

using namespace bremtok::propfind;

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> v;
    std::size_t a = 0;
    while (a < text.size()) {
        const auto e = text.find('\n', a);
        v.push_back(text.substr(a, e - a));
        if (e == std::string::npos) break;
        a = e + 1;
    }
    return v;
}

Sat_Job Read_Ok(const std::string& text)
{
    Sat_Job job;
    const auto lines = Split(text);
    EXPECT_TRUE(Read_Sat_Lines("s.sat", lines, job)) << Sat_Error_Message.value;
    return job;
}

const std::string Cell = "CELL 5.2 6.1 7.3 90 90 90\n";

TEST(PropfindFileNames, LastPointOfTheFileNameCounts)
{
    struct Case { const char* arg; const char* in; const char* out; };
    for (const Case& c : {Case{"run.sat", "run.sat", "run.kup"}, Case{"run", "run.sat", "run.kup"},
                          Case{"a.b.sat", "a.b.sat", "a.b.kup"}, Case{"dir.x/run", "dir.x/run.sat", "dir.x/run.kup"},
                          Case{"run  ", "run.sat", "run.kup"}}) {
        const auto n = File_Names_From_Argument(c.arg);
        EXPECT_EQ(n.input, c.in) << c.arg;
        EXPECT_EQ(n.output, c.out) << c.arg;
    }
}

TEST(PropfindKeywords, CasesOfTheKeywordTable)
{
    const std::string list = "D*_LIST 1\n0.3\n";
    Sat_Job j = Read_Ok(Cell + "spgr i 4/m\nnsol 7\ncwtol 1.5406\n" + list);
    EXPECT_EQ(j.lattice, 4);
    EXPECT_EQ(j.nsol, 7);
    EXPECT_FLOAT_EQ(j.lambda, 1.5406f);
    EXPECT_FLOAT_EQ(j.tolerance, 0.3f);
    j = Read_Ok(Cell + "SPGR c m c m\nTOFTOL 6000\n" + list);
    EXPECT_EQ(j.lattice, 5);
    EXPECT_FLOAT_EQ(j.dtt1, 6000.0f);
    EXPECT_FLOAT_EQ(j.tolerance, 20.0f);
    EXPECT_TRUE(j.time_of_flight && !j.constant_wavelength);
    j = Read_Ok(Cell + "SPGR F\nSPGR 2/m\nNSOL\nLONG-OUTPUT\nK_COMMENSURATE:\nHARMONIC 2\n" + list);
    EXPECT_EQ(j.lattice, 3);  // a digit leaves the code
    EXPECT_EQ(j.nsol, 10);    // none given: the default
    // A word is no number of solutions: refused with its line, not taken as the default.
    Sat_Job refused;
    EXPECT_FALSE(Read_Sat_Lines("s.sat", Split(Cell + "NSOL x\n" + list), refused));
    EXPECT_NE(Sat_Error_Message.value.find(" => Error reading the NSOL value: s.sat, line 2, item 1 (number of solutions): \"x\" is not a number"), std::string::npos)
        << Sat_Error_Message.value;
    EXPECT_TRUE(j.long_output && !j.short_output);
    EXPECT_FALSE(j.commensurate_only);  // a colon attached is no keyword
    EXPECT_EQ(j.harmonic, 2);
    j = Read_Ok("title my  run\n" + Cell + list);
    EXPECT_EQ(j.title.size(), Title_Length);
    EXPECT_EQ(j.title.substr(0, 8), "MY  RUN ");
}

TEST(PropfindKeywords, ListsStandAscendingAndTakeTheModeInForce)
{
    Sat_Job j = Read_Ok(Cell + "CWTOL 2.4 0.05\n2THETA_LIST 3\n40.0\n30.0 junk\n20.0\n");
    ASSERT_EQ(j.observations.size(), 3u);
    EXPECT_FLOAT_EQ(j.observations[0].position, 20.0f);
    EXPECT_FLOAT_EQ(j.observations[2].position, 40.0f);
    const float th = 10.0f * 3.14159265f / 180.0f;
    EXPECT_FLOAT_EQ(j.observations[0].dstar, 2.0f * std::sin(th) / 2.4f);
    EXPECT_FLOAT_EQ(j.observations[0].error, std::cos(th) * (0.05f * 3.14159265f / 180.0f) / 2.4f);

    j = Read_Ok(Cell + "CWTOL 2.4\nD_LIST 2\n5.0\n2.0\n");
    EXPECT_FLOAT_EQ(j.observations[0].value, 2.0f);  // ascending d, descending d*
    EXPECT_FLOAT_EQ(j.observations[0].dstar, 0.5f);
    EXPECT_NEAR(j.observations[0].position, 2.0 * std::asin(2.4 / 4.0) * 180.0 / M_PI, 1e-4);
    j = Read_Ok(Cell + "TOFTOL 5000 3\nD_LIST 2\n5.0\n2.0\n");
    EXPECT_FLOAT_EQ(j.observations[0].position, 10000.0f);
    EXPECT_FLOAT_EQ(j.observations[0].error, 3.0f * 5000.0f / (10000.0f * 10000.0f));
    j = Read_Ok(Cell + "Q_LIST 1\n6.2831855\n");
    EXPECT_FLOAT_EQ(j.observations[0].dstar, 1.0f);
    EXPECT_EQ(j.list_kind, 3);
}

TEST(PropfindKeywords, NumpyListsOfOneSetOfSatellitesGiveOneSetOfDstar)
{
    const std::string dir = std::string(BREMTOK_FIXTURES) + "/";
    auto read = [&](const char* name) {
        Sat_Job job;
        int n = 0;
        halvane::strings::Count_File_Lines(dir + name, n);
        std::vector<std::string> lines(static_cast<std::size_t>(n), std::string(132, ' '));
        halvane::strings::Read_File_Lines(dir + name, n, lines);
        EXPECT_TRUE(Read_Sat_Lines("s.sat", lines, job)) << name;
        return job;
    };
    const Sat_Job ref = read("k0135_dstar.sat");
    for (const char* name : {"k0135_2theta.sat", "k0135_q.sat", "k0135_d.sat", "k0135_tof.sat"}) {
        const Sat_Job j = read(name);
        ASSERT_EQ(j.observations.size(), ref.observations.size()) << name;
        // d and TOF lists stand ascending in d: their d* run the other way.
        const bool reversed = j.list_kind >= 4;
        for (std::size_t i = 0; i < ref.observations.size(); ++i) {
            const auto& o = j.observations[reversed ? j.observations.size() - 1 - i : i];
            EXPECT_NEAR(o.dstar, ref.observations[i].dstar, 2e-6) << name << " " << i;
        }
    }
}

TEST(PropfindKeywords, RefusalsNameTheirLine)
{
    struct Case { std::string text; const char* message; };
    const std::string list = "D*_LIST 1\n0.3\n";
    const std::vector<Case> cases{
        {"CELL 5 5\n" + list, " => Error reading the cell parameters"},
        {"CELL 5 5 -5 90 90 90\n" + list, " => Error reading the cell parameters: s.sat, line 1, item 3 (c): \"-5\" is outside"},
        {"CELL 5 5 5 90 90 180\n" + list, " => Error reading the cell parameters: s.sat, line 1, item 6 (gamma): \"180\" is outside"},
        {"CELL 5 5 5 120 120 120\n" + list, " => The cell parameters give no unit cell: s.sat, line 1"},
        {Cell + "HARMONIC x\n" + list, " => Error reading the HARMONIC value"},
        {Cell + "TOF_LIST x\n", " => Error reading the number of observation in TOF_LIST"},
        {Cell + "K_RANGE 0 1 0 1\n" + list, " => Error reading the k-vectors range values"},
        {Cell + "K_DIV 1 2 z\n" + list, " => Error reading number of divisions of k-vector ranges"},
        {list, " => No unit cell parameters have been provided!"},
        {"", " => No unit cell parameters have been provided!"},
        {Cell, " => No list of satellite peak positions has been provided!"},
        {Cell + "D*_LIST 0\n", " => Error reading the number of observation in D*_LIST: s.sat, line 2, item 1 (number of observations): \"0\" is outside its range 1 to 80"},
        {Cell + "D*_LIST 81\n" + std::string(81 * 4, ' '), " => Error reading the number of observation in D*_LIST: s.sat, line 2, item 1 (number of observations): \"81\" is outside its range 1 to 80"},
        {Cell + "Q_LIST 3\n1.0\n2.0\n", " => The list of Q_LIST runs past the end of the file"},
        {Cell + "D_LIST 2\n1.0\nabc\n", " => Error reading the value of D_LIST: s.sat, line 4, item 1 (D_LIST): \"abc\" is not a number"},
        {Cell + "D_LIST 1\nnan\n", " => Error reading the value of D_LIST: s.sat, line 3, item 1 (D_LIST): \"nan\" is not a finite number"},
        {Cell + "CWTOL x 0.2\n" + list, " => Error reading the wavelength of CWTOL"},
        {Cell + "TOFTOL\n" + list, " => Error reading dtt1 of TOFTOL: s.sat, line 2: \"\" ends before item 1 (dtt1)"},
        {"CELL 5 5 5 90 90\n" + list, " => Error reading the cell parameters: s.sat, line 1: \"5 5 5 90 90\" ends before item 6 (gamma)"},
        {Cell + "NSOL 0\n" + list, " => Error reading the NSOL value: s.sat, line 2, item 1 (number of solutions): \"0\" is outside its range 1 to 6000"},
        {Cell + "NSOL 6001\n" + list, " => Error reading the NSOL value: s.sat, line 2, item 1 (number of solutions): \"6001\" is outside"},
        {Cell + "TOF_LIST 1\n5000\n", " => dtt1 is zero for a list in time-of-flight mode: give TOFTOL with dtt1 before the list"},
        {Cell + "TOFTOL 0 5\nD_LIST 1\n2\n", " => dtt1 is zero for a list in time-of-flight mode: give TOFTOL with dtt1 before the list"},
        {Cell + "K_DIV 10 0 10\n" + list, " => K_DIV is zero along an axis of the k range that is not empty: s.sat, line 2"},
    };
    for (const Case& c : cases) {
        Sat_Job job;
        std::vector<std::string> lines = Split(c.text);
        if (c.text.find("D*_LIST 81") != std::string::npos) lines.resize(90, "0.5");
        EXPECT_FALSE(Read_Sat_Lines("s.sat", lines, job)) << c.text;
        EXPECT_EQ(std::string(Sat_Error_Message.value.substr(0, std::string_view(c.message).size())), c.message)
            << c.text;
    }
    // A zero division is fine on a collapsed axis, and with the grid off.
    Read_Ok(Cell + "K_RANGE 0 1 0 0 0 1\nK_DIV 10 0 10\n" + list);
    Read_Ok(Cell + "K_COMMENSURATE\nK_DIV 0 0 0\n" + list);
}

TEST(PropfindEcho, FieldsOfTheEcho)
{
    bremtok_test::Work_Dir dir("propfind_echo");
    Sat_Job j = Read_Ok("TITLE t\n" + Cell + "NSOL 100\nCWTOL 2.4 0.05\n2THETA_LIST 2\n20\n30\n");
    const int u = 40;
    ASSERT_EQ(halvane::io::Open_Unit(u, "echo.kup", {halvane::io::Open_Status::Replace, halvane::io::Open_Action::Write}), 0);
    Write_Sat_Echo(j, u);
    halvane::io::Close_Unit(u);
    const auto lines = bremtok_test::Lines_Of(bremtok_test::Read_File("echo.kup"));
    auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(has(" => Title: T" + std::string(131, ' ')));
    EXPECT_TRUE(has(" => Number of solutions to be retained: **"));
    EXPECT_TRUE(has(" => NO. of observations:    2"));
    EXPECT_TRUE(has("              a=    5.2000    b=    6.1000      c=    7.3000"));
    EXPECT_TRUE(has("     Wavelength= 2.40000"));
    EXPECT_TRUE(has("      20.000     0.1447     0.0004    1"));
    EXPECT_TRUE(has("    (where the sum is extended to  2 terms)"));
    EXPECT_TRUE(has(" => Lattice =  1 => Harmonic index =  0"));
    EXPECT_TRUE(has("     (Kzmin, Kzmax) =  (  0.0000  1.0000)"));
}

}  // namespace
