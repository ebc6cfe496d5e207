// Job codes with dots of their own: the whole name is the job where its control file exists, a
// typed ".pcr" comes off once, and the data file defaults to the job's name plus ".dat".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"

using bremtok_test::Process_Options;
using bremtok_test::Process_Result;
using bremtok_test::Run_Process;
namespace fs = std::filesystem;

TEST(Brk2kJobNames, DottedCodesNameTheWholeJob)
{
    struct Case {
        const char* job;   // the control file is job.pcr, the data job.dat
        const char* word;  // what the user types
    };
    const std::vector<Case> cases = {
        {"nacl_1.5K", "nacl_1.5K"},
        {"nacl_1.5K", "nacl_1.5K.pcr"},
        {"magnetic.example.NiO", "magnetic.example.NiO"},
        {"plain", "plain.pcr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const fs::path dir = fs::path(bremtok_test::Temp_Dir()) / "brk2k_job_names" / c.word;
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string job = c.job;
        fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.pcr", dir / (job + ".pcr"));
        fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.dat", dir / (job + ".dat"));
        const std::string cut = job.substr(0, job.find('.'));  // where the old reading looked
        Process_Options o;
        o.directory = dir.string();
        const Process_Result r = Run_Process({BREMTOK_BRK2K, c.word}, o);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(r.out.find("- " + job + ".dat") != std::string::npos) << r.out;
        for (const char* ext : {".out", ".sum", ".prf"}) EXPECT_TRUE(fs::exists(dir / (job + ext))) << ext;
        if (cut != job) EXPECT_FALSE(fs::exists(dir / (cut + ".out")));
    }
}
