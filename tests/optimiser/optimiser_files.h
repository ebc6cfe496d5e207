// Test helper of the optimiser tests: lines as the structure reader keeps them, the small rutile
// structure, and Heatwalk run as a process in the current directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "halvane/base/fixed_text.h"
#include "halvane/structure/file_lines.h"

namespace optimiser_test {

inline halvane::structure_files::File_Lines_Type Lines(const std::vector<std::string>& lines)
{
    halvane::structure_files::File_Lines_Type f;
    for (const std::string& l : lines) f.Lines.push_back(halvane::text::Pad(l, 256));
    f.Num_Lines = static_cast<int>(f.Lines.size());
    return f;
}

// Rutile TiO2 with formal charges, as a kvf file without instructions.
inline const std::string Rutile =
    "TITLE rutile TiO2\n"
    "CELL 4.59370 4.59370 2.95870 90.00000 90.00000 90.00000\n"
    "SPGR P 42/m n m\n"
    "ATOM  Ti     Ti    0.00000   0.00000   0.00000  0.500 0.125000  0.0   4.0\n"
    "ATOM  O      O     0.30479   0.30479   0.00000  0.500 0.250000  0.0  -2.0\n";

// A short annealing block with a fixed seed: five temperatures of twenty cycles.
inline const std::string Sim_Ann = "SIM_ANN\n"
                                   "TEMPARM 1.0 0.8 5\n"
                                   "ALGOR_T 0 1 20 1 0.1\n"
                                   "SEEDVAL 1234\n"
                                   "INITCON given\n";

inline std::string Shared_Structure(const std::string& name)
{
    const std::filesystem::path beside =
        std::filesystem::path(BREMTOK_SOURCE).parent_path() / "shared" / "data" / "structures" / name;
    if (std::filesystem::exists(beside)) return beside.string();
    return "/work/shared/data/structures/" + name;
}

inline bremtok_test::Process_Result Run_Heatwalk(const std::vector<std::string>& words, const std::string& input = "")
{
    std::vector<std::string> argv{BREMTOK_HEATWALK};
    argv.insert(argv.end(), words.begin(), words.end());
    return bremtok_test::Run_Process(argv, {std::filesystem::current_path().string(), input, {}});
}

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace optimiser_test
