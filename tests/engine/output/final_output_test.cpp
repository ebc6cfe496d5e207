// The end of a run: the chi2 rule that sends the refined values to .new and leaves the control
// file byte for byte as it was, an in-place save that gives the same file twice, and a save
// that fails reported in the listing, the summary and the job's error record.
#include "refinement/engine/output/final_output.h"

#include <gtest/gtest.h>

#include <string>

#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;
namespace io = halvane::io;

const std::string Original = Read_File(std::string(BREMTOK_EXAMPLES) + "/nacl/nacl.pcr");

// The NaCl control file read as the job driver reads it, with the chi2 of the first and the
// last cycle.
Job_Model& Read_Job(const std::string& code, Real first_chi2, Real final_chi2)
{
    Write_File("nacl.pcr", Original);
    io::Close_Unit(Pcr_Unit);
    EXPECT_EQ(io::Open_Unit(Pcr_Unit, "nacl.pcr", {io::Open_Status::Old, io::Open_Action::Read}), 0);
    Job_Model& m = New_Job_Model();
    m.Patterns.Data_File_Name(0) = code;
    m.Patterns.Data_File_Name(1) = code;
    Read_Control_File();
    EXPECT_EQ(m.Error.Read_Error_Code, 0);
    m.Flags.Chi2_First = first_chi2;
    m.Refined.Global_Chi2 = final_chi2;
    return m;
}

struct Outputs {
    std::string out, sum, console;
};

Outputs Final()
{
    bremtok_test::Console_Capture console;
    bremtok_test::Unit_Capture out(7), sum(8);
    Final_Output(16);
    return {out.text(), sum.text(), console.text()};
}

}  // namespace

TEST(FinalOutput, ChiSquareNotImprovedGoesToNew)
{
    Work_Dir dir("final_output_new");
    Job_Model& m = Read_Job("nacl", 10.0f, 12.0f);  // exactly 1.2 times: not below it
    ASSERT_EQ(m.Flags.Pcr, 1);
    const Outputs o = Final();
    EXPECT_EQ(m.Flags.Pcr, 2);
    EXPECT_EQ(Read_File("nacl.pcr"), Original);
    EXPECT_NE(Read_File("nacl.new").find("NaCl, rock salt"), std::string::npos);
    EXPECT_NE(o.console.find(" =>  W A R N I N G!\n"
                             " =>  Current parameters not saved to the current PCR file: final(Chi2) > 1.2*initial(Chi2)\n"
                             " =>  Current parameters are saved in a file of extension NEW\n"),
              std::string::npos)
        << o.console;
    EXPECT_FALSE(m.Error.Save_Failed);
    EXPECT_FALSE(io::Is_Unit_Open(Pcr_Unit));
}

TEST(FinalOutput, ImprovedChiSquareRewritesTheControlFileTheSameTwice)
{
    Work_Dir dir("final_output_in_place");
    Job_Model& m = Read_Job("nacl", 10.0f, 11.9f);
    m.Phase_Params.Phase_Par(1, 6, 1) = 1.0f / (5.6402f * 5.6402f);  // a refined metric
    Final();
    EXPECT_EQ(m.Flags.Pcr, 1);
    const std::string first = Read_File("nacl.pcr");
    EXPECT_NE(first, Original);
    EXPECT_EQ(first.substr(0, first.find('\n')), Original.substr(0, Original.find('\n')));
    EXPECT_FALSE(bremtok_test::Read_File("nacl.new").size() > 0);
    Final();
    EXPECT_EQ(Read_File("nacl.pcr"), first);
}

TEST(FinalOutput, FailedSaveIsReported)
{
    Work_Dir dir("final_output_fails");
    Job_Model& m = Read_Job("no_such_directory/nacl", 10.0f, 5.0f);
    m.Flags.Pcr = 2;
    m.Patterns.Prf(1) = 0;  // a profile file there would stop the run before the listings
    const Outputs o = Final();
    EXPECT_TRUE(m.Error.Save_Failed);
    EXPECT_EQ(m.Error.Save_Failure, "Error opening file: no_such_directory/nacl.new (No such file or directory)");
    for (const std::string* text : {&o.out, &o.sum}) {
        EXPECT_NE(text->find("\n => Error opening file: no_such_directory/nacl.new (No such file or directory)\n"
                             " => The refined parameters have not been saved\n"),
                  std::string::npos)
            << *text;
    }
    EXPECT_NE(o.console.find("Error opening file: no_such_directory/nacl.new"), std::string::npos);
    // The run goes on: the final values are still listed.
    EXPECT_NE(o.out.find(" SYMBOLIC NAMES AND FINAL VALUES AND SIGMA OF REFINED PARAMETERS:"), std::string::npos);
    EXPECT_EQ(Read_File("nacl.pcr"), Original);
}
