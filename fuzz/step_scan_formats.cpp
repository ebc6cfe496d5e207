// Fuzz entry of the step-scan, counter, synchrotron and ISIS readers: the first byte chooses the
// format (Ins 0-8, 11 or 14), the rest is the data file of two patterns read one after the other.
#include <array>
#include <cstddef>
#include <cstdint>

#include "fuzz/engine_fuzz_job.h"
#include "refinement/engine/data_files/pattern_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    static constexpr std::array<Integer, 13> Formats{0, 1, 2, 3, 4, -4, 5, 6, 7, 8, 11, 14, -14};
    if (size < 1) return 0;
    Job_Model& m = bremtok_fuzz::Reader_Job(2, 4096);
    const Integer ins = Formats[data[0] % Formats.size()];
    const std::string name = bremtok_fuzz::Input_File(data + 1, size - 1, ".dat");
    for (Integer p = 1; p <= 2; ++p) {
        m.Patterns.Data_File_Name(p) = name;
        m.Patterns.Data_File_Ext(p) = ".dat";
        m.Patterns.Ins(p) = ins;
        m.Patterns.Ste(p) = p;
    }
    m.Resolution.Tof_Range_Min(2) = 1000.0f;
    m.Resolution.Tof_Range_Max(2) = 20000.0f;
    bremtok_fuzz::Run([] {
        Read_Pattern_Data(1);
        Read_Pattern_Data(2);
    });
    return 0;
}
