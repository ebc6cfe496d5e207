// The shipped example of every console program that writes run in a folder the user may not
// write: each run ends in error, and its console names the file it could not write with the
// system's reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/process.h"
#include "common/work_dir.h"

namespace {

namespace fs = std::filesystem;

struct Refused_Run {
    const char* folder;
    const char* program;
    std::vector<std::string> args;
    const char* input_file;  // piped to standard input ("" none)
    std::string said;        // on the console
};

// Permissions bind a user, not root: as root the program runs as nobody.
std::vector<std::string> As_A_User()
{
    if (geteuid() != 0) return {};
    return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

// The suite's data as that user may read it: a build under a folder only its owner may enter (a
// checkout in a private temporary folder) is no suite to nobody. Empty: the build's own.
std::string Suite_For_The_User()
{
    if (geteuid() != 0) return {};
    char name[] = "/tmp/bremtok_suite.XXXXXX";
    if (!::mkdtemp(name)) return {};
    const fs::path copy = name, build = BREMTOK_SUITE;
    fs::copy(build / "data.sfc", copy / "data.sfc");
    fs::copy(build / "Docs", copy / "Docs", fs::copy_options::recursive);
    using fs::perms;
    for (const auto& e : fs::recursive_directory_iterator(copy))
        fs::permissions(e.path(), e.is_directory() ? perms::owner_all | perms::group_read | perms::group_exec |
                                                         perms::others_read | perms::others_exec
                                                   : perms::owner_read | perms::group_read | perms::others_read);
    fs::permissions(copy, perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec);
    return copy.string();
}

TEST(ReadOnlyFolder, EveryProgramNamesTheFileAndTheReason)
{
    if (geteuid() == 0 && !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "running as root without setpriv";
    const std::string denied = " (Permission denied; the file is left as it was)\n";
    const std::string suite = Suite_For_The_User();
    const std::vector<Refused_Run> runs = {
        {"bodygen", BREMTOK_PROG_BODYGEN, {"so4"}, "", " => Error writing file: so4.tpcr" + denied},
        {"castplate", BREMTOK_PROG_CASTPLATE, {"nio.mcif"}, "", " => Error writing file: nio.pcr" + denied},
        {"heatwalk", BREMTOK_PROG_HEATWALK, {"pbso4"}, "", " => Error writing file: pbso4.out" + denied},
        {"modegen", BREMTOK_PROG_MODEGEN, {"nio"}, "", " => Error writing file: nio.mdg" + denied},
        {"normix", BREMTOK_PROG_NORMIX, {"rutile"}, "", " => Error writing file: rutile_merged.out" + denied},
        {"pullscan", BREMTOK_PROG_PULLSCAN, {"-ins", "r7m", "-num", "1", "3", "-dir", "data", "-add"}, "",
         "Error writing file: pullscan.log" + denied},
        // The list is refused once: the session's next lines are no file names, and the run ends in error.
        {"keltam", BREMTOK_PROG_KELTAM, {}, "si_session.txt", " => Error writing file: si_reflections.txt" + denied},
        {"linkval", BREMTOK_PROG_LINKVAL, {"rutile"}, "", " => The file rutile.bvs cannot be opened (Permission denied)\n"},
        // brk2k names the listing it cannot run without on the error stream.
        {"nacl", BREMTOK_BRK2K, {"nacl"}, "", "Cannot open unit 7, file 'nacl.out': Permission denied\n"},
        {"fourier", BREMTOK_PROG_FOURIER, {"pbso4"}, "", "Opening the Output File: pbso4.fout (Permission denied)\n"},
        {"pairdist", BREMTOK_PROG_PAIRDIST, {"cu", "calc"}, "", " => The file cu_pdf.out cannot be opened (Permission denied)\n"},
        {"layerfit", BREMTOK_PROG_LAYERFIT, {"mg_hcp.lfit"}, "",
         " => ERROR: The file mg_hcp1.out cannot be opened (Permission denied)\n"},
        {"propfind", BREMTOK_PROG_PROPFIND, {"satellites"}, "",
         " => The file satellites.kup cannot be opened (Permission denied)\n"},
        {"phasemill", BREMTOK_PROG_PHASEMILL, {"anatase.cif"}, "", " => Error opening file: anatase.pcr (Permission denied)\n"},
        // Every description it gives goes to its results file: without it the session is refused.
        {"shubdex", BREMTOK_PROG_SHUBDEX, {}, "pnma_session.txt", " => Error writing file: shubdex_results.txt" + denied},
    };
    for (const Refused_Run& r : runs) {
        SCOPED_TRACE(r.folder);
        const fs::path dir = bremtok_test::Fresh_Dir("read_only_folder", r.folder);
        fs::copy(fs::path(BREMTOK_EXAMPLES) / r.folder, dir, fs::copy_options::recursive);
        using fs::perms;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            fs::permissions(e.path(), perms::others_read | perms::group_read, fs::perm_options::add);
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_directory()) fs::permissions(e.path(), perms::others_exec | perms::group_exec, fs::perm_options::add);
        const perms read_only = perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                                perms::others_read | perms::others_exec;
        fs::permissions(dir, read_only);
        std::vector<std::string> argv = As_A_User();
        argv.push_back(r.program);
        argv.insert(argv.end(), r.args.begin(), r.args.end());
        bremtok_test::Process_Options o;
        o.directory = dir.string();
        o.env["BREMTOK"] = suite.empty() ? std::nullopt : std::optional<std::string>(suite);
        if (*r.input_file) o.input = bremtok_test::Read_File(dir / r.input_file);
        const bremtok_test::Process_Result p = bremtok_test::Run_Process(argv, o);
        fs::permissions(dir, perms::all);
        EXPECT_NE(p.status, 0) << p.out << p.err;
        EXPECT_NE((p.out + p.err).find(r.said), std::string::npos) << p.out << p.err;
        // The next session lines are not taken for names.
        EXPECT_EQ(p.out.find("Error writing file: 0"), std::string::npos) << p.out;
    }
    if (!suite.empty()) fs::remove_all(suite);
}

}  // namespace
