// Phases edited in the job model and written back: copying phase 1 and deleting it moves it
// behind the others, byte for byte the file with its block moved by hand; copying the last phase
// and deleting it gives the file read.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/capture.h"
#include "engine/pcr_test_file.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_editing.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/writer/control_file_writer.h"

namespace {

using namespace bremtok::engine;
using namespace bremtok_test;
namespace fs = std::filesystem;

const std::string Separator = "!-------------------------------------------------------------------------------\n";
const std::string Block_Start = Separator + "!  Data for PHASE number:";

std::string Replace_Once(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The shipped NaCl file with three phases: NaCl itself, a one-atom phase and a three-atom phase,
// each with a scale of its own.
std::string Three_Phases()
{
    std::string text = Read_File(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.pcr");
    text = Replace_Once(text, "\n   0   7   1   0   0", "\n   0   7   3   0   0");
    const std::size_t a = text.find(Block_Start);
    const std::size_t b = text.find("!  2Th1/TOF1");
    const std::string nacl = text.substr(a, b - a);
    std::string kcl = Replace_Once(nacl, "NaCl\n", "KCl\n");
    kcl = Replace_Once(kcl, "   2   0   0 0.0", "   1   0   0 0.0");
    kcl = Replace_Once(kcl, "Na     NA+1", "K      K+1 ");
    kcl.erase(kcl.find("Cl     CL-1"), kcl.find("!-------> Profile") - kcl.find("Cl     CL-1"));
    kcl = Replace_Once(kcl, "0.28000E-02", "0.17000E-02");
    std::string oxide = Replace_Once(nacl, "NaCl\n", "NaClO\n");
    oxide = Replace_Once(oxide, "   2   0   0 0.0", "   3   0   0 0.0");
    oxide = Replace_Once(oxide, "!-------> Profile",
                         "O      O       0.25000  0.25000  0.25000  0.50000  0.01000   0   0   0    0\n"
                         "                 0.00     0.00     0.00     0.00     0.00\n!-------> Profile");
    oxide = Replace_Once(oxide, "0.28000E-02", "0.39000E-02");
    text.replace(a, b - a, nacl + kcl + oxide);
    return text;
}

// The phase blocks of a written file, and what stands before and after them.
struct Blocks {
    std::string head, tail;
    std::vector<std::string> phases;
};

Blocks Split(const std::string& text)
{
    Blocks out;
    std::size_t at = text.find(Block_Start);
    out.head = text.substr(0, at);
    const std::size_t end = text.find("!  2Th1/TOF1");
    while (at < end) {
        std::size_t next = text.find(Block_Start, at + 1);
        if (next == std::string::npos || next > end) next = end;
        out.phases.push_back(text.substr(at, next - at));
        at = next;
    }
    out.tail = text.substr(end);
    return out;
}

std::string Errors()
{
    std::string s;
    for (const std::string& l : Error_Lines()) s += l + " | ";
    return s;
}

bool Read(const std::string& text, const std::string& file)
{
    Job_Model& m = Open_Pcr(text, file);
    Read_Control_File();
    EXPECT_EQ(m.Error.Read_Error_Code, 0) << Errors() << "\n" << text;
    return m.Error.Read_Error_Code == 0;
}

std::string Write()
{
    Job_Model& m = Job();
    m.Flags.Pcr = 2;
    m.Refined.Global_Chi2 = m.Flags.Start_Chi2;
    EXPECT_TRUE(Write_Control_File()) << Errors();
    return Read_File("job.new");
}

// The editor's two steps on the file last read: copy a phase, raise the count; delete a phase,
// lower the count; then write.
std::string Copy_Then_Delete(Integer copied, Integer deleted)
{
    Job_Model& m = Job();
    EXPECT_TRUE(Copy_Phase(copied));
    m.Flags.Nph += 1;
    EXPECT_TRUE(Delete_Phase(deleted));
    m.Flags.Nph -= 1;
    return Write();
}

class EditRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::make_unique<Work_Dir>("edit_round_trip_" + std::to_string(getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        Write_File("job.dat", "");
        // Put in the writer's layout first (the data file then named with its extension).
        ASSERT_TRUE(Read(Three_Phases(), "job.pcr"));
        const std::string first = Write();
        ASSERT_TRUE(Read(first, "first.pcr"));
        layout_ = Write();
        ASSERT_EQ(Split(layout_).phases.size(), 3u) << layout_;
    }
    void TearDown() override { halvane::io::Close_Unit(Pcr_Unit); }

    std::unique_ptr<Work_Dir> dir_;
    Console_Capture console_;
    std::string layout_;
};

TEST_F(EditRoundTrip, CopyAndDeleteFirstPhaseMovesItLast)
{
    const Blocks b = Split(layout_);
    std::string by_hand = b.head;
    const std::vector<int> order = {1, 2, 0};
    for (std::size_t k = 0; k < order.size(); ++k)
        by_hand += Replace_Once(b.phases[static_cast<std::size_t>(order[k])],
                                "PHASE number: " + std::string(2, ' ') + std::to_string(order[k] + 1),
                                "PHASE number: " + std::string(2, ' ') + std::to_string(k + 1));
    by_hand += b.tail;

    ASSERT_TRUE(Read(layout_, "layout.pcr"));
    EXPECT_EQ(Copy_Then_Delete(1, 1), by_hand);
    // The hand-moved file is itself what the writer writes for it.
    ASSERT_TRUE(Read(by_hand, "hand.pcr"));
    EXPECT_EQ(Write(), by_hand);
}

TEST_F(EditRoundTrip, CopyAndDeleteLastPhaseGivesTheFileBack)
{
    ASSERT_TRUE(Read(layout_, "layout.pcr"));
    EXPECT_EQ(Copy_Then_Delete(3, 3), layout_);
}

// The joint X-ray and neutron example with a flag of its own on each pattern line (Anm). Copying
// pattern 1 and deleting it moves it behind the other, flags and all; done twice the file is back.
TEST(EditRoundTripPatterns, RotatingThePatternsTwiceGivesTheFileBack)
{
    Work_Dir dir("edit_round_trip_patterns_" + std::to_string(getpid()));
    Console_Capture console;
    for (const char* f : {"pbso4.dat", "pbso4_neutron.dat", "job.dat"}) Write_File(f, "");
    std::string text = Read_File(fs::path(BREMTOK_EXAMPLES) / "pbso4" / "pbso4_xn.pcr");
    text = Replace_Once(text, "   0   0  !-> Patt#:  2", "   3   0  !-> Patt#:  2");
    ASSERT_TRUE(Read(text, "job.pcr"));
    const std::string first = Write();
    ASSERT_TRUE(Read(first, "first.pcr"));
    const std::string layout = Write();
    const std::string x_line = "   0   7   0   0   0   0   0   0   0   0   0   0   0   0  !-> Patt#: ";
    const std::string n_line = "   1   7   0   0   0   0   0   0   0   0   0   0   3   0  !-> Patt#: ";
    ASSERT_NE(layout.find(x_line + "1\n" + n_line + "2\n"), std::string::npos) << layout;

    const auto rotate = [] {
        Job_Model& m = Job();
        EXPECT_TRUE(Copy_Pattern(1));
        m.Flags.N_Patterns += 1;
        EXPECT_TRUE(Delete_Pattern(1));
        m.Flags.N_Patterns -= 1;
    };
    ASSERT_TRUE(Read(layout, "layout.pcr"));
    rotate();
    const std::string once = Write();
    EXPECT_NE(once.find(n_line + "1\n" + x_line + "2\n"), std::string::npos) << once;
    rotate();
    EXPECT_EQ(Write(), layout);
}

}  // namespace
