// The apparent-size and strain files: values and deviations along chosen directions against a
// numerical propagation made independently, the grid of directions, the file names and the
// patterns without a size file.
#include "refinement/engine/output/size_strain_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "engine/cycle_job.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"

using namespace bremtok::engine;

namespace {

// Each map entry pairs a value with its deviation, in the order the fixture lines give them; a and
// lambda stay 0 if the fixture has no cell line.
struct Reference {
    double a = 0, lambda = 0;
    std::map<std::string, std::pair<double, double>> size, strain;
    // t and p serve both as angles in whole degrees and as grid indices: Direction_Line turns them
    // straight into a row number.
    struct Dir {
        int t, p;
        double size, ssize, strain, sstrain;
    };
    std::vector<Dir> dirs;
};

Reference Read_Reference()
{
    Reference r;
    // The first word of a line selects its kind, and a line with another first word is passed
    // over. In a cell line the word between the two numbers is read only to reach lambda.
    for (const std::string& line : bremtok_test::Fixture_Lines("size_strain.txt")) {
        std::istringstream in(line);
        std::string key, word;
        in >> key;
        if (key == "cell") {
            in >> r.a >> word >> r.lambda;
        } else if (key == "size" || key == "strain") {
            // Triples are read until an extraction fails, so the end of the line ends the list.
            std::string name;
            double v, s;
            while (in >> name >> v >> s) (key == "size" ? r.size : r.strain)[name] = {v, s};
        } else if (key == "dir") {
            Reference::Dir d{};
            in >> d.t >> d.p >> d.size >> d.ssize >> d.strain >> d.sstrain;
            r.dirs.push_back(d);
        }
    }
    return r;
}

// A cubic phase in a constant-wavelength pattern, the named slots refined with their deviations.
void Cubic_Job(const Reference& r, const std::map<std::string, std::pair<double, double>>& params,
               const std::map<std::string, int>& slots)
{
    // The count of refined parameters comes from the same map that is numbered below, so it equals
    // the last p given out.
    Job_Model& m = bremtok_test::Small_Job(4, 4, static_cast<int>(params.size()));
    m.Patterns.Data_File_Name(0) = "code";
    m.Patterns.Uni(1) = 0;
    m.Patterns.Lambda1(1) = float(r.lambda);
    const float a = float(r.a);
    halvane::cells::Set_Crystal_Cell({a, a, a}, {90, 90, 90}, m.Phases.Phase_Cell(1));
    // The reciprocal metric of a cubic cell has 1/a^2 on its diagonal; the needle test fills the
    // same slots from its own metric.
    for (int j = 6; j <= 8; ++j) m.Phase_Params.Phase_Par(1, j, 1) = 1.0f / (a * a);
    for (int i = 1; i <= 3; ++i) m.Phase_Params.Cell_Pattern(i, 1, 1) = a;
    for (int i = 4; i <= 6; ++i) m.Phase_Params.Cell_Pattern(i, 1, 1) = 90.0f;
    // A std::map iterates in key order, so the numbers follow the sorted names, not the slots: S1,
    // S2, U, X, Xi would get 1 to 5. slots.at throws if the fixture names a parameter that the
    // test gave no slot.
    int p = 0;
    for (const auto& [name, vs] : params) {
        const int slot = slots.at(name);
        ++p;
        m.Phase_Params.Phase_Par(1, slot, 1) = float(vs.first);
        m.Phase_Params.Phase_Par_Number(1, slot, 1) = p;
        m.Phase_Params.Phase_Par_Code(1, slot, 1) = 1.0f;
        m.Refined.SVALX(p) = float(vs.second);
        m.Refined.NAMPAR(p) = name;
    }
}

std::vector<std::string> Lines(const std::string& file)
{
    std::vector<std::string> out;
    std::istringstream in(bremtok_test::Read_File(file));
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

// The data line of direction (t, p), and the count of data lines.
std::string Direction_Line(const std::vector<std::string>& lines, int t, int p, std::size_t& data_lines)
{
    // The table starts after the dashed rule and each t owns 361 rows, p from 0 to 360: direction
    // (2, 5) is row 2 x 361 + 5 = 727, counted from 0. The at() call throws if the file ends
    // before that row.
    std::size_t first = 0;
    while (first < lines.size() && lines[first].rfind(" ----", 0) != 0) ++first;
    data_lines = lines.size() - first - 1;
    return lines.at(first + 1 + std::size_t(t) * 361 + std::size_t(p));
}

}  // namespace

TEST(SizeStrainFiles, SizeAndDeviationsAgainstNumericalPropagation)
{
    bremtok_test::Work_Dir dir("size_file_" + std::to_string(getpid()));
    bremtok_test::Console_Capture quiet;
    const Reference r = Read_Reference();
    // Without this check an empty fixture would leave the loop below with nothing to compare.
    ASSERT_EQ(r.dirs.size(), 6u);
    Cubic_Job(r, r.size, {{"G", 34}, {"Y", 16}, {"z1", 51}, {"z2", 52}, {"z3", 53}, {"z4", 54}, {"z5", 55}, {"z6", 56}});
    Job().Phases.Str(1) = 2;
    Write_Size_File(1, 1);
    const std::vector<std::string> lines = Lines("code_size_1.siz");
    for (const auto& d : r.dirs) {
        std::size_t n = 0;
        const std::string line = Direction_Line(lines, d.t, d.p, n);
        // 91 values of t (0 to 90) times 361 values of p (0 to 360).
        EXPECT_EQ(n, 32851u);
        EXPECT_EQ(line.size(), 93u);
        EXPECT_EQ(std::stod(line.substr(0, 8)), d.t);
        EXPECT_EQ(std::stod(line.substr(8, 8)), d.p);
        // The value fills columns 17 to 26 and its deviation 27 to 36. Both tolerances are
        // relative, the one for the deviation ten times wider.
        EXPECT_NEAR(std::stod(line.substr(16, 10)), d.size, 2e-4 * d.size) << line;
        EXPECT_NEAR(std::stod(line.substr(26, 10)), d.ssize, 2e-3 * d.ssize) << line;
    }
    EXPECT_NE(lines[9].find("P( 1)  :     0.010000   +/-    0.001000    z1"), std::string::npos) << lines[9];
    EXPECT_TRUE(std::filesystem::exists("code_size_1.bin"));
    EXPECT_TRUE(std::filesystem::exists("code_size_1.vts"));
    EXPECT_TRUE(std::filesystem::exists("code_size_1.ggrid"));
}

TEST(SizeStrainFiles, StrainAndDeviationsAgainstNumericalPropagation)
{
    bremtok_test::Work_Dir dir("strain_file_" + std::to_string(getpid()));
    bremtok_test::Console_Capture quiet;
    const Reference r = Read_Reference();
    Cubic_Job(r, r.strain, {{"S1", 18}, {"S2", 19}, {"Xi", 33}, {"U", 3}, {"X", 15}});
    Job().Phases.Str(1) = 1;
    Job().Phase_Params.Strain_Model(1) = 14;
    Write_Strain_File(1, 1);
    const std::vector<std::string> lines = Lines("code_strain_1.str");
    for (const auto& d : r.dirs) {
        std::size_t n = 0;
        const std::string line = Direction_Line(lines, d.t, d.p, n);
        EXPECT_EQ(n, 32851u);
        EXPECT_NEAR(std::stod(line.substr(16, 10)), d.strain, 2e-4 * d.strain) << line;
        EXPECT_NEAR(std::stod(line.substr(26, 10)), d.sstrain, 2e-3 * d.sstrain) << line;
    }
    // The table ends at the corner t = 90, p = 360, which is row 90 x 361 + 360 = 32850 counted
    // from 0.
    EXPECT_EQ(lines.back().substr(0, 16), "   90.00  360.00");
}

TEST(SizeStrainFiles, RootsCarryPhaseAndInMultiPatternJobsThePattern)
{
    bremtok_test::Small_Job(4, 4, 0);
    Job().Patterns.Data_File_Name(0) = "code";
    EXPECT_EQ(Size_Strain_Root(12, 1, true), "code_size_12");
    EXPECT_EQ(Size_Strain_Root(3, 1, false), "code_strain_3");
    // The pattern number enters the name only from here on; with one pattern the same kind of call
    // gave no second suffix.
    Job().Flags.N_Patterns = 2;
    EXPECT_EQ(Size_Strain_Root(3, 2, true), "code_size_3_2");
}

TEST(SizeStrainFiles, NoSizeFileWithoutAWavelength)
{
    bremtok_test::Work_Dir dir("size_tof_" + std::to_string(getpid()));
    // This capture is read back below, because the refusal is reported on the console.
    bremtok_test::Console_Capture console;
    bremtok_test::Small_Job(4, 4, 0);
    Job().Patterns.Data_File_Name(0) = "code";
    Job().Patterns.Uni(1) = 1;
    Write_Size_File(1, 1);
    EXPECT_FALSE(std::filesystem::exists("code_size_1.siz"));
    EXPECT_NE(console.text().find("no size file is written"), std::string::npos);
}

// The whole chain from the size model to the map: a tilted needle in a triclinic cell, its size
// table scaled and turned into the binary map's cube, against a direct evaluation of the model.
TEST(SizeStrainFiles, NeedleMapAgainstTheModel)
{
    bremtok_test::Work_Dir dir("needle_map_" + std::to_string(getpid()));
    bremtok_test::Console_Capture quiet;
    Job_Model& m = bremtok_test::Small_Job(4, 4, 0);
    m.Patterns.Data_File_Name(0) = "code";
    m.Patterns.Uni(1) = 0;
    m.Patterns.Lambda1(1) = 1.5406f;
    halvane::cells::Set_Crystal_Cell({5.0f, 6.0f, 7.0f}, {80.0f, 95.0f, 105.0f}, m.Phases.Phase_Cell(1), "A");
    const auto& G = m.Phases.Phase_Cell(1).GR;
    // Off-diagonal terms are doubled because each occurs twice in the quadratic form: h G h holds
    // G[1][2] k l and G[2][1] l k, together 2 G[1][2] k l.
    const float metric[] = {G[0][0], G[1][1], G[2][2], 2 * G[1][2], 2 * G[0][2], 2 * G[0][1]};
    for (int i = 0; i < 6; ++i) m.Phase_Params.Phase_Par(1, 6 + i, 1) = metric[i];
    const float v[3] = {1.0f, 1.0f, 2.0f};
    float norm = 0.0f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) norm += v[i] * G[std::size_t(i)][std::size_t(j)] * v[j];
    for (int i = 0; i < 3; ++i) m.Phase_Params.Platelet_Vector(i + 1, 1) = v[i];
    // The fourth component holds the squared length v G v of the first three, so it must be
    // recomputed whenever v or the cell changes.
    m.Phase_Params.Platelet_Vector(4, 1) = norm;
    m.Phase_Params.Size_Model(1) = -1;
    m.Phase_Params.Phase_Par(1, 51, 1) = 0.5f;
    m.Phase_Params.Phase_Par(1, 16, 1) = 0.01f;
    halvane::symmetry::Set_SpaceGroup("P -1", m.Phases.Spg(1));
    Write_Size_File(1, 1);

