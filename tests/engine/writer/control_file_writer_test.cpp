// The refined control file: read -> write -> read gives the model first read, write -> read ->
// write the same bytes; line layouts by their edit descriptors; the atomic rewrite and its
// failures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/process_limit.h"
#include "common/work_dir.h"
#include "engine/pcr_model_compare.h"
#include "halvane/base/findfmt.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/codewords.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/writer/control_file_writer.h"
#include "common/case_names.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Compare_Read_Models;
using bremtok_test::Console_Capture;
using bremtok_test::Copy_Read_Model;
using bremtok_test::Directory_Names;
using bremtok_test::Limit;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;
namespace io = halvane::io;
namespace fs = std::filesystem;

std::string Example(const std::string& path) { return Read_File(std::string(BREMTOK_EXAMPLES) + "/" + path); }

// Puts the code, the recorded lines and, when Error_Flag is set, the error text into one message
// for failed checks. With nothing recorded the result is "code 0".
std::string First_Error(const Job_Model& m)
{
    std::string s = "code " + std::to_string(m.Error.Read_Error_Code);
    for (int k = 1; k <= m.Error.N_Error_Lines; ++k) s += " | " + m.Error.Error_Lines(k).str();
    if (m.Error.Error_Flag) s += " | " + m.Error.Error_Text.str();
    return s;
}

// Reads a control file as the job driver does; unit 1 stays open on it.
Job_Model& Read_Pcr(const std::string& file, const std::string& code)
{
    // The unit may still be connected to the file of an earlier step and has to be let go before
    // it is connected to this one.
    io::Close_Unit(Pcr_Unit);
    EXPECT_EQ(io::Open_Unit(Pcr_Unit, file, {io::Open_Status::Old, io::Open_Action::Read}), 0) << file;
    // A fresh model for each reading, so nothing of the one before can hide a field that the file
    // failed to give. The returned reference is to this model, and tests change it in place before
    // writing.
    Job_Model& m = New_Job_Model();
    // Slot 0 and the slot of pattern 1 both get the code. The header of a single-pattern file then
    // shows it as DAT-file and PCR-file, and the written files are code.new or code.pcr.
    m.Patterns.Data_File_Name(0) = code;
    m.Patterns.Data_File_Name(1) = code;
    Read_Control_File();
    return m;
}

// Compares whole lines, blanks at the end included. An expected text must therefore be as long as
// the written record: an atom line with an empty comment field needs its two blanks at the end.
bool Has_Line(const std::string& text, const std::string& line)
{
    for (const std::string& l : Lines_Of(text))
        if (l == line) return true;
    return false;
}

// The first line of text that begins with head, and the n lines after it.
std::vector<std::string> Lines_After(const std::string& text, const std::string& head, int n)
{
    // The line with the head is counted in, so n = 6 gives up to seven lines. The end is cut to
    // the size of the text, and the list is empty when no line begins with head.
    const std::vector<std::string> v = Lines_Of(text);
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i].compare(0, head.size(), head) == 0)
            return std::vector<std::string>(v.begin() + static_cast<long>(i), v.begin() + static_cast<long>(std::min(v.size(), i + 1 + n)));
    return {};
}

struct Trip {
    std::string edited;         // Stable_Trip: the file written from the model changed by hand
    std::string first, second;  // the file written from the model read, and from the model read back
    std::string diff;           // fields of the model read back that differ from the model first read
};

// In the working directory: reads `file` (code `code`), applies edit, writes code.new, reads it,
// compares, writes again.
Trip Round_Trip(const std::string& file, const std::string& code, const std::function<void(Job_Model&)>& edit = {},
                std::set<std::string> skip = {})
{
    Trip t;
    Job_Model* m = &Read_Pcr(file, code);
    EXPECT_EQ(m->Error.Read_Error_Code, 0) << First_Error(*m);
    // The edit comes before the copy, so the copy holds the edited values and the comparison asks
    // whether those survive the file.
    if (edit) edit(*m);
    // Pcr 2 sends the result to code.new, whereas Pcr 1 would replace the control file itself.
    m->Flags.Pcr = 2;
    // The header carries the global Chi2. No refinement has run here, so the value read is put in;
    // the same is done before the second writing, or the two files could differ in that line.
    m->Refined.Global_Chi2 = m->Flags.Start_Chi2;
    const auto before = Copy_Read_Model(*m);
    EXPECT_TRUE(Write_Control_File()) << First_Error(*m);
    // Read now, because the second writing goes to the same file name.
    t.first = Read_File(code + ".new");
    // m is moved on to the new model; the comparison below works on the separate copy and needs
    // nothing from the earlier one.
    m = &Read_Pcr(code + ".new", code);
    EXPECT_EQ(m->Error.Read_Error_Code, 0) << First_Error(*m) << "\n" << t.first;
    // skip names the fields that are expected to change on the way, such as the layout flag of a
    // file without NPATT.
    t.diff = Compare_Read_Models(*before, *m, std::move(skip));
    m->Refined.Global_Chi2 = m->Flags.Start_Chi2;
    EXPECT_TRUE(Write_Control_File()) << First_Error(*m);
    t.second = Read_File(code + ".new");
    io::Close_Unit(Pcr_Unit);
    return t;
}

// A model changed by hand may hold what the reader derives otherwise (a flag it sets from
// another, a value it raises): its file is read and written once more, and that second model
// must read back as written, byte for byte.
Trip Stable_Trip(const std::string& file, const std::string& code, const std::function<void(Job_Model&)>& edit)
{
    // The diff of the first trip is not used. The second trip reads the code.new that the first
    // one leaves, and its diff and its two files are what the callers check. edited keeps the text
    // made straight from the hand-changed model, for messages.
    const Trip first = Round_Trip(file, code, edit);
    Trip t = Round_Trip(code + ".new", code);
    t.edited = first.first;
    return t;
}

// ---- The examples ----------------------------------------------------------------------------

TEST(ControlFileWriter, ExamplesReadBackAsRead)
{
    struct Case {
        std::string dir, file, code;
        std::vector<std::string> data;
        std::set<std::string> skip;  // what the layout change of a file without NPATT changes
    };
    // A single-pattern file comes back in the multi-pattern layout and with the extension of its
    // data file, so these two fields differ after the first trip and are left out of the
    // comparison.
    const std::set<std::string> layout = {"Flags.Single_Pattern_Layout", "Patterns.Data_File_Ext"};
    const std::vector<Case> cases = {
        {"nacl", "nacl.pcr", "nacl", {"nacl.dat"}, layout},
        {"pbso4", "pbso4.pcr", "pbso4", {"pbso4.dat"}, layout},
        {"pbso4", "pbso4_xn.pcr", "pbso4_xn", {"pbso4.dat", "pbso4_neutron.dat"}, {}},
    };
    for (const Case& c : cases) {
        Work_Dir dir("writer_" + c.code);
        Write_File(c.file, Example(c.dir + "/" + c.file));
        // Empty data files are enough here: the reader looks for them by name, and the trip needs
        // none of their points.
        for (const std::string& d : c.data) Write_File(d, "");
        const Trip t = Round_Trip(c.file, c.code, {}, c.skip);
        EXPECT_EQ(t.diff, "") << c.file << "\n" << t.first;
        // For the two files that change their layout, equal bytes are asked of the next trip
        // instead, which starts from a file already in the multi-pattern layout.
        if (c.skip.empty()) {
            EXPECT_EQ(t.first, t.second) << c.file;
        }
        // A file written in the multi-pattern layout reads back exactly.
        const Trip again = Round_Trip(c.code + ".new", c.code);
        EXPECT_EQ(again.diff, "") << c.file;
        EXPECT_EQ(again.first, again.second) << c.file;
    }
}

// A title that begins with COMM keeps the single-pattern layout. The trip therefore needs no
// skipped fields, and NPATT must not appear in the result.
TEST(ControlFileWriter, SinglePatternLayoutKeptForCommTitles)
{
    Work_Dir dir("writer_comm");
    std::string text = Example("nacl/nacl.pcr");
    // Replaces the text up to the first newline, that is the title line, and leaves the newline in
    // place.
    text.replace(0, text.find('\n'), "COMM NaCl, rock salt");
    Write_File("nacl.pcr", text);
    const Trip t = Round_Trip("nacl.pcr", "nacl");
    EXPECT_EQ(t.diff, "");
    EXPECT_EQ(t.first, t.second);
    const std::vector<std::string> l = Lines_Of(t.first);
    ASSERT_GE(l.size(), 5u);
    EXPECT_EQ(l[0], "COMM NaCl, rock salt");
    // The 41 characters are the fixed part of the line; the number after it is not compared.
    EXPECT_EQ(l[1].substr(0, 41), "! Current global Chi2 (Bragg contrib.) = ");
    EXPECT_EQ(l[2], "! Files => DAT-file: nacl,  PCR-file: nacl");
    EXPECT_EQ(l[4], "   0   7   1   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0");
    EXPECT_EQ(t.first.find("NPATT"), std::string::npos);
}

