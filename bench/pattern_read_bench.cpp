// brk2k's observed-pattern readers on patterns of 80 001 points (Ins 0, 1, 4, 5, 8 and X,Y,sigma)
// and its integrated-intensity reader on an .int file of 60 000 reflections, each read as the
// run's set-up reads it (the job sized for them, the listing to nowhere), in CPU time:
//   pattern_read_bench write DIR            writes the files into DIR
//   pattern_read_bench FORMAT DIR ROUNDS    reads DIR's file of FORMAT (ins0 ins1 ins4 ins5 ins8
//                                           xy int) ROUNDS times: the best CPU seconds of one read
// Given no mode (or a benchmark option, as the build's check runs it), it writes small files and
// reads each once. bench/pattern_read_bench.sh runs it beside a build of an older commit.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/cpu_seconds.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/data_files/pattern_data.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/reflections/integrated_data.h"

namespace {

using namespace bremtok::engine;
namespace io = halvane::io;

// A count of the pattern at point i: a flat background and a few peaks, integers as counted.
int Count(int i) { return 100 + (i % 997 < 12 ? 5000 - 400 * (i % 997) : 0) + (i * 7919) % 13; }

std::string Fixed(double v, int width, int decimals)
{
    char b[64];
    std::snprintf(b, sizeof b, "%*.*f", width, decimals, v);
    return b;
}

// The files of n points (and of reflections reflections) in dir.
void Write_Files(const std::string& dir, int n, int reflections)
{
    const double step = 80.0 / (n - 1);
    const std::string range = "0.0 " + Fixed(step, 0, 6) + " 80.0\n";
    auto file = [&](const std::string& name) { return std::ofstream(dir + "/" + name); };
    {
        std::ofstream f = file("ins0.dat");
        f << range;
        for (int i = 0; i < n; ++i) f << Count(i) << (i % 10 == 9 || i + 1 == n ? "\n" : " ");
    }
    {
        std::ofstream f = file("ins1.dat");
        f << range;
        for (int i = 0; i < n; ++i) f << " 3" << Fixed(Count(i), 6, 0).substr(0, 6) << (i % 10 == 9 || i + 1 == n ? "\n" : "");
    }
    {
        std::ofstream f = file("ins4.dat");
        f << range;
        for (int b = 0; b <= n / 10; ++b) {
            for (int k = 0; k < 10; ++k) f << Fixed(b * 10 + k < n ? Count(b * 10 + k) : 0, 8, 1);
            f << "\n";
            for (int k = 0; k < 10; ++k) f << Fixed(b * 10 + k < n ? std::sqrt(Count(b * 10 + k)) : 0, 8, 1);
            f << "\n";
        }
    }
    {
        std::ofstream f = file("ins5.dat");
        f << "two-axis bench scan\nsecond line\nthird line\n" << n << " 295.0 300.0 1 1000.0 1000.0\n" << range;
        for (int i = 0; i < n; ++i) f << Count(i) << (i % 10 == 9 || i + 1 == n ? "\n" : " ");
        for (int i = 0; i < n; ++i) f << Fixed(std::sqrt(Count(i)), 0, 2) << (i % 10 == 9 || i + 1 == n ? "\n" : " ");
    }
    {
        std::ofstream f = file("ins8.dat");
        f << "DMC bench scan\nsecond line\n" << range;
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < n; ++i)
                f << Fixed(pass == 0 ? Count(i) : std::sqrt(Count(i)), 8, 1) << (i % 10 == 9 || i + 1 == n ? "\n" : "");
    }
    {
        std::ofstream f = file("xy.dat");
        f << "XYDATA\nX,Y,sigma bench scan\n!\n!\n!\n!\n";
        for (int i = 0; i < n; ++i) f << Fixed(i * step, 10, 4) << Fixed(Count(i), 10, 0) << Fixed(std::sqrt(Count(i)), 10, 3) << "\n";
    }
    {
        std::ofstream f = file("job1.int");
        f << "integrated intensities bench file\n(3i4,2f12.3,i4)\n   1.54056   0   0   0.0   0.0   0\n";
        int written = 0;
        for (int h = -30; h <= 30 && written < reflections; ++h)
            for (int k = -30; k <= 30 && written < reflections; ++k)
                for (int l = 1; l <= 30 && written < reflections; ++l, ++written)
                    f << Fixed(h, 4, 0) << Fixed(k, 4, 0) << Fixed(l, 4, 0) << Fixed(100.0 + (written % 997), 12, 3)
                      << Fixed(1.0 + (written % 7), 12, 3) << "   1\n";
    }
}

