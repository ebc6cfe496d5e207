// Fuzz target: Heatwalk's restraint file (RESTR_FILE), its DFIX, AFIX and TFIX lines and the
// refinement codes among them, taken as the program's start takes them from a rutile job with
// the three restraint costs on, then each restraint cost of the structure. Input: the file.
//
// Damage table: Heatwalk's restraint file (RESTR_FILE)
//   run: Heatwalk r
//   fixture: heatwalk_restraints
//   damage: r.res
//   outputs: r.out r_sol.kvf r_gen.cif r.vesta
//   optional: 1:2 2:2
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "halvane/codes/refinement_code_tables.h"
#include "optimiser/cost_function.h"
#include "optimiser/cost_setup.h"
#include "optimiser/heatwalk_start.h"
#include "optimiser/program_state.h"

namespace opt = bremtok::optimiser;
namespace cd = halvane::codes;
namespace io = halvane::io;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = bremtok_fuzz::Input_File(data, size, ".restr") + ".restr";
    static const bool entered = [&] {
        // The job and its listing go beside the input, in the process's own directory.
        std::filesystem::current_path(std::filesystem::path(file).parent_path());
        std::ofstream("rut.kvf") << "TITLE rutile TiO2\n"
                                    "CELL 4.59370 4.59370 2.95870 90.00000 90.00000 90.00000\n"
                                    "SPGR P 42/m n m\n"
                                    "ATOM  Ti     Ti    0.00000   0.00000   0.00000  0.500 0.125000  0.0   4.0\n"
                                    "ATOM  O      O     0.30479   0.30479   0.00000  0.500 0.250000  0.0  -2.0\n"
                                    "opti dis-restr 1 ang-restr 1 tor-restr 1\n"
                                    "RESTR_FILE "
                                 << file << "\n";
        return true;
    }();
    (void)entered;
    const bremtok_fuzz::Null_Console console;
    // The program's state as a fresh start has it.
    opt::Kvf_Lines = {};
    opt::Restraint_Lines = {};
    opt::Restraint_File_Read = false;
    opt::Restraint_File_Name.clear();
    opt::Atoms = {};
    opt::BVS_Restraints.clear();
    opt::VSR_Commands = " ";
    opt::VSR_Given = false;
    opt::Local_Opt = false;
    const std::vector<std::string> words{"rut"};
    bool started = false;
    try {
        opt::Start_Heatwalk(words);
        started = true;
    } catch (const halvane::program::Program_Stop& stop) {
        bremtok_fuzz::Check(stop.status != 0, "a fatal stop with status 0");
    }
    if (started) {
        bremtok_fuzz::Check(opt::Restraint_File_Read, "the restraint file was not read");
        bremtok_fuzz::Check(cd::Distance_Restraint_Count >= 0 && cd::Angle_Restraint_Count >= 0 &&
                                cd::Torsion_Restraint_Count >= 0,
                            "a negative restraint count");
        float value = 0.0f;
        opt::Distance_Restraint_Cost(value);
        opt::Angle_Restraint_Cost(value);
        opt::Torsion_Restraint_Cost(value);
    }
    io::Close_Unit(opt::Listing_Unit);
    return 0;
}