// The expected lines are whole records with their blanks, so a field one column too wide or too
// narrow fails the test. The descriptors noted in between tell how to count: f12.2 puts 81.00 into
// twelve columns, seven blanks and five characters.
TEST(ControlFileWriter, LinesFollowTheirEditDescriptors)
{
    Work_Dir dir("writer_lines");
    Write_File("pbso4_xn.pcr", Example("pbso4/pbso4_xn.pcr"));
    Write_File("pbso4.dat", "");
    Write_File("pbso4_neutron.dat", "");
    const Trip x = Round_Trip("pbso4_xn.pcr", "pbso4_xn");
    const std::string& f = x.first;
    EXPECT_TRUE(Has_Line(f, "NPATT      2       1 1 <- Flags for patterns (1:refined, 0: excluded)")) << f;
    EXPECT_TRUE(Has_Line(f, "W_PAT   0.500 0.500"));
    EXPECT_TRUE(Has_Line(f, "   0   7   0   0   0   0   0   0   0   0   0   0   0   0  !-> Patt#: 1"));
    // (2f9.6,f9.5,f9.3,3f8.4,f8.2,1x,f9.4,f8.4)
    EXPECT_TRUE(Has_Line(f, " 1.540560 1.544390  0.50000   85.000 12.0000  0.8000  0.0000   50.00    0.0000  0.0000"));
    // (3(F9.5,f7.1),f9.6,f8.2,i4)
    EXPECT_TRUE(Has_Line(f, " -0.13204   71.0  0.00000    0.0  0.00000    0.0 1.912956  371.00   0"));
    // (6f12.3,/,6f12.2)
    EXPECT_TRUE(Has_Line(f, "     227.704      72.728      54.261     -57.382     -91.957       0.000"));
    EXPECT_TRUE(Has_Line(f, "       81.00       91.00      101.00      111.00      121.00        0.00"));
    // One mark and 79 dashes make a record of 80 columns.
    EXPECT_TRUE(Has_Line(f, "!" + std::string(79, '-')));
    EXPECT_TRUE(Has_Line(f, "!  Data for PHASE number:   1  ==> Current R_Bragg for Pattern#  2:     0.00"));
    // (7i4,f16.4,2i4) and (2i4,i5,2i7)
    EXPECT_TRUE(Has_Line(f, "   5   0   0   0   0   0   0       1213.0400   0   0"));
    EXPECT_TRUE(Has_Line(f, "   0   7    1      0      0"));
    EXPECT_TRUE(Has_Line(f, "P n m a                  <--Space group symbol"));
    // (a,1x,a,2x,4f9.5,f10.5,3i4,i5,2x,a/13x,4f9.2,f10.2)
    EXPECT_TRUE(Has_Line(f, "O3     O       0.07922  0.02694  0.81471  1.07776   1.00000   0   0   0    0  ")) << f;
    // The 13x of the codeword record brings the codes under the coordinates: thirteen blanks and a
    // nine-column 241.00 give the sixteen blanks in front of the number.
    EXPECT_TRUE(Has_Line(f, "                241.00   251.00   261.00   211.00      0.00"));
    // (g12.5,5f10.5,i8/f12.5,5f10.3): a scale in G form keeps its four blanks.
    EXPECT_TRUE(Has_Line(f, "  1.4287       0.00000   0.00000   0.00000   0.00000   0.00000       0"));
    EXPECT_TRUE(Has_Line(f, "   331.00000     0.000     0.000     0.000     0.000     0.000"));
    // (6f11.6,3x,a/6f11.5)
    EXPECT_TRUE(Has_Line(f, "   8.482000   5.399500   6.961500  90.000000  90.000000  90.000000   "));
    EXPECT_TRUE(Has_Line(f, "  301.00000  311.00000  321.00000    0.00000    0.00000    0.00000"));
    // (i8,a) and (2f12.3,i8)
    EXPECT_TRUE(Has_Line(f, "      41    !Number of refined parameters"));
    EXPECT_TRUE(Has_Line(f, "      10.000     160.000       1"));
}

TEST(ControlFileWriter, CounterFormatHasTheDigitsOfItsNumber)
{
    // The numbers sit on both sides of a change in length, such as 9 and 10 or 999999 and 1000000.
    // Zero and negative numbers take the widest form of the table, i9.
    const std::vector<std::pair<Integer, std::string>> cases = {
        {1, "(a,i1)"},         {9, "(a,i1)"},          {10, "(a,i2)"},         {99, "(a,i2)"},
        {100, "(a,i3)"},       {12345, "(a,i5)"},      {999999, "(a,i6)"},     {1000000, "(a,i7)"},
        {99999999, "(a,i8)"},  {100000000, "(a,i9)"},  {0, "(a,i9)"},          {-5, "(a,i9)"},
    };
    for (const auto& [n, fmt] : cases) {
        // Six characters hold a format such as (a,i2) exactly. Index 4 of it is the digit after
        // the i, which the digits result must equal.
        Text<6> f;
        Integer digits = 0;
        Set_Counter_Format(n, f, &digits);
        EXPECT_EQ(f.value, fmt) << n;
        EXPECT_EQ(digits, fmt[4] - '0') << n;
    }
    Text<6> f;
    // The digits argument can be left out when just the format is wanted.
    Set_Counter_Format(42, f);
    EXPECT_EQ(f.value, "(a,i2)");
}

// ---- Variants made on the model read ---------------------------------------------------------

void Set_Global(Job_Model& m, int slot, int pattern, float value, float code)
{
    // A value and its codeword live in two arrays with the same indices. A codeword is ten times
    // the parameter number plus the factor: 151 is parameter 15 with factor 1, and 0 leaves the
    // value fixed.
    m.Globals.Pattern_Par(slot, pattern) = value;
    m.Globals.Pattern_Par_Code(slot, pattern) = code;
}

TEST(ControlFileWriter, BackgroundKindsReadBack)
{
    struct Case {
        std::string what;
        // The number as the file shows it, sign included; the model keeps its size and its sign
        // apart.
        int nba_in_file;
        std::function<void(Job_Model&)> fill;
    };
    // Builds an edit that fills the slots first to last. The inner lambda copies both bounds,
    // since it runs after the outer one has returned. Slot 14 gets 24.0 with codeword 0 and slot
    // 15 gets 25.0 with 151; one slot in three is refined.
    auto coefficients = [](int first, int last) {
        return [=](Job_Model& m) {
            for (int s = first; s <= last; ++s) Set_Global(m, s, 1, 10.0f + s, s % 3 == 0 ? 10.0f * s + 1.0f : 0.0f);
        };
    };
    const std::vector<Case> cases = {
        {"polynomial", 0, coefficients(14, 19)},
        {"transformed", 1, coefficients(14, 17)},
        {"Debye-like", -1,
         [&](Job_Model& m) {
             // Two separate ranges: slots 20 to 25 between them stay at the zero they were cleared
             // to.
             coefficients(14, 19)(m);
             coefficients(26, 37)(m);
         }},
        {"Fourier window", -2, [](Job_Model& m) { m.Patterns.Bkg_Window(1) = 35.5f; }},
        {"ninth degree", -3, coefficients(14, 25)},
        {"cosine series", -4, coefficients(14, 31)},
        {"Chebychev", -5, coefficients(14, 37)},
        {"points with codes", 4,
         [](Job_Model& m) {
             // Positions 40, 70, 100 and 130 with the values 101 to 104. The second point has
             // codeword 0 among refined ones, so a fixed point inside a refined list is covered
             // too.
             for (int k = 1; k <= 4; ++k) {
                 m.Patterns.Bkg_Pos(k, 1) = 10.0f + 30.0f * k;
                 Set_Global(m, 13 + k, 1, 100.0f + k, k == 2 ? 0.0f : 10.0f * (60 + k) + 1.0f);
             }
             m.Patterns.Bkg_Refined(1) = true;
         }},
        {"points without codes", -7,
         [](Job_Model& m) {
             // Positions from 30 to 150 in steps of 20, with codeword 0 throughout.
             for (int k = 1; k <= 7; ++k) {
                 m.Patterns.Bkg_Pos(k, 1) = 10.0f + 20.0f * k;
                 Set_Global(m, 13 + k, 1, 200.0f + k, 0.0f);
             }
         }},
    };
    for (const Case& c : cases) {
        Work_Dir dir("writer_background");
        Write_File("pbso4_xn.pcr", Example("pbso4/pbso4_xn.pcr"));
        Write_File("pbso4.dat", "");
        Write_File("pbso4_neutron.dat", "");
        const Trip t = Round_Trip("pbso4_xn.pcr", "pbso4_xn", [&](Job_Model& m) {
            // Clears what the example file had in these slots. A value left in a slot that the
            // chosen kind does not write would be in the copy but not in the file, and would show
            // as a difference.
            for (int s = 14; s <= 40; ++s) Set_Global(m, s, 1, 0.0f, 0.0f);
            // The signed number is split for the model: -7 is kept as 7 with the sign -1.
            m.Patterns.Nba(1) = std::abs(c.nba_in_file);
            m.Patterns.Bkg_Sign(1) = c.nba_in_file < 0 ? -1 : 1;
            // Nex has to agree with the number of regions filled in below.
            m.Patterns.Nex(1) = 2;
            m.Patterns.Excl_Low(1, 1) = 0.0f;
            m.Patterns.Excl_High(1, 1) = 12.5f;
            m.Patterns.Excl_Low(2, 1) = 150.25f;
            m.Patterns.Excl_High(2, 1) = 180.0f;
            // The kind's own values come last, after the clearing, or they would be wiped again.
            c.fill(m);
        });
        EXPECT_EQ(t.diff, "") << c.what << "\n" << t.first;
        EXPECT_EQ(t.first, t.second) << c.what;
        EXPECT_TRUE(Has_Line(t.first, "! Excluded regions (LowT  HighT) for Pattern#  1")) << c.what;
        EXPECT_TRUE(Has_Line(t.first, "      150.25      180.00")) << c.what;
    }
}