// A job of one pattern sized for n points, reading DIR/file by its Ins.
void Pattern_Job(int n, const std::string& path, const std::string& ext, int ins)
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPOINT = n + 16;
    m.Dimensions.MaxREFLX = 10;
    m.Dimensions.MaxPARAM = 10;
    m.Dimensions.MaxOVERL = 10;
    m.Flags.N_Patterns = 1;
    Allocate_Job_Arrays();
    Init_Job();
    m.Patterns.Thmax.fill(0.0f);
    m.Patterns.Data_File_Name(1) = path;
    m.Patterns.Data_File_Ext(1) = ext;
    m.Patterns.Ins(1) = ins;
    m.Patterns.Job(1) = 0;
    m.Patterns.Ste(1) = 1;
}

// A single-crystal job of one P m -3 m phase whose reflections the file holds, code DIR/job.
void Int_Job(int reflections, const std::string& dir)
{
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxREFLX = reflections + 16;
    m.Dimensions.MaxPOINT = reflections + 32;
    m.Dimensions.MaxPARAM = 10;
    m.Dimensions.MaxOVERL = 10;
    m.Flags.N_Patterns = 1;
    Allocate_Job_Arrays();
    Init_Job();
    m.Flags.Nph = 1;
    m.Patterns.Data_File_Name(0) = dir + "/job";
    m.Patterns.Job(1) = 1;
    m.Patterns.Uni(1) = 0;
    halvane::symmetry::Set_SpaceGroup("P m -3 m", m.Phases.Spg(1));
    halvane::cells::Set_Crystal_Cell({40.0f, 40.0f, 40.0f}, {90.0f, 90.0f, 90.0f}, m.Phases.Phase_Cell(1));
    m.Phases.Cell_Volume(1, 1) = m.Phases.Phase_Cell(1).Volume;
    m.Phases.Irf(1, 1) = 4;
    m.Phases.Jtyp(1, 1) = 1;
    m.Phases.Contributes(1, 1) = 1;
}

// One read of the format's file, its CPU seconds (the job's set-up left out).
double Read_Once(const std::string& format, const std::string& dir, int n, int reflections)
{
    for (int u : {2, 4, 7, 8, 15}) io::Close_Unit(u);
    const int ins = format == "ins0" ? 0 : format == "ins1" ? 1 : format == "ins4" ? 4 : format == "ins5" ? 5
                  : format == "ins8" ? 8 : 10;
    if (format == "int") Int_Job(reflections, dir);
    else Pattern_Job(n, dir + "/" + format, ".dat", ins);
    for (int u : {7, 8})
        if (io::Open_Unit(u, "/dev/null", {io::Open_Status::Unknown, io::Open_Action::Write}) != 0) {
            std::fprintf(stderr, "/dev/null does not open for writing\n");
            std::exit(1);
        }
    Job().Flags.Message_Unit = 7;
    const double start = bench::Cpu_Seconds();
    if (format == "int") Read_Integrated_Data(1, 1);
    else Read_Pattern_Data(1);
    const double seconds = bench::Cpu_Seconds() - start;
    const Integer read = format == "int" ? Job().Reflections.Nref_Xtal(1, 1) : Job().Patterns.NPTS(1);
    if (read != (format == "int" ? reflections : n)) {
        std::fprintf(stderr, "%s: %d read of %d\n", format.c_str(), read, format == "int" ? reflections : n);
        std::exit(1);
    }
    return seconds;
}

constexpr int Points = 80001, Reflections = 60000;

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc > 2) {
        Write_Files(argv[2], Points, Reflections);
        return 0;
    }
    if (argc > 3 && mode.rfind("--", 0) != 0) {
        const int rounds = std::max(1, std::atoi(argv[3]));
        double best = 1e300;
        for (int r = 0; r < rounds; ++r) best = std::min(best, Read_Once(mode, argv[2], Points, Reflections));
        std::printf("%.6f\n", best);
        return 0;
    }
    // The build's check: small files, each format read once.
    char dir[] = "/tmp/pattern_read_bench_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    constexpr int n = 201, reflections = 300;
    Write_Files(dir, n, reflections);
    for (const char* f : {"ins0", "ins1", "ins4", "ins5", "ins8", "xy", "int"}) std::printf("%s %.6f\n", f, Read_Once(f, dir, n, reflections));
    std::filesystem::remove_all(dir);
    return 0;
}
