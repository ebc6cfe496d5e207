// The control-file reader as the job driver runs it: unit 1 opened on the file, the reader over
// it, the unit closed; the CPU seconds of n reads, on small dimensions so that the job arrays'
// allocation does not hide the reading. bench/control_file_read_bench.sh runs it beside a
// build of another commit. "write" makes the large control file: the NaCl job with a phase of
// many atoms, each with its code line.
//   control_file_read_bench read <code> <n>     (code.pcr in the working directory)
//   control_file_read_bench write <file.pcr> <atoms>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/cpu_seconds.h"
#include "bench/quiet_units.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/job/job_model.h"

namespace {

namespace io = halvane::io;
namespace engine = bremtok::engine;

std::string Read_Whole(const std::string& name)
{
    std::ifstream in(name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The NaCl example with its two atoms replaced by n on general positions of P 1.
int Write_Large(const std::string& file, int n)
{
    std::string pcr = Read_Whole(std::string(BREMTOK_EXAMPLES) + "/nacl/nacl.pcr");
    const std::size_t phase = pcr.find("   2   0   0 0.0 0.0 1.0");
    const std::size_t atoms = pcr.find("Na     NA+1");
    const std::size_t after = pcr.find("!-------> Profile Parameters");
    if (phase == std::string::npos || atoms == std::string::npos || after == std::string::npos) return 1;
    std::string list;
    char line[200];
    for (int k = 0; k < n; ++k) {
        std::snprintf(line, sizeof line, "%-6s NA+1   %8.5f %8.5f %8.5f  1.20000  1.00000   0   0   0    0\n"
                                         "                 0.00     0.00     0.00     0.00     0.00\n",
                      ("Na" + std::to_string(k + 1)).c_str(), 0.001 * (k % 997), 0.002 * (k % 499), 0.003 * (k % 331));
        list += line;
    }
    pcr.replace(atoms, after - atoms, list);
    char nat[8];
    std::snprintf(nat, sizeof nat, "%4d", n);
    pcr.replace(phase, 4, nat);
    pcr.replace(pcr.find("F m -3 m  "), 10, "P 1       ");
    std::ofstream(file) << pcr;
    return 0;
}

double Read(const std::string& code, int n)
{
    bench::Quiet_Units();
    engine::Job_Model& job = engine::Job();
    job.Dimensions = {};
    job.Dimensions.MaxPOINT = 6000;
    job.Dimensions.MaxREFLX = 400;
    job.Dimensions.MaxPARAM = 60;
    job.Dimensions.MaxOVERL = 100;
    job.Dimensions.Sizes_Given = true;
    const double start = bench::Cpu_Seconds();
    for (int k = 0; k < n; ++k) {
        job.Patterns.Data_File_Name(0) = code;
        job.Patterns.Data_File_Name(1) = code;
        if (io::Open_Unit(1, code + ".pcr", {io::Open_Status::Old, io::Open_Action::Read}) != 0) return -1.0;
        engine::Read_Control_File();
        io::Close_Unit(1);
        if (job.Error.Read_Error_Code != 0) return -1.0;
    }
    return bench::Cpu_Seconds() - start;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) return 2;
    const std::string what = argv[1];
    if (what == "write") return Write_Large(argv[2], std::atoi(argv[3]));
    if (what != "read") return 2;
    const double seconds = Read(argv[2], std::atoi(argv[3]));
    if (seconds < 0) return 1;
    std::printf("%.4f\n", seconds);
    return 0;
}
