// Fuzz target: the profile-file reader, the layout chosen by line 2 (the input is one .prf file).
// Whatever the file holds, a failure comes with its message, and a profile read keeps its arrays
// the sizes of its counts, its phases within its phase count, its regions within their room and
// its values finite and below 1E+30.
//
// Damage table: Pendrake's profile file (.prf), its one-column layout
//   run: pendrake_read prf m.prf
//   fixture: pendrake_prf
//   damage: m.prf
//   texts: 1 2
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "plotter/core/prf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pd = bremtok::pendrake;
    using bremtok_fuzz::Check;
    // Pairs files are named relative to the working directory.
    bremtok_fuzz::Work_In_Process_Temp_Dir();
    const std::string name = bremtok_fuzz::Input_File(data, size, ".prf") + ".prf";
    pd::Diffraction_Pattern_Type p;
    pd::Profile_Info info;
    bool failed = false;
    std::string message(200, ' ');
    pd::Read_Prf_File(name, p, info, failed, message);
    Check(message.size() == 200, "the message changed its length");
    if (failed) {
        Check(!halvane::text::Is_Blank(message), "a failure without its message");
        return 0;
    }
    Check(halvane::text::Is_Blank(message), "a reading that touched the message");
    const auto n = static_cast<std::size_t>(p.Num_Points);
    Check(p.Num_Points >= 0 && p.X.size() == n && p.Y.size() == n && p.Ycalc.size() == n,
          "point arrays of another size than the point count");
    Check((!p.Sigma_Allocated || p.Sigma.size() == n) && (!p.Background_Allocated || p.Background.size() == n),
          "sigma or background of another size than the point count");
    Check(info.Num_Excl <= pd::Max_Excluded_Regions, "more regions than their room");
    if (info.Num_Refl > 0) {
        Check(info.Refl_Code.size() >= info.Num_Refl && info.Refl_Phase.size() >= info.Num_Refl &&
                  info.Refl_Pos.size() >= info.Num_Refl && info.Refl_Label.size() >= info.Num_Refl &&
                  info.Refl_Kvec.size() >= info.Num_Refl,
              "reflection arrays shorter than the reflection count");
        for (int r = 1; r <= info.Num_Refl; ++r)
            Check(info.Refl_Phase(r) >= 1 && info.Refl_Phase(r) <= std::max(info.Num_Phases, 1),
                  "a reflection of a phase outside the file's phases");
    }
    Check(info.Num_Phases <= pd::Max_Prf_Phases, "more phases than the reader's tables");
    const auto sound = [](float v) { return std::isfinite(v) && std::fabs(v) < 1.0e30f; };
    for (const std::vector<float>* a : {&p.X, &p.Y, &p.Ycalc, &p.Sigma, &p.Background})
        for (float v : *a) Check(sound(v), "a profile read with a value not finite or of 1E+30 or more");
    return 0;
}
