// What Pendrake's tests share: a fresh kit with the main menu open, empty profile slots and plot
// state, and small profiles built in place.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "kit/offscreen.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "plotter/core/axis_titles.h"
#include "plotter/core/profiles.h"
#include "plotter/core/program_starts.h"
#include "resources/pendrake/calculation_dialogs.h"
#include "resources/pendrake/dialogs.h"
#include "resources/pendrake/menu_30001.h"

namespace pendrake_test {

namespace pd = bremtok::pendrake;
namespace text = halvane::text;

class Session {
public:
    Session()
    {
        kit_tests::Use_Offscreen_Platform();
        kit::WInitialise();
        kit::script::Reset();
        kit::Clear_Error();
        kit::Register_Menus(bremtok::resources::pendrake::Menus);
        kit::Register_Dialogs(bremtok::resources::pendrake::Dialogs);
        kit::Register_Dialogs(bremtok::resources::pendrake::Calculation_Dialogs);
        kit::WindowOpen({.menu = bremtok::resources::pendrake::Menu_Main, .title = "Pendrake"});
        pd::Loaded_Profiles& l = pd::Loaded();
        for (int i = 0; i < l.nperfiles; ++i) {
            pd::Free_Profile_Data(l.Profiles[i]);
            pd::Free_Profile_Info(l.Profile_Infos[i]);
        }
        l.nperfiles = 0;
        l.ProfilePRFactive = 0;
        pd::Plot_State() = pd::Plot_State_Type{};
        pd::Editor_Window() = 41;  // no editor window opened yet, as at a start
    }
    ~Session() { kit::script::Reset(); }
};

// A pattern of the given x values, y = 10 x + 1 and ycalc = y + 0.5, sigma = its index.
inline pd::Diffraction_Pattern_Type Pattern(std::string_view variable, std::initializer_list<float> x,
                                            float constant1 = 0.0f, float constant2 = 0.0f)
{
    pd::Diffraction_Pattern_Type p;
    p.Scattering_Variable = variable;
    p.X.assign(x);
    p.Num_Points = static_cast<int>(p.X.size());
    for (float v : p.X) {
        p.Y.push_back(10.0f * v + 1.0f);
        p.Ycalc.push_back(10.0f * v + 1.5f);
        p.Sigma.push_back(static_cast<float>(p.Sigma.size() + 1));
    }
    p.X_Allocated = p.Y_Allocated = p.Ycalc_Allocated = p.Sigma_Allocated = true;
    p.Y_Given = p.Ycalc_Given = p.Sigma_Given = true;
    p.Conversion_Constants[0] = constant1;
    p.Conversion_Constants[1] = constant2;
    return p;
}

inline pd::Profile_Info Info(std::string_view file, std::initializer_list<float> positions = {})
{
    pd::Profile_Info info;
    info.File_Name = file;
    info.Num_Refl = static_cast<int>(positions.size());
    info.Refl_Pos.allocate(info.Num_Refl);
    int i = 1;
    for (float v : positions) info.Refl_Pos(i++) = v;
    return info;
}

// Loads a pair into the next slot.
inline void Load(const pd::Diffraction_Pattern_Type& p, const pd::Profile_Info& info)
{
    pd::Loaded_Profiles& l = pd::Loaded();
    l.Profiles[l.nperfiles] = p;
    l.Profile_Infos[l.nperfiles] = info;
    ++l.nperfiles;
}

inline void Press(int dialog, int button)
{
    kit::Message m;
    m.win = dialog;
    m.value1 = button;
    kit::script::Queue(kit::Push_Button, m);
}

}  // namespace pendrake_test
