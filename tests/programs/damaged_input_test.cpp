// Every program as a process on a damaged or missing input: status 1, the damaged line (or the
// missing file) named on the console, no output file of the failed run, and the output of a
// good earlier run in the same folder left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/process.h"
#include "common/work_dir.h"

namespace {

namespace fs = std::filesystem;
using bremtok_test::Process_Options;
using bremtok_test::Process_Result;
using bremtok_test::Read_File;
using bremtok_test::Run_Process;
using bremtok_test::Write_File;

// Sodium chloride, Fm-3m, a = 5.6402 A.
const std::string Nacl_Cif = "data_nacl\n"
                             "_cell_length_a 5.6402\n_cell_length_b 5.6402\n_cell_length_c 5.6402\n"
                             "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
                             "_symmetry_space_group_name_H-M 'F m -3 m'\n"
                             "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                             "_atom_site_fract_y\n_atom_site_fract_z\n_atom_site_B_iso_or_equiv\n"
                             "Na1 Na 0 0 0 1.0\n"
                             "Cl1 Cl 0.5 0.5 0.5 1.2\n";

// The sulphate group of anglesite as a Cartesian molecule in its cell.
const std::string So4_Kvf = "TITLE SO4 group\n"
                            "CELL 8.4800 5.3980 6.9580 90.00 90.00 90.00\n"
                            "MOLE 5 SO4 C\n"
                            "S    S    0.000000   0.000000   0.000000 0 0 0 0.79 1.0\n"
                            "O1   O    0.000000   0.000000   1.467392 0 0 0 0.79 1.0\n"
                            "O2   O    1.316556   0.000000  -0.507911 0 0 0 0.79 1.0\n"
                            "O3   O   -0.686304   1.209152  -0.510832 0 0 0 0.79 1.0\n"
                            "O3b  O   -0.686304  -1.209152  -0.510832 0 0 0 0.79 1.0\n"
                            "XYZ_Frame -0.09500 0.25000 0.60000  0.18100 0.25000 0.54300  0.06300 0.25000 0.68600\n";

const std::string Rutile_Kvf = "TITLE rutile TiO2\n"
                               "CELL 4.59370 4.59370 2.95870 90.00000 90.00000 90.00000\n"
                               "SPGR P 42/m n m\n"
                               "ATOM  Ti     Ti    0.00000   0.00000   0.00000  0.500 0.125000  0.0   4.0\n"
                               "ATOM  O      O     0.30479   0.30479   0.00000  0.500 0.250000  0.0  -2.0\n";

// The vary line has to stay ahead of SIM_ANN: the heatwalk_nothing_free case keeps this text from
// SIM_ANN onward, which drops vary and leaves the run with no free parameter.
const std::string Anneal = "vary x_O 0.2 0.4 0.01\nSIM_ANN\nTEMPARM 1.0 0.8 5\nALGOR_T 0 1 20 1 0.1\n"
                           "SEEDVAL 1234\nINITCON given\n";

// Rutile reflections h k l F sigma, ending with 0 0 0.
const std::string Rutile_Hkl = " 1 1 0 40.0 1.0\n 1 0 1 30.0 1.0\n 2 0 0 20.0 1.0\n 1 1 1 25.0 1.0\n"
                               " 2 1 0 10.0 1.0\n 2 1 1 35.0 1.0\n 2 2 0 15.0 1.0\n 0 0 2 18.0 1.0\n";

const std::string Normix_Red = "Normix run\nINPUT d.hkl\nOUTPT res\nSPGR P 1\nCELL 5 6 7 90 90 90\nWAVE 1.5\nHKL_T 0\n";
// Differs from Normix_Red in the HKL_T value alone. The cases built on it change the length of a
// reflection line, and the messages they expect name an item by its number; the cases on
// Normix_Red swap text of equal width and expect the whole line quoted.
const std::string Normix_Red_Free = "Normix run\nINPUT d.hkl\nOUTPT res\nSPGR P 1\nCELL 5 6 7 90 90 90\nWAVE 1.5\nHKL_T 1\n";
const std::string Normix_Hkl = "   1   0   0  100.00    2.00\n   0   1   0  100.00    2.00\n"
                               "   0   0   1  100.00    2.00\n   1   1   0  100.00    2.00\n";

// A function and not a constant like the texts above, so the fixture is read when the test runs
// and not during static initialisation.
std::string Nio_Mcif() { return Read_File(std::string(BREMTOK_SOURCE) + "/tests/magnetic/fixtures/mcif/magnetic.example.NiO.mcif"); }

// One row of the damage table. Rows are filled by position, so a field put in the middle would
// shift the values of each row after it.
struct Case {
    // Also the name of the row's folder, so it must be usable as a directory name and differ from
    // the other rows.
    const char* name;
    const char* program;
    // Keys are paths relative to the case folder. When file is "" these texts go to the program
    // unchanged and must already hold the fault, as with the misspelt rut.hkk, or be empty for a
    // missing input.
    std::map<std::string, std::string> files;  // the good input
    // std::string and not const char*, because two rows put a zero byte into the text. They pass
    // the length as well (18 characters, the zero included), since a plain literal would end at
    // that byte.
    std::string file, from, to;                // the damage: from replaced by to in file ("" = none: no good run)
    // Arguments after the program name. File names in them are relative, as the process is started
    // in the case folder.
    std::vector<std::string> words;
    // Matched as a substring, so a row may stop before a part it does not fix:
    // modegen_too_many_sites ends at "line " and leaves the number open.
    std::string message;                       // text the console must hold
    // A good run need not write all of these, but it must write at least one. A name it did not
    // write has to be absent after the damaged run too.
    std::vector<std::string> outputs;          // kept from the good run, or never written
};

// Changes the first occurrence only, so from must be long enough to hit the intended place; the
// leading "\n" in "\nNi 1. 1. -2." ties it to a line start. A from that is not found fails the
// test, as the second run would otherwise just repeat the good input.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The good and the damaged run both go through here with the same arguments, folder and time
// limit, so the changed file is the only difference between them.
Process_Result Run_Case(const Case& c, const fs::path& dir)
{
    std::vector<std::string> argv{c.program};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    Process_Options o;
    o.directory = dir.string();
    o.timeout_seconds = 120;
    return Run_Process(argv, o);
}

}  // namespace