TEST(ControlFileWriter, PatternOptionsReadBack)
{
    Work_Dir dir("writer_options");
    Write_File("pbso4_xn.pcr", Example("pbso4/pbso4_xn.pcr"));
    Write_File("pbso4.dat", "");
    Write_File("pbso4_neutron.dat", "");
    const Trip t = Round_Trip("pbso4_xn.pcr", "pbso4_xn", [](Job_Model& m) {
        Pattern_Setup& p = m.Patterns;
        // Weighting scheme of pattern 2, refined.
        p.Iwg(2) = 3;
        // Starting from a default scheme leaves a and f as the coefficients set by hand, which
        // gives the WGHT line checked below: 0.1250, four zeros and 0.5000.
        p.WGHT(2) = Weighting_Scheme{};
        p.WGHT(2).Refine_Weights = true;
        p.WGHT(2).a = 0.125f;
        p.WGHT(2).f = 0.5f;
        // Second wavelength with its own widths; absorption given negative.
        p.Ratio_Negative(1) = 1;
        // The model holds the absorption and the ratio as positive numbers, and the minus signs
        // appear on writing. The line checked below has -0.50000 for the ratio and -0.7500 for the
        // absorption, and ends with 0.7500 for the second wavelength.
        p.muR(1, 1) = 0.75f;
        p.muR(2, 1) = 0.75f;
        p.Iabscor(1) = 4;
        // Slots 43, 44 and 45 get 0.43, 0.44 and 0.45 with the codewords 431, 441 and 451.
        for (int s = 43; s <= 45; ++s) {
            m.Phase_Params.Phase_Par(1, s, 1) = 0.01f * s;
            m.Phase_Params.Phase_Par_Code(1, s, 1) = 10.0f * s + 1.0f;
        }
        // Microabsorption and two background profiles with their file codes.
        p.MORE(2) = 3;
        Set_Global(m, 10, 2, 0.5f, 411.0f);
        Set_Global(m, 11, 2, 0.25f, 0.0f);
        Set_Global(m, 12, 2, 0.125f, 421.0f);
        // The count must agree with the names given below, bkg_a and bkg_b; the two numbers in
        // slots 291 and 292 are one refined and one fixed.
        p.N_Bkg_Profiles(2) = 2;
        Set_Global(m, 291, 2, 1.5f, 431.0f);
        Set_Global(m, 292, 2, 2.5f, 0.0f);
        p.Bkg_Profile_File(1, 2) = "bkg_a";
        p.Bkg_Profile_File(2, 2) = "bkg_b";
        // Scattering factors: a table (type 1) and coefficients (type 1) of pattern 1, a neutron
        // length (type 0) of pattern 2.
        p.Nsc(1) = -1;
        p.N_Scat_Entries(1) = 1;
        p.Scat_Name(1, 1) = "Pb2";
        p.Scat_Value(1, 1, 1) = -4.0f;
        p.Scat_Value(2, 1, 1) = 8.5f;
        p.Scat_Type(1, 1) = 1;
        p.Scat_Count(1, 1) = 3;
        // Three points, as Scat_Count says: 0.1 with 70, 0.2 with 60 and 0.3 with 50. The end mark
        // goes one place past them, at index 4, and is not part of the count.
        for (int k = 1; k <= 3; ++k) {
            p.Scat_X(k, 1, 1) = 0.1f * k;
            p.Scat_Coef(k, 1, 1) = 80.0f - 10.0f * k;
        }
        p.Scat_X(4, 1, 1) = -100.0f;  // the end mark is kept, as the reader keeps it
        p.Nsc(2) = 1;
        p.N_Scat_Entries(2) = 1;
        p.Scat_Name(1, 2) = "Ox";
        p.Scat_Value(1, 1, 2) = 0.5803f;
        p.Scat_Type(1, 2) = 0;
        // Limits of two parameters and one linear restraint.
        m.Flags.Nre = 2;
        // ILI lists the parameters that have limits. The limits and names themselves are stored
        // under the parameter number, so limit 1 is found at index 13 and limit 2 at index 32.
        m.Refined.ILI(1) = 13;
        m.Refined.VLIM1(13) = 0.125f;
        m.Refined.VLIM2(13) = 0.25f;
        m.Refined.NAMPAR(13) = "X_Pb";
        m.Refined.NUMPAR(13) = 1;
        m.Refined.ILI(2) = 32;
        m.Refined.VLIM1(32) = 8.0f;
        m.Refined.VLIM2(32) = 9.0f;
        m.Refined.NAMPAR(32) = "Cell_A";
        m.Refined.NUMPAR(32) = 1;
        m.Flags.NLI = 1;
        m.Flags.Lres_Name(1) = "occ_sum";
        m.Flags.Lres_Count(1) = 2;
        m.Flags.Lres_Value(1) = 1.0f;
        m.Flags.Lres_Sigma(1) = 0.01f;
        // The restraint is 1.0 times parameter 13 minus 0.5 times parameter 17, to be 1.0 with
        // sigma 0.01. The first index of Lres_Coef and Lres_Par is the term, the second the
        // restraint, and Lres_Count must equal the number of terms.
        m.Flags.Lres_Coef(1, 1) = 1.0f;
        m.Flags.Lres_Par(1, 1) = 13;
        m.Flags.Lres_Coef(2, 1) = -0.5f;
        m.Flags.Lres_Par(2, 1) = 17;
    });
    EXPECT_EQ(t.diff, "") << t.first;
    EXPECT_EQ(t.first, t.second);
    const std::string& f = t.first;
    EXPECT_TRUE(Has_Line(f, "WGHT    0.1250   0.0000   0.0000   0.0000   0.0000   0.5000  refine")) << f;
    EXPECT_TRUE(Has_Line(f, " 1.540560 1.544390 -0.50000   85.000 12.0000  0.8000 -0.7500   50.00    0.0000  0.7500"));
    EXPECT_TRUE(Has_Line(f, "  13      0.1250      0.2500      0.0000   0  X_Pb                "));
    EXPECT_TRUE(Has_Line(f, "occ_sum   2        1.000000        0.010000          -> Current calculated value:         0.000000"));
    EXPECT_TRUE(Has_Line(f, "  1.0000 13  -0.5000 17"));
    EXPECT_TRUE(Has_Line(f, "  -100.0"));
    EXPECT_TRUE(Has_Line(f, "    bkg_a  bkg_b  "));
}

