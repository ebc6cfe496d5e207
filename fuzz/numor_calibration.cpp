// Fuzz entry of the calibration readers: the first line names the instrument (W4K, H6W, V6,
// M73), the rest is the calibration file.
//
// Damage table: the W4K calibration file of the numors (Pullscan -cal)
//   run: Pullscan -ins w4k -num 1 -dir data -cal w4k.cal
//   fixture: pullscan_cal
//   damage: w4k.cal
//   outputs: w4k_000001.xys
//   texts: 1-2
#include "fuzz/fuzz_input.h"
#include "halvane/patterns/numor_calibration.h"
#include "halvane/patterns/numor_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pt = halvane::patterns;
    const std::string_view text = bremtok_fuzz::As_Text(data, size);
    const auto lines = bremtok_fuzz::Lines(text);
    const std::string instrument(bremtok_fuzz::Line(lines, 0).substr(0, 8));
    const std::string_view rest = bremtok_fuzz::After_Lines(text, 1);
    const std::string name = bremtok_fuzz::Input_File(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size(), ".cal") + ".cal";
    pt::Calibration_Record_Type cal;
    pt::Read_Calibration_File(name, instrument, cal);
    if (cal.efficiency.allocated()) {
        bremtok_fuzz::Check(cal.efficiency.extent(1) == cal.n_points && cal.efficiency.extent(2) == cal.n_detectors,
                            "efficiencies of another shape");
        bremtok_fuzz::Check(cal.positions.size() == static_cast<std::size_t>(cal.n_detectors), "positions count");
    }
    bremtok_fuzz::Check(!pt::Calibration_Loaded || !pt::Numor_Error, "loaded with an error");
    return 0;
}
