// Fuzz entry of the UXD and PANalytical readers: the first byte chooses the format (UXD, CSV, UDF,
// JCP or XRDML), the rest is the data file of two patterns read one after the other.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/engine_fuzz_job.h"
#include "refinement/engine/data_files/pattern_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    static constexpr std::array<std::string_view, 5> Extensions{".uxd", ".csv", ".udf", ".jcp", ".xrdml"};
    if (size < 1) return 0;
    Job_Model& m = bremtok_fuzz::Reader_Job(2, 4096);
    const std::size_t k = data[0] % Extensions.size();
    const std::string ext(Extensions[k]);
    const std::string name = bremtok_fuzz::Input_File(data + 1, size - 1, ext);
    for (Integer p = 1; p <= 2; ++p) {
        m.Patterns.Data_File_Name(p) = name;
        m.Patterns.Data_File_Ext(p) = ext;
        m.Patterns.Ins(p) = k == 0 ? 9 : 13;
        m.Patterns.Ste(p) = p;
    }
    bremtok_fuzz::Run([] {
        Read_Pattern_Data(1);
        Read_Pattern_Data(2);
    });
    return 0;
}
