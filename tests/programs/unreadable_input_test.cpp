// Every console program's reader on an input that is a directory, a named pipe (which no open
// may wait on), or one that opens but fails on its first read: the run ends with status 1 within
// its limits (no loop over a failing read, no wait for a writer), says what is wrong with the file, adds no file, and leaves the outputs of an earlier good
// run byte for byte (the listings of fourier and brk2k aside: they are rewritten to say the run
// finished in error). Pullscan leaves out only a numor of a range that is absent: one that is
// there but cannot be read ends the run like any other input.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/damaged_input.h"

namespace {

namespace fs = std::filesystem;

struct Reader_Case {
    const char* name;
    const char* program;
    const char* example;  // the folder of examples/ the run starts from
    const char* input;    // the file made unreadable
    std::vector<std::string> words;
    std::string directory_message, failing_message;  // parts of the console text
    int status = 1;
    std::string pipe_message = "";  // "": "<input> is not a regular file"
};

TEST(ProgramUnreadableInput, DirectoriesAndFailingReadsEndTheRunSayingWhy)
{
    const auto cannot_read = [](const std::string& f) { return "The file " + f + " cannot be read (Input/output error)"; };
    const auto directory = [](const std::string& f) { return f + " is a directory, not a file"; };
    const std::vector<Reader_Case> cases = {
        {"pairdist", BREMTOK_PAIRDIST, "pairdist", "cu.kvf", {"cu", "calc"}, directory("cu.kvf"), cannot_read("cu.kvf")},
        {"layerfit", BREMTOK_LAYERFIT, "layerfit", "mg_hcp.lfit", {"mg_hcp.lfit"}, directory("mg_hcp.lfit"),
         cannot_read("mg_hcp.lfit")},
        {"fourier_commands", BREMTOK_FOURIER, "fourier", "pbso4.inp", {"pbso4"}, directory("pbso4.inp"), cannot_read("pbso4.inp")},
        {"fourier_reflections", BREMTOK_FOURIER, "fourier", "pbso4.fou", {"pbso4"}, directory("pbso4.fou"),
         cannot_read("pbso4.fou")},
        {"heatwalk_job", BREMTOK_HEATWALK, "heatwalk", "pbso4.kvf", {"pbso4"}, directory("pbso4.kvf"), cannot_read("pbso4.kvf")},
        {"heatwalk_observations", BREMTOK_HEATWALK, "heatwalk", "pbso4_neutron_f.hkl", {"pbso4"},
         directory("pbso4_neutron_f.hkl"), cannot_read("pbso4_neutron_f.hkl")},
        {"modegen", BREMTOK_MODEGEN, "modegen", "nio.smb", {"nio"}, directory("nio.smb"), cannot_read("nio.smb")},
        {"normix_control", BREMTOK_NORMIX, "normix", "rutile.red", {"rutile"}, directory("rutile.red"), cannot_read("rutile.red")},
        {"normix_reflections", BREMTOK_NORMIX, "normix", "rutile.hkl", {"rutile"}, directory("rutile.hkl"),
         cannot_read("rutile.hkl")},
        {"propfind", BREMTOK_PROPFIND, "propfind", "satellites.sat", {"satellites"}, directory("satellites.sat"),
         cannot_read("satellites.sat")},
        {"linkval", BREMTOK_LINKVAL, "linkval", "rutile.kvf", {"rutile"}, directory("rutile.kvf"), cannot_read("rutile.kvf")},
        {"bodygen", BREMTOK_BODYGEN, "bodygen", "so4.kvf", {"so4"}, directory("so4.kvf"), cannot_read("so4.kvf")},
        {"phasemill", BREMTOK_PHASEMILL, "phasemill", "anatase.cif", {"anatase.cif"}, directory("anatase.cif"),
         cannot_read("anatase.cif")},
        {"castplate", BREMTOK_CASTPLATE, "castplate", "nio.mcif", {"nio.mcif"}, directory("nio.mcif"), cannot_read("nio.mcif")},
        {"pullscan", BREMTOK_PULLSCAN, "pullscan", "data/000002", {"-ins", "r7m", "-num", "1", "3", "-dir", "data"},
         directory("data/000002"), cannot_read("data/000002")},
        // The refinement program names the control file it could not open, or fails at its first line.
        {"brk2k", BREMTOK_BRK2K, "nacl", "nacl.pcr", {"nacl"}, "Error opening file: nacl.pcr", "Error reading the *.PCR at the first line",
         1, "Error opening file: nacl.pcr"},
    };
    const std::map<std::string, std::optional<std::string>> env = {{"BREMTOK", BREMTOK_SUITE}};
    for (const Reader_Case& c : cases) {
        for (const std::string& kind : {bremtok_test::As_Directory, bremtok_test::As_Named_Pipe, bremtok_test::Failing_On_Read}) {
            const bool as_directory = kind == bremtok_test::As_Directory, as_pipe = kind == bremtok_test::As_Named_Pipe;
            const std::string what = as_directory ? "dir" : as_pipe ? "pipe" : "read";
            SCOPED_TRACE(std::string(c.name) + " " + what);
            bremtok_test::Work_Dir dir(std::string("unreadable_") + c.name + "_" + what);
            fs::copy(fs::path(BREMTOK_EXAMPLES) / c.example, ".", fs::copy_options::recursive);
            std::vector<std::string> argv{c.program};
            argv.insert(argv.end(), c.words.begin(), c.words.end());
            const bremtok_test::Process_Options o{dir.path().string(), "\n", env, 60};
            const auto good = bremtok_test::Run_Process(argv, o);
            ASSERT_EQ(good.status, 0) << good.out << good.err;
            std::map<std::string, std::string> earlier = bremtok_test::Files_Here(c.input);
            for (const char* listing : {"pbso4.fout", "nacl.out", "nacl.sum", "pullscan.log"}) earlier.erase(listing);
            fs::remove(c.input);
            bremtok_test::Write_Input(c.input, kind);
            const std::vector<std::string> before = bremtok_test::Directory_Names();

            const auto r = bremtok_test::Run_Process_Limited(argv, o);
            EXPECT_EQ(r.status, c.status) << r.out << r.err;
            const std::string message = as_directory ? c.directory_message
                                        : as_pipe    ? (c.pipe_message.empty() ? c.input + std::string(" is not a regular file") : c.pipe_message)
                                                     : c.failing_message;
            EXPECT_NE(r.out.find(message), std::string::npos) << message << "\n" << r.out;
            EXPECT_EQ(bremtok_test::Directory_Names(), before);
            for (const auto& [name, text] : earlier) EXPECT_EQ(bremtok_test::Read_File(name), text) << name;
        }
    }
}

}  // namespace