TEST(ControlFileWriter, PhaseModelsReadBack)
{
    Work_Dir dir("writer_models");
    Write_File("pbso4_xn.pcr", Example("pbso4/pbso4_xn.pcr"));
    Write_File("pbso4.dat", "");
    Write_File("pbso4_neutron.dat", "");
    const Trip t = Stable_Trip("pbso4_xn.pcr", "pbso4_xn", [](Job_Model& m) {
        Phase_Setup& p = m.Phases;
        Phase_Pattern_Params& pp = m.Phase_Params;
        // Sets value and codeword of one slot of phase 1 together, in the pattern given.
        auto set = [&](int s, int pat, float v, float c) {
            pp.Phase_Par(1, s, pat) = v;
            pp.Phase_Par_Code(1, s, pat) = c;
        };
        // A split pseudo-Voigt in pattern 1 with its right-side widths and additional pair.
        p.Npr(1, 1) = 11;
        for (int s = 46; s <= 50; ++s) set(s, 1, 0.001f * s, 0.0f);
        set(41, 1, 0.5f, 0.0f);
        set(42, 1, 0.25f, 501.0f);
        // Phase shifts, strain of an orthorhombic class, harmonic size, hkl-dependent shifts.
        p.Ph_Shift(1, 2) = 1;
        set(95, 2, 0.01f, 511.0f);
        set(96, 2, 0.02f, 0.0f);
        set(97, 2, 0.03f, 0.0f);
        // These switches and model numbers decide which blocks the phase gets in the file. The
        // headings checked at the end belong to them: the D2 shifts of class mmm to ModS 103,
        // S_400 to S_022 to strain model 3, and K00 to K81 to size model 17.
        p.More(1) = 1;
        p.Str(1) = 1;
        pp.Strain_Model(1) = 3;
        pp.Size_Model(1) = 17;
        p.Sol(1) = 1;
        pp.ModS(1) = 103;
        // The models are chosen for the phase, but each pattern has slots of its own, so both
        // patterns are filled.
        for (int pat = 1; pat <= 2; ++pat) {
            for (int s = 18; s <= 23; ++s) set(s, pat, 0.5f * s, 0.0f);
            set(33, pat, 0.75f, 0.0f);
            for (int s = 51; s <= 55; ++s) set(s, pat, 0.25f * s, 0.0f);
            set(56, pat, 0.0f, 0.0f);
            for (int s : {38, 39, 40, 64, 65, 66, 70, 71, 72, 73, 74, 75}) set(s, pat, 0.125f * s, 0.0f);
        }
        set(64, 1, 8.0f, 521.0f);
        // Two special reflections in pattern 1.
        p.Nsp_Ref(1, 1) = 2;
        // The array must have room before indices are stored in it. Its subscripts are component,
        // reflection, phase and pattern, so the two lines after this set h of the first reflection
        // to 1 and l of the second to 2. ASSERT can stand in this lambda because it returns
        // nothing.
        ASSERT_TRUE(pp.Special_Hkl.resize(4, 200, 1, 2));
        pp.Special_Hkl(1, 1, 1, 1) = 1;
        pp.Special_Hkl(3, 2, 1, 1) = 2;
        // Five slots for each reflection: 98 to 102 for the first and 103 to 107 for the second.
        // In the line checked at the end, 0.10000 is slot 100 with its codeword 531.
        for (int s = 98; s <= 107; ++s) set(s, 1, 0.001f * s, s == 100 ? 531.0f : 0.0f);
    });
    EXPECT_EQ(t.diff, "") << t.first;
    EXPECT_EQ(t.first, t.second);
    const std::string& f = t.first;
    EXPECT_TRUE(Has_Line(f, "!   D2_200      D2_020      D2_002    (Laue:mmm)")) << f;
    EXPECT_TRUE(Has_Line(f, "!      S_400        S_040        S_004        S_220        S_202        S_022"));
    EXPECT_TRUE(Has_Line(f, "!   K00        K41         K61        K62         K81 "));
    EXPECT_TRUE(Has_Line(f, "!  Lorentzian strain coeff.+ code "));
    // (3i4,i5,g13.5,f12.3,4(f12.5,f12.3))
    EXPECT_TRUE(Has_Line(f, "   1   0   0    0  0.98000E-01       0.000     0.09900       0.000     0.10000     531.000"
                            "     0.10100       0.000     0.10200       0.000"));
}

namespace {

// Each model with values in every slot it could use: what the reader takes back is what was
// written, and the slots it reads keep their values. One test a model, so they run side by side.
struct Size_Strain_Range {
    // Both ends belong to the range.
    int first, last;
};
// The four numbers go into Str, Strain_Model, Size_Model and ModS of phase 1. kept lists the slots
// whose values must come through the file; an empty list leaves just the comparison of models and
// of bytes.
struct Size_Strain_Case {
    int str, strain, size, mods;
    std::vector<Size_Strain_Range> kept;
};

// A static inside the function is built at the first call, so the table is ready when the suite is
// set up before the tests run. It lives to the end of the program, and a test can hold a reference
// to its row.
const std::vector<Size_Strain_Case>& Size_Strain_Cases()
{
    using Case = Size_Strain_Case;
    // One row as an example: {-1, 3, 0, 0, {{18, 23}, {51, 56}}} is Str -1 with strain model 3,
    // and slots 18 to 23 and 51 to 56 must keep their values in both patterns.
    static const std::vector<Case> cases = {
        {0, 0, 16, 0, {{51, 59}}},        {0, 0, 17, 0, {{51, 56}}},         {0, 0, 20, 0, {{51, 56}}},
        {0, 0, 21, 0, {{51, 59}}},        {0, 0, 15, 0, {{51, 59}}},         {0, 0, 18, 0, {{51, 56}}},
        {0, 0, 22, 0, {{51, 56}}},        {0, 0, 23, 0, {{51, 56}}},         {0, 0, 29, 0, {{51, 56}}},
        {0, 0, -16, 0, {{51, 59}}},       {0, 0, -20, 0, {{51, 56}}},        {0, 0, 30, 0, {{51, 56}}},
        {0, 0, -3, 0, {{51, 53}}},        {0, 0, 1, 0, {}},                  {0, 9, 0, 0, {{21, 25}, {33, 33}}},
        {0, 7, 0, 0, {{33, 33}}},         {1, 0, 0, 0, {{21, 32}}},          {1, 1, 0, 0, {{18, 32}, {33, 33}}},
        {1, 2, 0, 0, {{18, 26}}},         {1, -2, 0, 0, {{18, 26}}},         {1, 3, 0, 0, {{18, 23}}},
        {1, 5, 0, 0, {{18, 21}}},         {1, 8, 0, 0, {{18, 20}}},          {1, 13, 0, 0, {{18, 22}}},
        {-1, 3, 0, 0, {{18, 23}, {51, 56}}}, {4, 1, 0, 0, {{18, 27}}},       {4, 6, 0, 0, {{18, 25}}},
        {4, 11, 0, 0, {{18, 25}}},        {4, 14, 0, 0, {{18, 22}}},         {4, 5, 0, 0, {{18, 25}}},
        {4, 7, 0, 0, {{18, 25}}},         {4, 8, 0, 0, {{18, 25}}},          {4, 12, 0, 0, {{18, 25}}},
        {4, -2, 0, 0, {{18, 26}}},        {1, 14, 0, 0, {{18, 22}}},         {4, 3, 0, 0, {{18, 23}}},         {2, 0, 0, 0, {{51, 56}}},
        {3, 0, 0, 0, {{51, 56}, {21, 32}}}, {0, 0, 0, 1, {{38, 40}}},        {0, 0, 0, -3, {{38, 40}, {64, 66}}},
        {0, 0, 0, 101, {{64, 84}}},       {0, 0, 0, -102, {{64, 67}, {70, 78}}}, {0, 0, 0, 113, {{64, 64}, {70, 71}}},
    };
    return cases;
}

// Serves for messages and, through Case_Name, for the name of the test, so two rows with the same
// four numbers would clash.
std::string Size_Strain_What(const Size_Strain_Case& c)
{
    return "Str " + std::to_string(c.str) + " strain " + std::to_string(c.strain) + " size " + std::to_string(c.size) +
           " ModS " + std::to_string(c.mods);
}

// The parameter is an index into Size_Strain_Cases, not the row itself.
class SizeStrainShiftModels : public ::testing::TestWithParam<std::size_t> {};

}  // namespace

TEST_P(SizeStrainShiftModels, ReadBack)
{
    const Size_Strain_Case& c = Size_Strain_Cases()[GetParam()];
    // Slot 51 of pattern 2 gets 0.51 + 1.0 = 1.51. Within a pattern no two slots share a value, so
    // a value that lands in the wrong slot is seen.
    auto value = [](int s, int pat) { return 0.01f * static_cast<float>(s) + 0.5f * static_cast<float>(pat); };
    const std::string what = Size_Strain_What(c);
    // The index gives each case a directory of its own, which tests that run side by side need,
    // since they use the same file names.
    Work_Dir dir("writer_size_strain_" + std::to_string(GetParam()));
    Write_File("pbso4_xn.pcr", Example("pbso4/pbso4_xn.pcr"));
    Write_File("pbso4.dat", "");
    Write_File("pbso4_neutron.dat", "");
    const Trip t = Stable_Trip("pbso4_xn.pcr", "pbso4_xn", [&](Job_Model& m) {
        Phase_Setup& p = m.Phases;
        Phase_Pattern_Params& pp = m.Phase_Params;
        p.More(1) = 1;
        p.Str(1) = c.str;
        pp.Strain_Model(1) = c.strain;
        pp.Size_Model(1) = c.size;
        pp.ModS(1) = c.mods;
        // Sol follows ModS, so the shift block is switched on just for the rows that have a shift
        // model.
        p.Sol(1) = c.mods != 0 ? 1 : 0;
        // The conditions are filled for every row, whatever its models are.
        for (int k = 1; k <= 3; ++k) {
            pp.Shift_Condition(1, k, 1) = k;
            pp.Shift_Condition(4, k, 1) = 2;
            pp.Size_Condition_Int(k, k, 1) = 1;
            pp.Size_Condition_Real(1, k, 1) = 1.0f;
            pp.Size_Condition_Real(4, k, 1) = 2.0f;
        }
        for (int pat = 1; pat <= 2; ++pat) {
            p.Npr(1, pat) = 7;
            // The condition below leaves out slots 34 to 37, 41 to 50 and 60 to 63, which keep
            // what the example file gave. The other slots get a value and codeword 0.
            for (int s = 18; s <= 84; ++s)
                if ((s >= 18 && s <= 33) || (s >= 38 && s <= 40) || (s >= 51 && s <= 59) || s >= 64) {
                    pp.Phase_Par(1, s, pat) = value(s, pat);
                    pp.Phase_Par_Code(1, s, pat) = 0.0f;
                }
        }
    });
    EXPECT_EQ(t.diff, "") << what << "\n" << t.first;
    EXPECT_EQ(t.first, t.second) << what;
    // Job() is now the last model read, three files after the one that was changed by hand.
    const Job_Model& back = Job();
    // The diff of Stable_Trip starts from a model that has been through a file already, so a slot
    // dropped by the very first writing would not show there. This loop compares with the values
    // set by hand and does find it. The tolerance allows for decimals lost in print.
    for (int pat = 1; pat <= 2; ++pat)
        for (const Size_Strain_Range& r : c.kept)
            for (int s = r.first; s <= r.last; ++s)
                EXPECT_NEAR(back.Phase_Params.Phase_Par(1, s, pat), value(s, pat), 1.0e-4f)
                    << what << " slot " << s << " pattern " << pat << "\n" << t.edited;
}

