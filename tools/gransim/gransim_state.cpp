// Gransim's defaults and the small name helpers its parts share.
#include "tools/gransim/gransim_state.h"

#include <algorithm>

#include "halvane/base/fixed_text.h"
#include "halvane/base/trig.h"

namespace bremtok::gransim {

void Set_Defaults(Gransim_State& s)
{
    Pattern_Conditions& c = s.Cond;
    // The neutron title goes with Job = 1 below; change both together.
    c.Title = Default_Title(true);
    c.Job = 1;
    c.Lambda = 1.56f;
    c.U = 0.02f;
    c.V = -0.02f;
    c.W = 0.12f;
    c.X = 0.0015f;
    c.Thmin = 1.0f;
    c.Step = 0.05f;
    c.Thmax = 140.0f;
    c.Background = 20.0f;
    c.Ls = 4900.0f;
    c.Gs = 4900.0f;
    // Equals Stl_Maximum(140, 1.56): (140 + 10) / 2 = 75 degrees, giving about 0.619. It must
    // follow Thmax and Lambda.
    c.Stl_Max = halvane::mathgen::Sind_SP(75.0f) / 1.56f;
    // Emptied names mean a caller such as Open_Command sets its own only after this call.
    s.Input_File.clear();
    s.Code.clear();
    s.Output_File.clear();
    s.Work_Dir.clear();
}

std::string Default_Pattern_File(std::string_view code)
{
    return std::string(halvane::text::Trimmed(code)) + "_gransim.dat";
}

std::string Default_Title(bool neutrons)
{
    // Title_Rule compares the form's title with both texts exactly.
    return neutrons ? "Default Powder Pattern (neutrons)" : "Default Powder Pattern (X-rays)";
}

float Stl_Maximum(float thmax, float lambda)
{
    // 2theta is halved to theta and held at 90, where the sine peaks: thmax 175 would give 92.5.
    const float theta = std::min(0.5f * (thmax + 10.0f), 90.0f);
    return halvane::mathgen::Sind_SP(theta) / lambda;
}

std::string Cut(std::string_view text, std::size_t length)
{
    return std::string(halvane::text::Trimmed(text.substr(0, std::min(text.size(), length))));
}

std::string After_Separator(std::string_view path, char sep)
{
    // A path ending in the separator gives an empty name.
    const std::size_t p = path.rfind(sep);
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

}  // namespace bremtok::gransim
