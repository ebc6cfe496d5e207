// Fuzz entry of the data-layout hint: the input as a data file that the Ins given did not read.
//
// Damage table: brk2k's hint of a data file's layout (after a data file its Ins did not read)
//   table: xydata_reader
#include <cstddef>
#include <cstdint>

#include "fuzz/engine_fuzz_job.h"
#include "refinement/engine/data_files/data_layout_hint.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = bremtok_fuzz::Input_File(data, size, ".dat");
    for (int ins : {0, 10, 12}) bremtok::engine::Data_Layout_Hint(file, ins);
    return 0;
}