// The range is half open, from 0 to size - 1, so a new row in the table becomes a test without a
// change here.
INSTANTIATE_TEST_SUITE_P(ControlFileWriter, SizeStrainShiftModels,
                         ::testing::Range<std::size_t>(0, Size_Strain_Cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& i) {
                             // Google Test wants names made of letters, digits and underscores,
                             // without duplicates, and the description has blanks and may have
                             // minus signs.
                             return bremtok_test::Case_Name(Size_Strain_What(Size_Strain_Cases()[i.param]));
                         });

TEST(ControlFileWriter, IntegratedIntensityBlocksReadBack)
{
    // Pattern 2 of the joint job as integrated intensities: the phase's block there is the
    // scale and extinction block, with domains or with several scale factors.
    struct Case {
        // At most one of the two numbers is above zero. With domains the block holds one scale and
        // the domain fractions, without them a list of scale factors.
        std::string what;
        int domains, scale_factors;
    };
    const std::vector<Case> cases = {{"one domain", 1, 0},      {"three domains", 3, 0}, {"eight domains", 8, 0},
                                     {"twenty domains", 20, 0}, {"one scale", 0, 0},     {"seven scales", 0, 7},
                                     {"twenty scales", 0, 20}};
    for (const Case& c : cases) {
        Work_Dir dir("writer_integrated");
        Write_File("pbso4_xn.pcr", Example("pbso4/pbso4_xn.pcr"));
        Write_File("pbso4.dat", "");
        Write_File("pbso4_neutron.dat", "");
        const Trip t = Stable_Trip("pbso4_xn.pcr", "pbso4_xn", [&](Job_Model& m) {
            m.Patterns.Int(2) = true;
            m.Phases.Irf(1, 2) = 4;
            m.Phases.Sol(1) = 0;
            m.Phases.More(1) = 1;
            m.Phases.N_Domains(1) = c.domains;
            m.Phase_Params.Num_ScaleFact(1, 2) = c.scale_factors;
            m.Phase_Params.Ext_Model(1) = 1;
            auto& pp = m.Phase_Params;
            // The order of these loops matters, since later ones overwrite earlier ones. One slot
            // in four gets a codeword, slot 4 for instance 41, but slots 6 to 11 lose theirs
            // again, and slots 35 to 39 end up as 35.5 to 39.5 before the fractions or scales are
            // arranged.
            for (int s = 1; s <= 39; ++s) {
                pp.Phase_Par(1, s, 2) = s == 35 ? 0.0f : 0.01f * s;
                pp.Phase_Par_Code(1, s, 2) = s % 4 == 0 ? 10.0f * s + 1.0f : 0.0f;
            }
            for (int s = 6; s <= 11; ++s) pp.Phase_Par_Code(1, s, 2) = 0.0f;
            for (int s = 35; s <= 39; ++s) pp.Phase_Par(1, s, 2) = 0.5f + s;
            pp.Strain_Model(1) = 0;
            pp.Size_Model(1) = 0;
            // The domain fractions read back are those written: the last one from the others.
            if (c.domains > 0) {
                // The fractions are not in consecutive slots. The table gives the slot of each in
                // turn: the first is in 2, the sixth in 20 and the twenty-third, the last it has,
                // in 38.
                static constexpr int slot[] = {2, 3, 4, 5, 12, 20, 21, 22, 23, 24, 25, 26,
                                               27, 28, 29, 30, 31, 32, 33, 34, 36, 37, 38};
                float sum = 0.0f;
                // Adds the fractions before the last one. With eight domains that is 0.02 + 0.03 +
                // 0.04 + 0.05 + 0.12 + 0.20 + 0.21 = 0.67, and slot 22 gets 0.33. With one domain
                // the loop does not run and the fraction is 1.
                for (int k = 1; k < c.domains; ++k) sum += pp.Phase_Par(1, slot[k - 1], 2);
                if (c.domains <= 23) pp.Phase_Par(1, slot[c.domains - 1], 2) = 1.0f - sum;
                const int last = c.domains <= 23 ? slot[c.domains - 1] : 0;
                // The last fraction follows from the others, so it has no codeword of its own.
                if (last) pp.Phase_Par_Code(1, last, 2) = 0.0f;
                // Slots past the last fraction of its group are not written.
                for (int k = c.domains + 1; k <= 23; ++k) {
                    pp.Phase_Par(1, slot[k - 1], 2) = 0.0f;
                    pp.Phase_Par_Code(1, slot[k - 1], 2) = 0.0f;
                }
            } else {
                // Scale factors go out in lines of six, so a line once begun is written whole: 7
                // factors take 12 slots, 20 take 24, and 0 still take 6. The table here begins
                // with slot 1 and has 24 places; with n = 24 the loop below has nothing to clear.
                const int n = std::max(6, ((c.scale_factors + 5) / 6) * 6);
                static constexpr int slot[] = {1, 2, 3, 4, 5, 12, 20, 21, 22, 23, 24, 25,
                                               26, 27, 28, 29, 30, 31, 32, 33, 34, 36, 37, 38};
                for (int k = n + 1; k <= 24; ++k) {
                    pp.Phase_Par(1, slot[k - 1], 2) = 0.0f;
                    pp.Phase_Par_Code(1, slot[k - 1], 2) = 0.0f;
                }
            }
        });
        EXPECT_EQ(t.diff, "") << c.what << "\n" << t.first;
        EXPECT_EQ(t.first, t.second) << c.what;
        EXPECT_TRUE(Has_Line(t.first, "!-------> Scale, Extinction and  Cell Parameters for Pattern #  2")) << c.what;
    }
}

TEST(ControlFileWriter, DomainFractionComments)
{
    Work_Dir dir("writer_domains");
    Write_File("pbso4_xn.pcr", Example("pbso4/pbso4_xn.pcr"));
    Write_File("pbso4.dat", "");
    Write_File("pbso4_neutron.dat", "");
    Job_Model& m = Read_Pcr("pbso4_xn.pcr", "pbso4_xn");
    ASSERT_EQ(m.Error.Read_Error_Code, 0) << First_Error(m);
    m.Patterns.Int(2) = true;
    m.Phases.Irf(1, 2) = 4;
    m.Phases.More(1) = 1;
    m.Phases.N_Domains(1) = 8;
    // Seven of the eight fractions are set to 0.125 and slot 22, the eighth, is not touched. The
    // writer has to work it out as 1 - 0.875 = 0.125, the third number of l[5].
    for (int s : {2, 3, 4, 5, 12, 20, 21}) m.Phase_Params.Phase_Par(1, s, 2) = 0.125f;
    m.Phase_Params.Phase_Par(1, 1, 2) = 2.5f;
    m.Flags.Pcr = 2;
    ASSERT_TRUE(Write_Control_File());
    const std::string f = Read_File("pbso4_xn.new");
    // l[0] is the head line itself. l[1] and l[2] are names and values of the scale and the first
    // five domains, l[4] to l[6] names, values and codewords of the other three. l[3], between
    // them, is not checked.
    const auto l = Lines_After(f, "!  Scale Factor + Domain Fractions ", 6);
    ASSERT_EQ(l.size(), 7u) << f;
    EXPECT_EQ(l[1], "!    Scale           Dom1        Dom2        Dom3        Dom4        Dom5");
    EXPECT_EQ(l[2], "    2.500        0.125000    0.125000    0.125000    0.125000    0.125000");
    EXPECT_EQ(l[4], "!       Dom 6       Dom 7       Dom 8");
    // The eighth fraction follows from the other seven; two codewords, slots 20 and 21.
    EXPECT_EQ(l[5], "     0.125000    0.125000    0.125000");
    EXPECT_EQ(l[6], "         0.00        0.00");
    io::Close_Unit(Pcr_Unit);
}

// ---- Hand-made files -----------------------------------------------------------------------

