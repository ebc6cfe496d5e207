// The shipped examples run by brk2k through their cycles: each well-posed job ends normally,
// with no singular normal matrix.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/process.h"
#include "common/work_dir.h"

namespace fs = std::filesystem;

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(Brk2kExamples, RunThroughTheirCyclesWithoutASingularMatrix)
{
    struct Case {
        const char* folder;
        const char* code;
        std::vector<const char*> files;
    };
    const Case cases[] = {{"nacl", "nacl", {"nacl.pcr", "nacl.dat"}}, {"pbso4", "pbso4", {"pbso4.pcr", "pbso4.dat"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const fs::path dir = fs::path(bremtok_test::Temp_Dir()) / "brk2k_examples" / c.folder;
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* f : c.files) fs::copy_file(fs::path(BREMTOK_EXAMPLES) / c.folder / f, dir / f);
        bremtok_test::Process_Options o;
        o.directory = dir.string();
        o.env["BREMTOK"] = std::nullopt;
        const bremtok_test::Process_Result r = bremtok_test::Run_Process({BREMTOK_BRK2K, c.code}, o);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_TRUE(Has(r.out, "===================>>> CYCLE:       1")) << r.out;
        EXPECT_FALSE(Has(r.out, "Singular")) << r.out;
        EXPECT_TRUE(Has(r.out, " => Normal end, final calculations and writing...")) << r.out;
        EXPECT_FALSE(Has(bremtok_test::Read_File(dir / (std::string(c.code) + ".out")), "Singular"));
    }
}
