// Fuzz target: peak and background detection on arbitrary arrays. Byte 0: the mode (bits 0-1:
// peaks, satellites, background), the doublet type (bits 2-3) and the smoothing passes (bits
// 4-5); bytes 1-8: x_min and x_max as floats; then points of three floats each (x, y, calculated
// y), so equal, unordered, infinite or NaN x and windows of any size come up. Whatever they hold,
// a failure leaves the result and says why, a success fills the result to its count, no more
// peaks than window points, and the message keeps its 120 characters.
//
// Damage table: none, peak and background detection on the points of a profile already read: no file is read
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "plotter/plot/peak_detection.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pd = bremtok::pendrake;
    using bremtok_fuzz::Check;
    if (size < 9) return 0;
    bremtok_fuzz::Work_In_Process_Temp_Dir();
    const std::string_view in = bremtok_fuzz::As_Text(data, size);
    static constexpr std::string_view Modes[] = {" ", "satellites", "background", "peaks"};
    const std::string_view mode = Modes[data[0] & 3];
    pd::Detection() = pd::Detection_Parameters{};
    pd::Detection().peak_type = 1 + ((data[0] >> 2) & 3);
    pd::Detection().iterations = (data[0] >> 4) & 3;
    halvane::patterns::Diffraction_Pattern_Type p;
    for (std::size_t pos = 9; pos + 12 <= size; pos += 12) {
        p.X.push_back(bremtok_fuzz::Bytes_Float(in, pos));
        p.Y.push_back(bremtok_fuzz::Bytes_Float(in, pos + 4));
        p.Ycalc.push_back(bremtok_fuzz::Bytes_Float(in, pos + 8));
    }
    p.Background.assign(p.X.size() / 2, 1.0f);
    p.Num_Points = static_cast<int>(p.X.size()) + (data[0] >> 7);  // one beyond the arrays too
    pd::Detected_Peaks result;
    result.Num = -3;
    pd::Detect_Peaks_Background(p, bremtok_fuzz::Bytes_Float(in, 1), bremtok_fuzz::Bytes_Float(in, 5), mode, result);
    Check(pd::Detect_Error_Text.str().size() == 120, "the message changed its length");
    if (pd::Detect_Error) {
        Check(result.Num == -3 && result.Position.empty(), "a failed run changed the result");
        Check(!halvane::text::Is_Blank(pd::Detect_Error_Text.str()), "a failure without its message");
        return 0;
    }
    if (result.Num == -3) return 0;  // every peak filtered out
    const auto n = static_cast<std::size_t>(result.Num);
    Check(result.Num >= 0 && result.Num <= static_cast<int>(p.X.size()), "more entries than window points");
    Check(result.Position.size() == n && result.Intensity.size() == n, "arrays of another size than the count");
    Check(mode == "background" ? result.Background.empty() : result.Background.size() == n,
          "the background array of another size");
    return 0;
}
