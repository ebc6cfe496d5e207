// Fuzz target: the peak fitting's resolution-file reader. Whatever the file holds, the record
// keeps its rows within its room and its flags 0 or 1.
//
// Damage table: the peak fitting's resolution file (.irf), loaded by Pendrake's fit set-up
//   run: pendrake_read irf r.irf
//   fixture: pendrake_irf
//   damage: r.irf
//   texts: 1
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "plotter/core/irf_fit_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::plotter;
    const std::string name = bremtok_fuzz::Input_File(data, size, ".irf");
    Irf_Fit_Parameters p;
    std::string message;
    const int status = Read_IRF_Fit_Parameters(name, p, message);
    bremtok_fuzz::Check(status == 0 || status == 1, "a status other than 0 and 1");
    bremtok_fuzz::Check((status == 1) == !message.empty(), "a failure without its message, or the reverse");
    bremtok_fuzz::Check(p.six_rows >= 0 && p.six_rows <= Irf_Fit_Six_Rows && p.three_rows >= 0 &&
                            p.three_rows <= Irf_Fit_Three_Rows && p.title.size() <= 150,
                        "the record went past its room");
    for (int f : {p.job_flag, p.prof_flag, p.geom_flag, p.thrg_flag, p.six_flag, p.wave_flag, p.cthm_flag, p.rkk_flag,
                  p.asym_flag, p.tofrg_flag, p.sigma_flag, p.d2tot_flag, p.alfbe_flag, p.alfbt_flag, p.twoth_flag,
                  p.d2tof_flag, p.gamma_flag})
        bremtok_fuzz::Check(f == 0 || f == 1, "a flag other than 0 and 1");
    bremtok_fuzz::Check(p.job >= 0 && p.job <= 6 && p.geometry >= 0 && p.geometry <= 6, "a code outside its list");
    return 0;
}
