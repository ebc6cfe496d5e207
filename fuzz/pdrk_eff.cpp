// Fuzz target: Pendrake's efficiency-file reader, then the correction it feeds. The first byte
// gives the largest point count (0 to 63), the rest is the file. Whatever it holds, the curves
// keep that many points, every efficiency is at least 0.0001 and every value is finite; the
// correction of a loaded profile of that many points changes only its X, Y and variances.
//
// Damage table: Pendrake's efficiency file (.eff), read by Apply Eff. Corr.
//   run: pendrake_read eff e.eff
//   fixture: pendrake_eff
//   damage: e.eff
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "plotter/plot/efficiency_correction.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pd = bremtok::pendrake;
    using bremtok_fuzz::Check;
    static const bool ready = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        kit::WInitialise();
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    const int nmax = data[0] % 64;
    const std::string name = bremtok_fuzz::Input_File(data + 1, size - 1, ".eff") + ".eff";
    std::vector<float> dx, e;
    std::string why;
    const bool read = pd::Read_Efficiency_File(name, nmax, dx, e, &why);
    Check(read || !why.empty(), "an existing file was refused without a reason");
    Check(dx.size() == static_cast<std::size_t>(nmax) && e.size() == dx.size(), "curves of another length");
    for (std::size_t i = 0; i < e.size(); ++i)
        Check(std::isfinite(dx[i]) && std::isfinite(e[i]) && e[i] >= 0.0001f, "an offset or efficiency out of its rules");
    if (nmax == 0) return 0;
    pd::Loaded_Profiles& l = pd::Loaded();
    pd::Diffraction_Pattern_Type p;
    p.Num_Points = nmax;
    p.X.assign(static_cast<std::size_t>(nmax), 1.0f);
    p.Y.assign(static_cast<std::size_t>(nmax), 2.0f);
    p.Sigma.assign(static_cast<std::size_t>(nmax), 4.0f);
    l.Profiles[0] = p;
    l.Profile_Infos[0] = pd::Profile_Info{};
    l.Profile_Infos[0].File_Kind = "DATA";
    l.nperfiles = 1;
    kit::script::Reset();
    kit::script::Answer(kit::Common_OK, name);
    bool failed = true;
    std::string message(500, ' ');
    pd::Apply_Efficiency_Correction(failed, message);
    Check(failed == !read && message.size() == 500, "the correction and the reader disagree on the file");
    if (!read) return 0;
    const pd::Diffraction_Pattern_Type& q = l.Profiles[0];
    Check(q.X.size() == p.X.size() && q.Y.size() == p.Y.size() && q.Sigma.size() == p.Sigma.size(), "arrays resized");
    for (std::size_t i = 0; i < q.X.size(); ++i)
        Check(q.X[i] == 1.0f + dx[i] && q.Y[i] == 2.0f / e[i], "a point not corrected by its own entry");
    return 0;
}