    // The fixture is run-length coded: a line "I 20" adds twenty marks I, until there is one mark
    // per map point.
    std::string marks;
    for (const std::string& line : bremtok_test::Fixture_Lines("needle_size_map.txt")) {
        std::istringstream in(line);
        char c;
        std::size_t n;
        in >> c >> n;
        marks.append(n, c);
    }
    const std::size_t points = 61 * 61 * 61;
    ASSERT_EQ(marks.size(), points);
    const std::string bin = bremtok_test::Read_File("code_size_1.bin");
    ASSERT_GT(bin.size(), 4 * points);
    // The map is the last 4 x 61^3 = 907924 bytes, so the test doesn't depend on the length of the
    // header. The assertion before this keeps the subtraction from wrapping below zero.
    const std::size_t start = bin.size() - 4 * points;
    std::size_t inside = 0;
    for (std::size_t at = 0; at < points; ++at) {
        float rho;
        // The floats start at an arbitrary offset in a character buffer, so they are copied out
        // rather than read through a cast pointer.
        std::memcpy(&rho, bin.data() + start + 4 * at, 4);
        if (marks[at] == '?') continue;
        inside += marks[at] == 'I';
        ASSERT_EQ(rho, marks[at] == 'I' ? 20.0f : 0.0f) << "point " << at;
    }
    // A fixture with hardly any inside points would let an all-zero map pass.
    EXPECT_GT(inside, 2000u);
}