// Three patterns: constant wavelength, time of flight (profile 10) and energy, with VARY and FIX
// lines; a second phase with operators given as matrices and a third with x,y,z lines.
const char* Three_Patterns = R"(Joint job of three kinds of patterns
NPATT   3   1   1   1
W_PAT   1.0 1.0 2.0
!Nph Dum Ias Nre Cry Opt Aut
   3   0   0   0   0   0   0
!Job Npr Nba Nex Nsc Nor Iwg Ilo Res Ste Uni Cor Anm Int
   0   7   0   0   0   0   0   0   0   0   0   0   0   0
   1  10   0   0   0   0   0   0   0   0   1   0   0   0
   0   7   0   0   0   0   0   0   0   0   2   0   0   0
!
xr.dat
tof.dat
ed.dat
!
!Mat Pcr NLI Rpa Sym Sho
   0   1   0   0   0   0
!Ipr Ppl Ioc Ls1 Ls2 Ls3 Prf Ins Hkl Fou Ana
   0   0   1   0   4   0   1  10   0   0   0
   0   0   1   0   0   0   1  10   0   0   0
   0   0   1   0   0   0   1  10   0   0   0
 1.540560 1.544390  0.50000   70.000 10.0000  0.8000  0.0000   40.00    0.0000  0.0000
VARY zero ratio
FIX sycos
  5000.0   10.0   0
VARY dtt1 width
   10.0   4.0   0
FIX zero
!NCY  Eps  R_at  R_an  R_pr  R_gl
 15  0.10  1.00  1.00  1.00  1.00
   20.0000   0.020000   120.0000   0.000   0.000
 2000.0 5.0 20000.0
   10.0000   0.010000    60.0000   0.000   0.000
      12
  0.01 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0
   120.0   0.0   0.0   0.0   0.0   0.0
    11.0   0.0   0.0   0.0   0.0   0.0
  -2.0 0.0 6200.0 0.0 -1.5 0.0 145.0 0.0 0
  10.0 0.5 0.0 0.0 0.0
   0.0 0.0 0.0 0.0 0.0
   300.0   0.0   0.0   0.0   0.0   0.0
    0.0   0.0   0.0   0.0   0.0   0.0
  0.0 0.0 0.0 0.0 0.0 0.0 20.0 0.0 0
   50.0   1.0   0.0   0.0   0.0   0.0
    21.0   0.0   0.0   0.0   0.0   0.0
Si
!
   1   1   0   0   0   0   0       0.0   0   1
   0   0   0   0   0   0   0
 1 1 1
   0   7   0   0   0
  0.0 0.0 1.0 1.0 0.0 0.0 0.0
   0  10   1   0   0
  0.0 0.0 1.0 1.0 0.0 0.0 0.0
   0   7   0   0   0
  0.0 0.0 1.0 1.0 0.0 0.0 0.0
F d -3 m
Si     SI     0.12500  0.12500  0.12500  0.50000  0.04167   0   0   2    0   # CONN si si 2.35
   0.0 0.0 0.0 31.0 0.0
   0.001 0.001 0.001 0.0 0.0 0.0
   0.0 0.0 0.0 0.0 0.0 0.0
  1.0 0.0 0.0 0.0 0.0 0.0 0
  41.0 0.0 0.0 0.0 0.0 0.0
  0.004 -0.007 0.006 0.018 0.0 0.0 0.0 0
  0.0 0.0 0.0 0.0 0.0 0.0 0.0
  5.43 5.43 5.43 90 90 90 # from a reference
  51.0 51.0 51.0 0.0 0.0 0.0
  0 0 0 0 0 0 0 0
  0 0 0 0 0 0 0 0
  0.1 0.0 0.0 0.0 0.0 0.0 0
  61.0 0.0 0.0 0.0 0.0 0.0
  10.0 5.0 1.0 0.0 0.0 0.0 0.0 0
  0.0 0.0 0.0 0.0 0.0 0.0 0.0
  1.0 2.0 3.0 0.5 0.0
  0.0 0.0 0.0 0.0 0.0
  5.43 5.43 5.43 90 90 90
  51.0 51.0 51.0 0.0 0.0 0.0
  0.0 0.0 0.03 0.004 0.3 0.05
  0.0 0.0 0.0 0.0 0.0 0.0
  0.001 0.002 0.003 0.004
  0.0 0.0 0.0 0.0
  0.01 0.5 0.02 0.0
  0.5 0.0 0.0 0.0 0.0 0.0 0
  71.0 0.0 0.0 0.0 0.0 0.0
  0.01 0.0 0.01 0.0 0.0 0.0 0.0 0
  0.0 0.0 0.0 0.0 0.0 0.0 0.0
  5.43 5.43 5.43 90 90 90
  51.0 51.0 51.0 0.0 0.0 0.0
  0 0 0 0 0 0 0 0
  0 0 0 0 0 0 0 0
Si     Si       3  0.25000 0.25000 0.25000 2.35000 0.01000
Corundum-like cell, operators as matrices
!
   1   0   0   0   1   0   0       0.0   0   0
 1 0 0
   0   7   0   0   0
  0.0 0.0 1.0 1.0 0.0 0.0 0.0
P -1
   2   1   1   0
   1   0   0  0.000000   0   1   0  0.000000   0   0   1  0.000000
  -1   0   0  0.000000   0  -1   0  0.000000   0   0  -1  0.000000
Al     AL     0.10000  0.20000  0.30000  0.30000  1.00000   0   0   0    0
   0.0 0.0 0.0 0.0 0.0
  0.5 0.0 0.0 0.0 0.0 0.0 0
  0.0 0.0 0.0 0.0 0.0 0.0
  0.01 0.0 0.01 0.0 0.0 0.0 0.0 0
  0.0 0.0 0.0 0.0 0.0 0.0 0.0
  4.76 5.2 12.99 91.0 92.0 93.0
  0.0 0.0 0.0 0.0 0.0 0.0
  0 0 0 0 0 0 0 0
  0 0 0 0 0 0 0 0
Profile matching phase, operators as x,y,z lines
!
   0   0   0   2  -1   0   0       0.0   0   0
 0 0 1
   0   7   0   0   0
  0.0 0.0 1.0 1.0 0.0 0.0 0.0
P 21/c
   4   1   2   0
!
SYMM  x,y,z
SYMM  -x,y+1/2,-z+1/2
SYMM  -x,-y,-z
SYMM  x,-y+1/2,z+1/2
!
  0.2 0.0 0.0 0.0 0.0 0.0 0
  0.0 0.0 0.0 0.0 0.0 0.0
  0.01 0.0 0.01 0.0 0.0 0.0 0.0 0
  0.0 0.0 0.0 0.0 0.0 0.0 0.0
  5.1 6.2 7.3 90.0 101.5 90.0
  0.0 0.0 0.0 0.0 0.0 0.0
  0 0 0 0 0 0 0 0
  0 0 0 0 0 0 0 0
!  2Th1/TOF1    2Th2/TOF2  Pattern to plot
   20.000     120.000       1
)";

// Puts the job and three empty data files into the working directory; the names must be those in
// the text, which the reader looks for.
void Three_Pattern_Files()
{
    Write_File("job.pcr", Three_Patterns);
    for (const char* d : {"xr.dat", "tof.dat", "ed.dat"}) Write_File(d, "");
}

TEST(ControlFileWriter, ThreeKindsOfPatternsReadBack)
{
    Work_Dir dir("writer_three");
    Three_Pattern_Files();
    // The profile-matching phase is written with Irf 2 in the multi-pattern layout.
    const Trip t = Round_Trip("job.pcr", "job", {}, {"Phases.Irf"});
    EXPECT_EQ(t.diff, "") << t.first;
    EXPECT_EQ(t.first, t.second);
    // Job() holds the model read back, so the checks that follow are about the written file and
    // not about the text above.
    const Job_Model& m = Job();
    EXPECT_EQ(m.Phases.Irf(3, 3), 2);
    // In the input pattern 1 has both a VARY and a FIX line, pattern 2 just VARY and pattern 3
    // just FIX. The flags checked here must not slip to a neighbouring pattern.
    EXPECT_TRUE(m.Patterns.Has_Vary(1));
    EXPECT_TRUE(m.Patterns.Has_Fix(3));
    EXPECT_FALSE(m.Patterns.Has_Fix(2));
    // The seventh number of the time-of-flight line of pattern 2.
    EXPECT_FLOAT_EQ(m.Patterns.TwoTheta_Bank(2), 145.0f);
    // Phase 2 gives its operators as matrices and has Isy 1; phase 3 has Isy -1 and four SYMM
    // lines.
    EXPECT_EQ(m.Phases.Isy(2), 1);
    EXPECT_EQ(m.Phases.Nsym(3), 4);
    const std::string& f = t.first;
    EXPECT_TRUE(Has_Line(f, "VARY zero ratio")) << f;
    EXPECT_TRUE(Has_Line(f, "FIX sycos"));
    // (f12.3,f8.2,i6) and the time-of-flight constants with the codeword of the bank angle
    EXPECT_TRUE(Has_Line(f, "    5000.000   10.00     0"));
    EXPECT_TRUE(Has_Line(f, "    -2.000    0.00  6200.000    1.00    -1.500    0.00   145.000    0.00   0"));
    EXPECT_TRUE(Has_Line(f, "   1   0   0    0.000000   0   1   0    0.000000   0   0   1    0.000000"));
    EXPECT_TRUE(Has_Line(f, "SYMM  -x,y+1/2,-z+1/2"));
    EXPECT_TRUE(Has_Line(f, "   2   1   1   0"));
}

