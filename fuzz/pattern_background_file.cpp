// Fuzz entry of the pattern module's background-file reader: the input as a file of background
// points read in both modes onto a small pattern.
//
// Damage table: the pattern module's file of background points (Layerfit's BGRINTER)
//   run: Layerfit fit.lfit
//   fixture: layerfit_bgr
//   damage: back.bgr
//   outputs: fit.prf fit_new.lfit
//   texts: 1
#include "fuzz/pattern_fuzz.h"
#include "halvane/patterns/pattern_background.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pt = halvane::patterns;
    const std::string name = bremtok_fuzz::Input_File(data, size, ".bgr") + ".bgr";
    for (const char* mode : {"INT", "POL"}) {
        for (bool constant : {true, false}) {
            pt::Diffraction_Pattern_Type p;
            pt::Allocate_Diffraction_Pattern(p, 50);
            for (int i = 0; i < 50; ++i) p.X[static_cast<std::size_t>(i)] = 10.0f + 0.5f * static_cast<float>(i);
            p.X_Min = 10.0f;
            p.X_Max = 34.5f;
            p.Step = constant ? 0.5f : 0.0f;
            p.Constant_Step = constant;
            pt::Read_Background_File(name, mode, p);
            bremtok_fuzz::Check(p.Background.size() == 50, "the background changed its length");
        }
    }
    return 0;
}
