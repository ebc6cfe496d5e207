// What the tests on the user's own path share: Pendrake started in a window session with a
// fresh fit job (as a started program has), files opened from its File menu, commands chosen
// from its menus, and the pointer's clicks and drags on data points of the plot, each message
// through the program's loop.
#pragma once

#include <cmath>
#include <span>
#include <string>

#include "files_session.h"
#include "halvane/crystal/tube_wavelengths.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/model.h"
#include "plotter/core/main_program.h"
#include "plotter/fitting/cw_fit.h"
#include "plotter/fitting/fit_job.h"
#include "plotter/plot/picking.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_mouse.h"
#include "resources/pendrake/calculation_dialogs.h"
#include "resources/pendrake/detector_dialogs.h"
#include "resources/pendrake/file_dialogs.h"
#include "resources/pendrake/hkl_dialogs.h"
#include "resources/pendrake/picking_dialogs.h"
#include "resources/pendrake/preferences_dialogs.h"
#include "resources/pendrake/quick_view_dialogs.h"
#include "resources/pendrake/run_dialogs.h"
#include "resources/pendrake/window_dialogs.h"
#include "window_session.h"

namespace pendrake_test {

// The messages the script queued, each through the program's loop.
inline void Pump()
{
    int k = 0;
    kit::Message m;
    while (kit::WMessagePeek(k, m)) pd::Route_Message(k, m);
}

inline void Menu(int command)
{
    kit::script::Choose_Menu(command);
    Pump();
}

// The dialogs the program registers at its start, beside the main window's own.
inline void Register_Program_Dialogs()
{
    namespace res = bremtok::resources::pendrake;
    using Dialogs = std::span<const kit::Dialog_Template>;
    for (const Dialogs dialogs : {Dialogs(res::Window_Dialogs), Dialogs(res::Calculation_Dialogs), Dialogs(res::Detection_Dialogs),
                                  Dialogs(res::Detector_Dialogs), Dialogs(res::File_Dialogs), Dialogs(res::HKL_Dialogs),
                                  Dialogs(res::Preferences_Dialogs), Dialogs(res::Quick_View_Dialogs), Dialogs(res::Run_Dialogs)})
        kit::Register_Dialogs(dialogs);
}

// The pixel of a data point under the limits drawn now.
struct Pixel_At {
    int x = 0, y = 0;
};
inline Pixel_At Pixel_Of(float x, float y)
{
    const pd::Drawing_Space& s = pd::Space();
    float gx = 0, gy = 0;
    pd::Data_To_Graphics(x, y, gx, gy);
    const float w = static_cast<float>(kit::Window_Width(0)), h = static_cast<float>(kit::Window_Height(0));
    return {static_cast<int>(std::lround((gx - s.gr_x0) / (s.gr_width - s.gr_x0) * w)),
            static_cast<int>(std::lround((1 - (gy - s.gr_y0) / (s.gr_height - s.gr_y0)) * h))};
}

inline void Pointer(int kind, Pixel_At p, int button = pd::Left_Button)
{
    kit::script::Mouse(0, kind, p.x, p.y, button);
    Pump();
}

// A click where the pointer was moved to first, as a hand does it.
inline void Click_At(float x, float y)
{
    const Pixel_At p = Pixel_Of(x, y);
    Pointer(kit::Mouse_Move, p);
    Pointer(kit::Mouse_Button_Down, p);
    Pointer(kit::Mouse_Button_Up, p);
}

// A left drag from one data point to another.
inline void Drag(float x0, float y0, float x1, float y1)
{
    const Pixel_At a = Pixel_Of(x0, y0), b = Pixel_Of(x1, y1);
    Pointer(kit::Mouse_Move, a);
    Pointer(kit::Mouse_Button_Down, a);
    Pointer(kit::Mouse_Move, b);
    Pointer(kit::Mouse_Button_Up, b);
}

class User_Session {
public:
    explicit User_Session(const std::string& name) : window_(name)
    {
        pd::Job() = pd::Fit_Job{};
        pd::Fit_Vector() = halvane::lsq::LSQ_State_Vector_Type{};
        pd::Fit_Conditions() = halvane::lsq::LSQ_Conditions_Type{};
        pd::Peklor_Best_Chi2() = 1.0e30f;
        pd::Picking() = pd::Pick_Switches{};
        // The spectral lines as a start has them: off, at copper's wavelengths.
        pd::Spectral_Lines& l = pd::Spectral();
        l = pd::Spectral_Lines{};
        for (const auto& t : halvane::scattering::Tube_Wavelength_Table)
            if (t.Symbol == "CU") l.Lambda1 = t.Kalpha1, l.Lambda2 = t.Kalpha2, l.Lambda_Kb = t.Kbeta;
        halvane::message_boxes::Close_Info_Window();
        setenv("HOME", window_.Dir().c_str(), 1);
        kit::model::S().arguments = {"Pendrake"};
        pd::Start_Up();
    }
    ~User_Session() { pd::Set_File_Dialog_Steps({}); }
    const Window_Session& Window() const { return window_; }

    // File/Open of a pattern file, its format chosen by its button (0: its extension decides).
    void Open_Pattern(const std::string& path, int format_button = 0)
    {
        if (format_button != 0) Choose_In(bremtok::resources::pendrake::Dialog_Data_Format, format_button);
        kit::script::Answer(kit::Common_OK, path);
        Menu(bremtok::resources::pendrake::Cmd_Open_Pattern);
        pd::Set_File_Dialog_Steps({});
    }

private:
    Window_Session window_;
};

}  // namespace pendrake_test
