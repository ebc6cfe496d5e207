// Fuzz target: the Fourier program's inputs, as a run reads them: the command file, the
// reflection file (.fou) and the atom file (.atm). Input: the command-file lines, a line
// "=====", the reflection-file lines, a line "=====", the atom-file lines. The two data files
// are written as f.fou and f.atm in a scratch directory of the target's own; a file or mem line
// naming a path with "/" is passed over (the files of the machine are no input here). A map of
// at most 2^18 points is computed too.
//
// Damage table: fourier's command file (.inp), with its reflection and atom files
//   run: fourier x
//   fixture: fourier
//   damage: x.inp
//   outputs: x.pks x.pgrid x.vts x.pdb
//   texts: 1
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fourier/console/command_file.h"
#include "fourier/console/fourier_job.h"
#include "fourier/console/input_data.h"
#include "fourier/console/synthesis.h"
#include "fuzz/fuzz_input.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"

namespace fr = bremtok::fourier;

namespace {

void Enter_Scratch_Directory()
{
    static bool entered = false;
    if (entered) return;
    char name[] = "/tmp/bremtok_fuzz_fourier_XXXXXX";
    if (!mkdtemp(name)) std::abort();
    std::filesystem::current_path(name);
    entered = true;
}

bool Power_Of_Two(int n) { return n >= 8 && n <= (1 << 20) && (n & (n - 1)) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Enter_Scratch_Directory();
    std::vector<std::string> sections(3);
    int part = 0;
    for (const std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) {
        if (l == "=====" && part < 2) {
            ++part;
            continue;
        }
        sections[part] += std::string(l) + "\n";
    }
    // Commands of no text are refused before any line is read.
    if (!halvane::reading::Not_Text_Refusal("f.inp", sections[0]).empty()) return 0;
    std::vector<std::string> lines;
    for (const std::string_view l : bremtok_fuzz::Lines(sections[0])) {
        const std::string lower = halvane::strings::L_Case(l);
        if (l.find('/') != std::string_view::npos &&
            (lower.find("file") != std::string::npos || lower.find("mem") != std::string::npos))
            return 0;
        lines.emplace_back(l);
    }
    std::ofstream("f.fou", std::ios::binary | std::ios::trunc) << sections[1];
    std::ofstream("f.atm", std::ios::binary | std::ios::trunc) << sections[2];

    static fr::Fourier_Job job;
    fr::Init_Fourier_Job(job);
    job.Input_File = "f.inp";
    fr::Read_Command_Lines(job, lines);
    bremtok_fuzz::Check(job.Atoms.Num_Atoms >= 0 && job.Atoms.Num_Atoms <= fr::Max_Atoms, "atom count beyond 800");
    bremtok_fuzz::Check(!job.Run_Error || !job.Last_Message.empty(), "error without its message");
    if (job.Run_Error) return 0;
    fr::Read_Input_Data(job);
    bremtok_fuzz::Check(job.Num_Reflections >= 0 && job.Num_Reflections <= fr::Max_Reflections,
                        "reflection count beyond 100000");
    bremtok_fuzz::Check(static_cast<int>(job.Reflections.size()) == job.Num_Reflections, "list and count differ");
    for (const fr::Fourier_Reflection& r : job.Reflections)
        bremtok_fuzz::Check(!std::isfinite(r.Phase) || (r.Phase >= 0.0f && r.Phase < 360.0f), "phase outside [0, 360)");
    if (job.Run_Error || job.Density_Import) return 0;
    for (int g : job.Grid) bremtok_fuzz::Check(Power_Of_Two(g), "grid axis not a power of two");
    if (static_cast<long long>(job.Grid[0]) * job.Grid[1] * job.Grid[2] > (1 << 18)) return 0;
    fr::Fourier_Synthesis(job);
    bremtok_fuzz::Check(job.Run_Error || job.Rho.size() == static_cast<long long>(job.Grid[0]) * job.Grid[1] * job.Grid[2],
                        "map of another size than its grid");
    return 0;
}
