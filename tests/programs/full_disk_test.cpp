// Every console program that writes files, run where its writes fail as on a full disk: a limit on
// the size of the files it writes (RLIMIT_FSIZE, set in the child), with SIGXFSZ ignored (a write
// past the limit fails with EFBIG) and at its default, as a shell's ulimit -f leaves it (the
// program must catch it). The run must end with status 1, name on the console each file whose
// write failed with the system's reason, say nothing of a normal end, leave each file it names as
// written whole as the good run before it left it and each file it names as cut holding the lines
// it says, and leave no temporary beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "common/damaged_input.h"
#include "common/process.h"

namespace {

namespace fs = std::filesystem;

struct Writer_Case {
    const char* name;
    const char* program;
    const char* example;  // the folder of examples/ the runs start from
    std::vector<std::string> words;
    std::string input;       // standard input
    std::string normal_end;  // what the program says only when it ends normally ("": nothing)
    std::string named;       // a file the failing run must name
    rlim_t limit = 4096;     // bytes a file may grow to
};

TEST(ProgramFullDisk, AFailedWriteEndsTheRunInErrorAndCommitsNothing)
{
    const std::string keltam_session = bremtok_test::Read_File(fs::path(BREMTOK_EXAMPLES) / "keltam/si_session.txt");
    const std::vector<Writer_Case> cases = {
        {"brk2k", BREMTOK_BRK2K, "nacl", {"nacl"}, "\n", "", "nacl.prf"},
        {"fourier", BREMTOK_FOURIER, "fourier", {"pbso4"}, "\n", "finished OK", "pbso4.fout"},
        {"pairdist", BREMTOK_PAIRDIST, "pairdist", {"cu", "calc"}, "\n", "Pairdist Finished!", "cu.prf"},
        {"layerfit", BREMTOK_LAYERFIT, "layerfit", {"mg_hcp.lfit"}, "\n", "Layerfit ended normally", "mg_hcp2.dat"},
        {"heatwalk", BREMTOK_HEATWALK, "heatwalk", {"pbso4"}, "\n", "Normal End", "pbso4.out"},
        {"modegen", BREMTOK_MODEGEN, "modegen", {"nio"}, "\n", "Normal End", "nio.mdg"},
        {"normix", BREMTOK_NORMIX, "normix", {"rutile"}, "\n", "Program finished O.K.", "rutile_merged.int"},
        {"propfind", BREMTOK_PROPFIND, "propfind", {"satellites"}, "\n", "Best R-factor", "satellites.kup", 1024},
        {"linkval", BREMTOK_LINKVAL, "linkval", {"rutile"}, "\n", "Normal End", "rutile.bvs"},
        {"bodygen", BREMTOK_BODYGEN, "bodygen", {"so4"}, "\n", "Program finished", "so4.tpcr", 1024},
        {"phasemill", BREMTOK_PHASEMILL, "phasemill", {"anatase.cif"}, "\n", "Normal End", "anatase.pcr", 1024},
        {"castplate", BREMTOK_CASTPLATE, "castplate", {"nio.mcif"}, "\n", "Normal End", "nio.pcr", 1024},
        {"pullscan", BREMTOK_PULLSCAN, "pullscan", {"-ins", "r7m", "-num", "1", "3", "-dir", "data", "-add"}, "\n",
         "finished normally", "r7m_001.xys", 1024},
        {"keltam", BREMTOK_KELTAM, "keltam", {}, keltam_session, "Normal End", "si_reflections.txt", 256},
        {"shubdex", BREMTOK_SHUBDEX, "keltam", {}, "1\n5\n62.448\n\n\n0\n", "Normal End", "shubdex_results.txt", 256},
    };
    const std::map<std::string, std::optional<std::string>> env = {{"BREMTOK", BREMTOK_SUITE}};
    const std::regex failure(
        R"(Error writing file: (\S+) \(File too large(; the file is left as it was|; cut after line (\d+)|; cut in its first line)?\))");
    for (const Writer_Case& c : cases)
        for (const bool ignored : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (ignored ? ", SIGXFSZ ignored" : ", SIGXFSZ at its default"));
            bremtok_test::Work_Dir dir(std::string("full_disk_") + c.name + (ignored ? "_ignored" : "_default"));
            fs::copy(fs::path(BREMTOK_EXAMPLES) / c.example, ".", fs::copy_options::recursive);
            std::vector<std::string> argv{c.program};
            argv.insert(argv.end(), c.words.begin(), c.words.end());
            bremtok_test::Process_Options o{dir.path().string(), c.input, env, 120};
            const auto good = bremtok_test::Run_Process(argv, o);
            ASSERT_EQ(good.status, 0) << good.out << good.err;
            const std::map<std::string, std::string> earlier = bremtok_test::Files_Here();
            const std::vector<std::string> names = bremtok_test::Directory_Names();

            o.file_size_limit = c.limit;
            o.file_size_signal_ignored = ignored;
            const bremtok_test::Process_Result r = bremtok_test::Run_Process(argv, o);
            EXPECT_EQ(r.status, 1) << r.out << r.err;
            if (!c.normal_end.empty()) {
                EXPECT_EQ(r.out.find(c.normal_end), std::string::npos) << r.out;
            }
            std::vector<std::string> named;
            for (auto m = std::sregex_iterator(r.out.begin(), r.out.end(), failure); m != std::sregex_iterator(); ++m) {
                const std::string file = (*m)[1];
                named.push_back(file);
                const std::string how = (*m)[2];
                if (how.starts_with("; the file")) {
                    if (earlier.contains(file)) {
                        EXPECT_EQ(bremtok_test::Read_File(file), earlier.at(file)) << file;
                    } else {
                        EXPECT_FALSE(fs::exists(file)) << file;
                    }
                } else if (!how.empty()) {
                    const std::string cut = bremtok_test::Read_File(file);
                    const long lines = (*m)[3].matched ? std::stol((*m)[3]) : 0;
                    EXPECT_EQ(std::count(cut.begin(), cut.end(), '\n'), lines) << file;
                }
            }
            EXPECT_NE(std::find(named.begin(), named.end(), c.named), named.end()) << r.out;
            EXPECT_EQ(bremtok_test::Directory_Names(), names);
        }
}

}  // namespace