TEST(ControlFileWriter, AutomaticCodesOffForProfileMatchingWithoutReflections)
{
    Work_Dir dir("writer_aut");
    Three_Pattern_Files();
    Job_Model& m = Read_Pcr("job.pcr", "job");
    ASSERT_EQ(m.Error.Read_Error_Code, 0) << First_Error(m);
    // Set after reading, because the file has Aut at 0. Phase 3 is the profile-matching phase that
    // makes the writer switch it off again.
    m.Flags.Aut = true;
    m.Flags.Pcr = 2;
    ASSERT_TRUE(Write_Control_File());
    // The count is put to zero in the model as well as in the file.
    EXPECT_EQ(m.Flags.N_Refined_Params, 0);
    const std::string f = Read_File("job.new");
    // The flag line was read as 3 and six zeros. Dum and Ias, the second and third numbers, come
    // out as 1, and Aut, the last, is 0 although it was set above.
    EXPECT_TRUE(Has_Line(f, "   3   1   1   0   0   0   0")) << f;
    EXPECT_TRUE(Has_Line(f, "       0    !Number of refined parameters"));
    io::Close_Unit(Pcr_Unit);
}

TEST(ControlFileWriter, LayerAxisCoordinateWrittenInAngstrom)
{
    Work_Dir dir("writer_layer");
    Write_File("nacl.pcr", Example("nacl/nacl.pcr"));
    Job_Model& m = Read_Pcr("nacl.pcr", "nacl");
    ASSERT_EQ(m.Error.Read_Error_Code, 0) << First_Error(m);
    // Chosen after reading, so x in the model is still the fraction 0.5. The change of unit has to
    // be made by the writer, for this axis and not for y and z.
    m.Phases.Layer_Axis(1) = 1;
    m.Atoms.Atom_Code(2, 1) = 51.0f;
    m.Flags.Pcr = 2;
    ASSERT_TRUE(Write_Control_File());
    const std::string f = Read_File("nacl.new");
    // x of Cl is 0.5 a with a = 5.638; its codeword stays as it is.
    EXPECT_TRUE(Has_Line(f, "Cl     CL-1    2.81900  0.50000  0.50000  0.90000   0.02083   0   0   0    0  ")) << f;
    EXPECT_TRUE(Has_Line(f, "                 51.00     0.00     0.00    41.00      0.00"));
    io::Close_Unit(Pcr_Unit);
}

// ---- Codewords, sequential names, failures ---------------------------------------------------

TEST(ControlFileWriter, CodewordsAreSynchronisedBeforeWriting)
{
    Work_Dir dir("writer_codes");
    Write_File("nacl.pcr", Example("nacl/nacl.pcr"));
    Write_File("nacl.dat", "");
    Job_Model& m = Read_Pcr("nacl.pcr", "nacl");
    ASSERT_EQ(m.Error.Read_Error_Code, 0) << First_Error(m);
    // Decoding takes the codewords apart into parameter numbers and factors. From here on a change
    // has to go into the numbers, and the codewords are out of date until the writer makes them
    // again: number 3 with factor 1 gives 31.
    Decode_Codes();
    ASSERT_TRUE(m.Flags.Codes_Decoded);
    m.Phase_Params.Phase_Par_Number(1, 1, 1) = 3;  // the scale now is parameter 3
    m.Flags.Pcr = 2;
    ASSERT_TRUE(Write_Control_File());
    // After the write the model is back in the state with codewords, so code that needs the
    // parameter numbers has to decode them again.
    EXPECT_FALSE(m.Flags.Codes_Decoded);
    EXPECT_FLOAT_EQ(m.Phase_Params.Phase_Par_Code(1, 1, 1), 31.0f);
    const std::string f = Read_File("nacl.new");
    EXPECT_TRUE(Has_Line(f, "    31.00000     0.000     0.000     0.000     0.000     0.000")) << f;
    io::Close_Unit(Pcr_Unit);
}

TEST(ControlFileWriter, SequentialSeriesAdvancesDataFileNames)
{
    Work_Dir dir("writer_series");
    std::string text = Example("pbso4/pbso4_xn.pcr");
    // The newline in the search text ties the match to the data file line; it is counted in the
    // lengths 10 and 18 and put back by the new text.
    text.replace(text.find("pbso4.dat\n"), 10, "run_0009.dat\n");
    text.replace(text.find("pbso4_neutron.dat\n"), 18, "run_123.dat\n");
    Write_File("job.pcr", text);
    Write_File("run_0009.dat", "");
    Write_File("run_123.dat", "");
    Job_Model& m = Read_Pcr("job.pcr", "job");
    ASSERT_EQ(m.Error.Read_Error_Code, 0) << First_Error(m);
    // Both settings are made after reading, so the names in the model are still run_0009 and
    // run_123 when the writing starts.
    m.Flags.Seq_Mode = 1;
    m.Flags.Seq_Multi_Pattern = true;
    m.Flags.Pcr = 2;
    ASSERT_TRUE(Write_Control_File());
    const std::string f = Read_File("job.new");
    // The number at the end of the name goes up by one and is written without leading zeros: 0009
    // becomes 10 and 123 becomes 124. The new name also goes into the model, where it has no
    // extension.
    EXPECT_TRUE(Has_Line(f, "run_10.dat")) << f;
    EXPECT_TRUE(Has_Line(f, "run_124.dat"));
    EXPECT_EQ(m.Patterns.Data_File_Name(1), "run_10");
    io::Close_Unit(Pcr_Unit);
}

TEST(ControlFileWriter, NewFileLeavesTheControlFileAsItWas)
{
    Work_Dir dir("writer_new");
    const std::string original = Example("nacl/nacl.pcr");
    Write_File("nacl.pcr", original);
    Job_Model& m = Read_Pcr("nacl.pcr", "nacl");
    ASSERT_EQ(m.Error.Read_Error_Code, 0);
    m.Flags.Pcr = 2;
    ASSERT_TRUE(Write_Control_File());
    io::Close_Unit(Pcr_Unit);
    // The bytes of the input are compared, so even a rewrite with the same values in another
    // layout would fail here.
    EXPECT_EQ(Read_File("nacl.pcr"), original);
    EXPECT_NE(Read_File("nacl.new"), "");
}

TEST(ControlFileWriter, ControlFileIsRewrittenWhole)
{
    Work_Dir dir("writer_rewrite");
    Write_File("nacl.pcr", Example("nacl/nacl.pcr"));
    Job_Model& m = Read_Pcr("nacl.pcr", "nacl");
    ASSERT_EQ(m.Error.Read_Error_Code, 0);
    // Pcr 1 replaces the control file itself while unit 1 is still open on it. The unit is closed
    // before the result is read by its name.
    m.Flags.Pcr = 1;
    ASSERT_TRUE(Write_Control_File());
    io::Close_Unit(Pcr_Unit);
    const std::string written = Read_File("nacl.pcr");
    EXPECT_EQ(written.substr(0, written.find('\n')), "NaCl, rock salt: Cu Ka1/Ka2 X-ray powder pattern, Bragg-Brentano");
    // nacl.pcr came without NPATT, so finding it shows that the file was really replaced and not
    // just left as it was.
    EXPECT_NE(written.find("NPATT"), std::string::npos);
    // No temporary file is left beside it.
    EXPECT_EQ(Directory_Names(), std::vector<std::string>{"nacl.pcr"});
}