// Each row with a damage runs twice in one folder: first on the good input, to leave real outputs
// behind, then with one file damaged. The second run must fail with the expected message and leave
// those outputs byte for byte as they were. Rows without a damage run once and must write none of
// their outputs.
TEST(ProgramDamagedInput, EndsInErrorNamingTheLineAndKeepsEarlierOutputs)
{
    const std::string mcif = Nio_Mcif();
    const std::string copper = Read_File(std::string(BREMTOK_EXAMPLES) + "/pairdist/cu.kvf");
    // The fixture from its atom site loop to its end. Replacing this whole tail by "\n" cuts the
    // file there. If the loop header were missing from the fixture, substr would throw and the
    // test would fail here.
    const std::string atom_sites = mcif.substr(mcif.find("\nloop_\n_atom_site_label\n"));
    // Three header lines and 260 sites, labelled A1 to A260 so that no label repeats.
    std::string many_sites = "TITLE many sites\nSPGR P 1\nKVEC 0.5 0 0\n";
    for (int k = 1; k <= 260; ++k) many_sites += "ATOM A" + std::to_string(k) + " Ni 0." + std::to_string(k) + " 0 0\n";
    // The data/ prefix in the keys puts the three files into a subfolder of the case folder, which
    // the rows name with "-dir data". Both pullscan rows damage the middle file, so the fault lies
    // inside the range 1 to 3 and not at its edge.
    std::map<std::string, std::string> numors;
    for (const char* n : {"000001", "000002", "000003"})
        numors[std::string("data/") + n] = Read_File(std::string(BREMTOK_EXAMPLES) + "/pullscan/data/" + n);
    const std::vector<Case> cases = {
        // An mCIF cut before its atom sites would give a control file without atoms.
        {"castplate_cut", BREMTOK_CASTPLATE, {{"a.mcif", mcif}}, "a.mcif", atom_sites, "\n", {"a.mcif"},
         " => The file a.mcif gives no atom site", {"a.pcr"}},
        {"castplate_moment", BREMTOK_CASTPLATE, {{"a.mcif", mcif}}, "a.mcif", "\nNi 1. 1. -2.", "\nNi abc 1. -2.", {"a.mcif"},
         " =>  Error reading mx of magnetic moment #1 => a.mcif, line 159, item 2 (mx): \"abc\" is not a number", {"a.pcr"}},
        {"castplate_huge_moment", BREMTOK_CASTPLATE, {{"a.mcif", mcif}}, "a.mcif", "\nNi 1. 1. -2.", "\nNi 1. 1.E7 -2.",
         {"a.mcif"}, " =>  Error reading my of magnetic moment #1 => a.mcif, line 159, item 3 (my): \"1.E7\" is outside its range -1000 to 1000", {"a.pcr"}},
        {"castplate_site", BREMTOK_CASTPLATE, {{"a.mcif", mcif}}, "a.mcif", "Ni Ni 0.00000", "Ni Ni 0.0x000", {"a.mcif"},
         " =>  Error reading the x coordinate of atom #1 => a.mcif, line 151, item 3 (x coordinate): \"0.0x000\" is not a number",
         {"a.pcr"}},
        {"castplate_huge_cell", BREMTOK_CASTPLATE, {{"a.mcif", mcif}}, "a.mcif", "_cell_length_a                 8.3500",
         "_cell_length_a 12345678.5", {"a.mcif"}, " =>  Error reading the cell: _cell_length_a   0.123457E+08 is beyond the cell's range (written 12345678.5)",
         {"a.pcr"}},
        {"bodygen_atom", BREMTOK_BODYGEN, {{"a.kvf", So4_Kvf}}, "a.kvf", "1.316556", "0.0x7790", {"a.kvf"},
         "Error reading a number in the atom line (\"0.0x7790\" is not a number): O2   O    0.0x7790", {"a.tpcr"}},
        {"bodygen_nul_label", BREMTOK_BODYGEN, {{"a.kvf", So4_Kvf}}, "a.kvf", "O1   O    0.000000", std::string("O\0   O    0.000000", 18),
         {"a.kvf"}, " => The input file a.kvf cannot be opened: The file a.kvf is not a text file (line 5 holds the byte 0x00, of no text)", {"a.tpcr"}},
        {"phasemill_coordinate", BREMTOK_PHASEMILL, {{"nacl.cif", Nacl_Cif}}, "nacl.cif", "Cl 0.5 0.5", "Cl 0.5 zz",
         {"nacl.cif"}, "nacl.cif, line 17, _atom_site_fract_y of atom Cl1: \"zz\" is not a number", {"nacl.pcr"}},
        {"phasemill_missing", BREMTOK_PHASEMILL, {}, "", "", "", {"nonexist.cif"},
         " => ERROR: The file nonexist.cif does not exist", {"nonexist.pcr"}},
        {"normix_number", BREMTOK_NORMIX, {{"job.red", Normix_Red}, {"d.hkl", Normix_Hkl}}, "d.hkl",
         "   0   0   1  100.00", "   0   0   1  1O0.00", {"job"}, " => Unreadable reflection: d.hkl, line 3: \"0   0   1  1O0.00    2.00\"",
         {"res.int", "res.out"}},
        {"normix_too_wide", BREMTOK_NORMIX, {{"job.red", Normix_Red}, {"d.hkl", Normix_Hkl}}, "d.hkl",
         "   0   0   1  100.00", "   0   0   1 1.0E+09", {"job"},
         " => An intensity or sigma of 1E8 or more (or not a number): d.hkl, line 3: \"0   0   1 1.0E+09    2.00\"", {"res.int"}},
        {"normix_binary_control", BREMTOK_NORMIX, {{"job.red", Normix_Red}, {"d.hkl", Normix_Hkl}}, "job.red",
         "SPGR P 1", "SPGR \x01\x02\x7f P 1", {"job"}, " => The file job.red is not a text file (line 4 holds the byte 0x01, of no text)",
         {"res.int", "res.out"}},
        {"normix_huge_index", BREMTOK_NORMIX, {{"job.red", Normix_Red_Free}, {"d.hkl", Normix_Hkl}}, "d.hkl",
         "   0   0   1  100.00", "   0   0   12345678901234567890  100.00", {"job"},
         " => Unreadable reflection: d.hkl, line 3, item 3 (l): \"12345678901234567890\" is outside its range -10000 to 10000", {"res.int", "res.out"}},
        {"normix_cut_last_line", BREMTOK_NORMIX, {{"job.red", Normix_Red_Free}, {"d.hkl", Normix_Hkl}}, "d.hkl",
         "   1   1   0  100.00    2.00\n", "   1   1   0\n", {"job"},
         " => Unreadable reflection: d.hkl, line 4: \"1   1   0\" ends before item 4 (intensity)", {"res.int", "res.out"}},
        {"heatwalk_reflection", BREMTOK_HEATWALK,
         {{"rut.kvf", Rutile_Kvf + "opti fobs-fcal 1\nHKL-OBS rut.hkl\n" + Anneal}, {"rut.hkl", Rutile_Hkl}}, "rut.hkl",
         " 2 0 0 20.0", " 2 0 0 2O.0", {"rut"}, " Unreadable observation: rut.hkl, line 3, item 4 (F): \"2O.0\" is not a number",
         {"rut_sol.kvf", "rut_gen.cif"}},
        {"heatwalk_misspelt_hkl", BREMTOK_HEATWALK,
         {{"rut.kvf", Rutile_Kvf + "opti fobs-fcal 1\nHKL-OBS rut.hkk\n" + Anneal}, {"rut.hkl", Rutile_Hkl}}, "", "", "",
         {"rut"}, "  The hkl-file rut.hkk cannot be found", {"rut_sol.kvf", "rut_gen.cif", "rut.vesta"}},
        {"heatwalk_nothing_free", BREMTOK_HEATWALK,
         {{"rut.kvf", Rutile_Kvf + "opti dis-restr 1\ndfix 1.95 0.02 Ti O\n" + Anneal.substr(Anneal.find("SIM_ANN"))}}, "",
         "", "", {"rut"}, "  No free parameter has been given", {"rut_sol.kvf", "rut_gen.cif"}},
        {"linkval_map", BREMTOK_LINKVAL, {{"r.kvf", Rutile_Kvf}}, "r.kvf", "SPGR P 42/m n m\n",
         "SPGR P 42/m n m\nMAP 5000 5000 5000 LI+1 4.0 0.2\n", {"r"}, "The map grid is too large",
         {"r_sum.bvs", "r_str.vesta", "r.map"}},
        {"heatwalk_infinite_coordinate", BREMTOK_HEATWALK,
         {{"rut.kvf", Rutile_Kvf + "opti fobs-fcal 1\nHKL-OBS rut.hkl\n" + Anneal}, {"rut.hkl", Rutile_Hkl}}, "rut.kvf",
         "0.30479   0.30479", "0.30479   1e308", {"rut"}, "rut.kvf, line 5, item 5 (y): \"1e308\" is outside its range of size below 10^6",
         {"rut_sol.kvf", "rut_gen.cif", "rut.out"}},
        {"modegen_too_many_sites", BREMTOK_MODEGEN, {{"m.smb", many_sites}}, "", "", "", {"m"}, " => Too many sites: m.smb, line ",
         {"m.mdg", "m.brk"}},
        {"pairdist_nul_title", BREMTOK_PAIRDIST, {{"cu.kvf", copper}}, "cu.kvf", "TITLE copper, fcc",
         std::string("TITLE copper\0, fcc", 18), {"cu", "calc"}, "The file cu.kvf is not a text file (line 5 holds the byte 0x00",
         {"cu_pdf.out", "cu.prf"}},
        {"pullscan_unreadable_numor", BREMTOK_PULLSCAN, numors, "data/000002", "\n      39      27      38",
         "\n      39      2x      38", {"-ins", "r7m", "-num", "1", "3", "-dir", "data", "-add"},
         "The Numor data/000002 cannot be read: Unreadable numbers at line 32 of the numor", {"r7m_001.xys", "pullscan.log"}},
        {"pullscan_negative_count", BREMTOK_PULLSCAN, numors, "data/000002", "\n      39      27      38",
         "\n      39     -27      38", {"-ins", "r7m", "-num", "1", "3", "-dir", "data", "-add"},
         "The Numor data/000002 cannot be read: A negative count (cell 9) in Numor:000002", {"r7m_001.xys"}},
        {"modegen_missing", BREMTOK_MODEGEN, {}, "", "", "", {"nothing"}, "  => Error opening the input file of code: nothing",
         {"nothing.mdg", "nothing.brk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fs::path(bremtok_test::Temp_Dir()) / "program_damaged_input" / c.name;
        // Outputs left by an earlier test run would be taken for this run's: a stale file would
        // fail the "never written" check or stand in for a good output.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& [name, text] : c.files) Write_File(dir / name, text);

        // Contents of the outputs after the good run, by name. It stays empty for a row without a
        // damage, and the final loop then demands that none of the outputs exists.
        std::map<std::string, std::string> earlier;
        if (!c.file.empty()) {
            const Process_Result good = Run_Case(c, dir);
            // A failed ASSERT leaves the whole test, so the rows after this one are not run.
            ASSERT_EQ(good.status, 0) << good.out << good.err;
            for (const auto& f : c.outputs)
                if (fs::exists(dir / f)) earlier[f] = Read_File(dir / f);
            // With no output recorded, the comparison after the damaged run would have nothing to
            // compare and the row would pass without testing that outputs are kept.
            EXPECT_FALSE(earlier.empty()) << good.out;
            // Only the damaged file is rewritten. The other inputs and the good run's outputs stay
            // in place, as for a user who edits one file and runs again.
            Write_File(dir / c.file, Replaced(c.files.at(c.file), c.from, c.to));
        }
        const Process_Result bad = Run_Case(c, dir);
        // Exactly 1, not just any failure, so a run that ends with another nonzero status does not
        // pass.
        EXPECT_EQ(bad.status, 1) << bad.out << bad.err;
        EXPECT_NE(bad.out.find(c.message), std::string::npos) << bad.out;
        // A run that prints its error and still goes on to report a normal end is a failure too.
        EXPECT_EQ(bad.out.find("Normal End"), std::string::npos) << bad.out;
        for (const auto& f : c.outputs) {
            // count comes first because operator[] would add an empty entry for a name that was
            // never recorded.
            if (earlier.count(f)) EXPECT_EQ(Read_File(dir / f), earlier[f]) << f;
            else EXPECT_FALSE(fs::exists(dir / f)) << f;
        }
    }
}

// A list of a million atoms, past the programs' limit: refused with its count within a quarter of
// the memory its lines alone would take, as the count is made while the file is read.
TEST(ProgramDamagedInput, AnAtomListPastTheLimitIsRefusedBeforeItIsKept)
{
    // Must come before the streams: they open bare file names, and the programs are later started
    // in this directory.
    bremtok_test::Work_Dir dir("program_damaged_input_many_atoms");
    {
        // The streams live in an inner block so that they are flushed and closed at its end.
        // Without it the programs could read files whose last part is still in a buffer.
        std::ofstream kvf("big.kvf");
        kvf << "TITLE a million atoms\nCELL 4.6 4.6 2.9 90 90 90\nSPGR P 1\n";
        for (int i = 0; i < 1000000; ++i) kvf << "ATOM O" << i << " O 0.1 0.2 0.3 0.5 1.0 0 -2\n";
        std::ofstream cif("big.cif");
        cif << "data_big\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n_cell_angle_alpha 90\n"
               "_cell_angle_beta 90\n_cell_angle_gamma 90\n_symmetry_space_group_name_H-M 'P 1'\nloop_\n"
               "_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n";
        // The same million sites as a CIF. Labels run from O0 to O999999, so none is a duplicate.
        for (int i = 0; i < 1000000; ++i) cif << "O" << i << " O 0.1 0.2 0.3\n";
        // The block read holds the million, a second block one atom; then a thousand blocks of a thousand.
        const std::string block = "_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n_cell_angle_alpha 90\n"
                                  "_cell_angle_beta 90\n_cell_angle_gamma 90\n_symmetry_space_group_name_H-M 'P 1'\n"
                                  "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                                  "_atom_site_fract_y\n_atom_site_fract_z\n";
        // The expected count for this file is 1000000 and not 1000001, so the atom of the second
        // block must not be added to that of the first.
        std::ofstream two("two.cif");
        two << "data_first\n" << block;
        for (int i = 0; i < 1000000; ++i) two << "O" << i << " O 0.1 0.2 0.3\n";
        two << "data_second\n" << block << "O1 O 0.1 0.2 0.3\n";
        std::ofstream many("many.cif");
        // Again a million sites in total, but 1000 in each block, which is below the 4096 of the
        // limit message. The number of blocks is what has to be refused here.
        for (int b = 0; b < 1000; ++b) {
            many << "data_b" << b << "\n" << block;
            for (int i = 0; i < 1000; ++i) many << "O" << i << " O 0.1 0.2 0.3\n";
        }
    }
    // Shared by the Linkval and Heatwalk runs. It names no file, so it holds for both big and two.
    const std::string limit = "The file gives 1000000 atoms: more than the 4096 this program can use";
    // Linkval and Heatwalk are given the bare stem, Phasemill the full file name, which its
    // message repeats. For many.cif Phasemill must complain of the phases, although the 1000 atoms
    // of one block are already more than the 830 slots.
    const std::vector<std::pair<std::vector<std::string>, std::string>> runs = {
        {{BREMTOK_LINKVAL, "big"}, limit},
        {{BREMTOK_HEATWALK, "big"}, limit},
        {{BREMTOK_PHASEMILL, "big.cif"}, "The 1000000 atoms of big.cif do not fit into the 830 atom slots left"},
        {{BREMTOK_LINKVAL, "two"}, limit},
        {{BREMTOK_PHASEMILL, "two.cif"}, "The 1000000 atoms of two.cif do not fit into the 830 atom slots left"},
        {{BREMTOK_LINKVAL, "many"}, "Too many phases in this file"},
        {{BREMTOK_PHASEMILL, "many.cif"}, "Too many phases in this file"},
    };
    for (const auto& [argv, message] : runs) {
        SCOPED_TRACE(argv[0] + " " + argv[1]);
        // Run under limits, unlike the table above: a program that first stored all the atoms and
        // only then counted them should run out before it could print the expected message.
        const Process_Result r = bremtok_test::Run_Process_Limited(argv, {dir.path().string(), "", {}, 60}, 262144, 10);
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        // The message is required along with status 1, since the status alone would not tell a
        // counted refusal from some other error.
        EXPECT_NE(r.out.find(message), std::string::npos) << r.out;
    }
}
