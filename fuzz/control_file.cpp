// Fuzz target: a control file read from outside text, as the job driver reads it. Input: the
// file's lines. The reader runs in a scratch directory of its own, since a control file may
// name files (a debug copy, data and reflection files) beside it.
//
// Damage table: brk2k's control file (.pcr)
//   run: brk2k cl
//   fixture: pcr
//   damage: cl.pcr
//   outputs: cl.prf
//   texts: 1 29
//   flowing: 17
#include "fuzz/pcr_fuzz_job.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    bremtok_fuzz::Read_Pcr_Text(bremtok_fuzz::As_Text(data, size));
    return 0;
}