// A value read without complaint but too wide for its field is written as asterisks: the file
// would not read at the next run, so the control file is kept and the values go to code.new,
// or, for a caller that takes the reason, nowhere.
TEST(ControlFileWriter, RewriteThatWouldNotReadBackKeepsTheControlFile)
{
    struct Case {
        int pcr;
        bool take_reason;
        std::string message;
    };
    // The four combinations of target and caller. Without a reason pointer the unreadable text is
    // still saved as nacl.new; with one, no new file is left and the caller gets the cause. Value
    // 3 is x, because the name and the type come before it on the line.
    const std::vector<Case> cases = {
        {1, false, "Refined file unreadable: value 3 (X) of line 50 is *********; nacl.pcr kept, refined values in nacl.new"},
        {2, false, "Refined file unreadable: value 3 (X) of line 50 is *********; written to nacl.new as it is"},
        {1, true, "Refined file unreadable: value 3 (X) of line 50 is *********; nacl.pcr kept"},
        {2, true, "Refined file unreadable: value 3 (X) of line 50 is *********; nacl.new not written"},
    };
    for (const Case& c : cases) {
        Work_Dir dir("writer_read_back_" + std::to_string(c.pcr) + (c.take_reason ? "_reason" : ""));
        const std::string original = Example("nacl/nacl.pcr");
        Write_File("nacl.pcr", original);
        Job_Model& m = Read_Pcr("nacl.pcr", "nacl");
        ASSERT_EQ(m.Error.Read_Error_Code, 0) << First_Error(m);
        m.Flags.Pcr = c.pcr;
        // Kept to show after the call that the rest of the atom is unchanged as well.
        const float y = m.Atoms.Atom_Par(1, 2);
        // The number is a legal float for the model, but its digits do not fit the nine columns of
        // f9.5, so nine asterisks are printed.
        m.Atoms.Atom_Par(1, 1) = 1.0e20f;
        // Both start with a value that the call has to change: written must become false, and
        // reason must get the cause when its address is passed.
        bool written = true;
        std::string reason = "not set";
        {
            Console_Capture capture;
            written = Write_Control_File(c.take_reason ? &reason : nullptr);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(&Job(), &m);  // the job's own model, as it was
        EXPECT_EQ(m.Atoms.Atom_Par(1, 1), 1.0e20f);
        EXPECT_EQ(m.Atoms.Atom_Par(1, 2), y);
        EXPECT_EQ(m.Error.Error_Lines(1), c.message);
        io::Close_Unit(Pcr_Unit);
        EXPECT_EQ(Read_File("nacl.pcr"), original);
        if (c.take_reason) {
            // The caller's text is the bare cause, without the words before it or those about
            // which file was kept.
            EXPECT_EQ(reason, "value 3 (X) of line 50 is *********");
            EXPECT_EQ(Directory_Names(), std::vector<std::string>{"nacl.pcr"});
            continue;
        }
        // The y value, 0.00000, is still in its own columns after the asterisks, so the overflow
        // did not shift the rest of the record.
        EXPECT_NE(Read_File("nacl.new").find("\nNa     NA+1  *********  0.00000"), std::string::npos) << Read_File("nacl.new");
        EXPECT_EQ(Directory_Names(), (std::vector<std::string>{"nacl.new", "nacl.pcr"}));
    }
}

// The model the rewrite is read back into is kept from one write to the next: each outcome is
// still the one of its own file, whatever the write before it gave.
TEST(ControlFileWriter, EachReadBackJudgesItsOwnFile)
{
    // Good and bad files alternate, so each result but the first follows one of the other sort. An
    // error flag or a model carried over from the write before would turn it round.
    for (const bool fits : {true, false, true, false}) {
        Work_Dir dir(std::string("writer_read_back_again_") + (fits ? "fits" : "unfit"));
        Write_File("nacl.pcr", Example("nacl/nacl.pcr"));
        Job_Model& m = Read_Pcr("nacl.pcr", "nacl");
        ASSERT_EQ(m.Error.Read_Error_Code, 0) << First_Error(m);
        m.Flags.Pcr = 1;
        if (!fits) m.Atoms.Atom_Par(1, 1) = 1.0e20f;
        bool written = false;
        {
            Console_Capture capture;
            written = Write_Control_File();
        }
        io::Close_Unit(Pcr_Unit);
        EXPECT_EQ(written, fits);
        EXPECT_EQ(m.Error.Error_Flag, !fits);
        // A file that fits replaces nacl.pcr and leaves nothing else; one that does not is set
        // down as nacl.new beside the old file.
        const std::vector<std::string> files =
            fits ? std::vector<std::string>{"nacl.pcr"} : std::vector<std::string>{"nacl.new", "nacl.pcr"};
        EXPECT_EQ(Directory_Names(), files);
    }
}

struct Failure_Case {
    std::string what;
    std::string expected_line;
};

// A failed write must leave the same sentence in four places: the job's error text, with an arrow
// in front, the job's error lines, the FindFMT messages and the console. Code 100 stands in both
// error records. The job's lines count from 1, the FindFMT lines from 0.
void Expect_Reported(const Job_Model& m, const std::string& console, const std::string& line)
{
    EXPECT_TRUE(m.Error.Error_Flag);
    EXPECT_EQ(m.Error.Error_Text, " => " + line);
    EXPECT_EQ(m.Error.Read_Error_Code, 100);
    EXPECT_EQ(m.Error.N_Error_Lines, 1);
    EXPECT_EQ(m.Error.Error_Lines(1), line);
    EXPECT_EQ(halvane::strings::FindFMT_Error_Code, 100);
    EXPECT_EQ(halvane::strings::FindFMT_Messages.Count, 1);
    EXPECT_EQ(halvane::strings::FindFMT_Messages.Lines[0], line);
    EXPECT_EQ(console, " => " + line + "\n");
}

TEST(ControlFileWriter, FailedOpeningChangesNothing)
{
    Work_Dir dir("writer_open_fails");
    Write_File("nacl.pcr", Example("nacl/nacl.pcr"));
    Write_File("nacl.new", "an earlier refined file\n");
    Job_Model& m = Read_Pcr("nacl.pcr", "nacl");
    ASSERT_EQ(m.Error.Read_Error_Code, 0);
    m.Flags.Pcr = 2;
    // Background settings made by hand; the count is looked at again after the failed call, to
    // show that the model was not altered on the way.
    m.Patterns.Nba(1) = 3;
    m.Patterns.Bkg_Sign(1) = -1;
    bool written = true;
    std::string console;
    {
        // No descriptor is left for the temporary file.
        const int lowest = dup(0);
        // dup returned the lowest free descriptor. With that number freed again and used as the
        // limit, the descriptors below it are in use and those from it upwards are refused, so the
        // next opening fails with "Too many open files".
        close(lowest);
        Console_Capture capture;
        {
            // The limit ends with this block, before the files and the directory are read for the
            // checks, which needs descriptors again.
            Limit files(RLIMIT_NOFILE, static_cast<rlim_t>(lowest));
            written = Write_Control_File();
        }
        console = capture.text();
    }
    EXPECT_FALSE(written);
    Expect_Reported(m, console, "Error opening file: nacl.new (cannot replace it: Too many open files)");
    EXPECT_EQ(Read_File("nacl.new"), "an earlier refined file\n");
    EXPECT_EQ(m.Patterns.Nba(1), 3);
    // nacl.pcr was read in the single-pattern layout, and a failed write must not leave the model
    // switched to the other one.
    EXPECT_TRUE(m.Flags.Single_Pattern_Layout);
    io::Close_Unit(Pcr_Unit);
    EXPECT_EQ(Directory_Names(), (std::vector<std::string>{"nacl.new", "nacl.pcr"}));
}

TEST(ControlFileWriter, FailedWritingLeavesTheControlFile)
{
    Work_Dir dir("writer_write_fails");
    const std::string original = Example("nacl/nacl.pcr");
    Write_File("nacl.pcr", original);
    Job_Model& m = Read_Pcr("nacl.pcr", "nacl");
    ASSERT_EQ(m.Error.Read_Error_Code, 0);
    m.Flags.Pcr = 1;
    bool written = true;
    std::string console;
    {
        // A full disk: the file may not grow past 100 bytes.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        Console_Capture capture;
        {
            // Past the limit the system sends SIGXFSZ, which ends the process by default. With the
            // signal ignored the write returns the error "File too large" instead, and that is
            // what the writer has to report.
            Limit size(RLIMIT_FSIZE, 100);
            written = Write_Control_File();
        }
        console = capture.text();
        // Put back after the limit is gone, so that later tests meet the handling of the signal
        // they would have had.
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_FALSE(written);
    Expect_Reported(m, console, "Error writing file: nacl.pcr (File too large; the file is left as it was)");
    EXPECT_EQ(Read_File("nacl.pcr"), original);
    EXPECT_EQ(Directory_Names(), std::vector<std::string>{"nacl.pcr"});
}

TEST(ControlFileWriter, FailedRenamingLeavesTheTarget)
{
    Work_Dir dir("writer_rename_fails");
    Write_File("nacl.pcr", Example("nacl/nacl.pcr"));
    // A file cannot be renamed onto a directory, so the temporary file is written without trouble
    // and the last step fails. The file put inside shows whether the directory was cleared away to
    // make room.
    fs::create_directory("nacl.new");
    Write_File("nacl.new/kept", "x");
    Job_Model& m = Read_Pcr("nacl.pcr", "nacl");
    ASSERT_EQ(m.Error.Read_Error_Code, 0);
    m.Flags.Pcr = 2;
    std::string console;
    bool written = true;
    {
        Console_Capture capture;
        written = Write_Control_File();
        console = capture.text();
    }
    EXPECT_FALSE(written);
    Expect_Reported(m, console, "Error writing file: nacl.new (Is a directory; the file is left as it was)");
    EXPECT_EQ(Read_File("nacl.new/kept"), "x");
    io::Close_Unit(Pcr_Unit);
    // Just the two names that were there before: the temporary file is gone after the failed
    // renaming too.
    EXPECT_EQ(Directory_Names(), (std::vector<std::string>{"nacl.new", "nacl.pcr"}));
}

}  // namespace
