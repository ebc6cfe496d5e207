// The two smoothing commands over dialog 140.
#include "plotter/plot/profile_smoothing.h"

#include <string>
#include <string_view>
#include <vector>

#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "plotter/plot/efficiency_correction.h"
#include "plotter/plot/new_profiles.h"
#include "plotter/plot/plot_state.h"
#include "plotter/plot/profile_filters.h"
#include "resources/pendrake/calculation_dialogs.h"

namespace bremtok::pendrake {

namespace boxes = halvane::message_boxes;
namespace res = bremtok::resources::pendrake;

namespace {

// Runs the two smoothing commands, each of which opens a shared dialog, serves its messages until
// it is closed, and then filters the loaded profiles. The fourier flag travels through every step
// and must be the same when opening and serving, since it decides the prompt, the limits and the
// filter. Results replace the data of the first profile or of all of them, or go into a copy
// appended to the loaded list. The Fourier filter takes only DATA and SMOO profiles, the
// polynomial one everything but PRF kinds; others are refused with a message.
bool Accepted(bool fourier, const Profile_Info& info)
{
    if (fourier) return info.File_Kind == "DATA" || info.File_Kind == "SMOO";
    return !Is_Prf_Kind(info);
}

// False, with its box, for a profile the Fourier filter cannot take (fewer than two points).
bool Filter(bool fourier, Diffraction_Pattern_Type& p, const Profile_Info& info, float w)
{
    // The point count is held between 0 and the number of stored values, so a negative or too
    // large Num_Points cannot lead outside Y.
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(p.Num_Points, 0)), p.Y.size());
    if (!fourier) {
        // The span ends at n, so stored values past the point count are neither changed nor mixed
        // into the last sums.
        Smooth_Savitzky_Golay5(std::span<float>(p.Y.data(), n));
        return true;
    }
    if (Fourier_Smooth_Array(p.Y, static_cast<int>(n), w)) return true;
    boxes::Error_Message(Profile_Message(info, "has too few points for Fourier filtering. It will be ignored"));
    return false;
}

// Takes the last loaded profile as the smoothed one and the first as the raw one, so it must run
// while the new copy is still last.
void Write_Ratio_File()
{
    const Loaded_Profiles& l = Loaded();
    const Diffraction_Pattern_Type& raw = l.Profiles[0];
    const Diffraction_Pattern_Type& smooth = l.Profiles[static_cast<std::size_t>(l.nperfiles - 1)];
    std::vector<Efficiency_Entry> entries;
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(raw.Num_Points, 0)), raw.Y.size(), smooth.Y.size()});
    // Entries are numbered from 1 and hold raw over smoothed: 110 over 100 gives 1.1. Where the
    // smoothed value is zero or negative, the ratio is set to 1 instead of dividing.
    for (std::size_t i = 0; i < n; ++i)
        entries.push_back({static_cast<int>(i + 1), 0.0f, smooth.Y[i] > 0.0f ? raw.Y[i] / smooth.Y[i] : 1.0f});
    if (!Write_Efficiency_File(Efficiency_Output, entries))
        boxes::Error_Message("ERROR writing the file " + std::string(Efficiency_Output));
}

void Apply(bool fourier, float w, bool first_only, bool new_profile, bool efficiency)
{
    Loaded_Profiles& l = Loaded();
    if (l.nperfiles < 1) return;
    // With all profiles chosen, each is filtered in place and a refused one does not stop the
    // rest. The new_profile and efficiency choices have no effect on this path.
    if (!first_only) {
        for (int k = 0; k < l.nperfiles; ++k) {
            Profile_Info& info = l.Profile_Infos[static_cast<std::size_t>(k)];
            if (Accepted(fourier, info))
                Filter(fourier, l.Profiles[static_cast<std::size_t>(k)], info, w);
            else
                boxes::Error_Message(Profile_Message(info, fourier ? "is not of DATA type. It will be ignored"
                                                                   : "is of PRF type. It will be ignored"));
        }
        return;
    }
    if (!Accepted(fourier, l.Profile_Infos[0])) return boxes::Error_Message("Operation not permitted over this profile type");
    if (!new_profile) {
        Filter(fourier, l.Profiles[0], l.Profile_Infos[0], w);
        return;
    }
    // Refused before the copy, so that a failed filter leaves no half-made profile.
    const Diffraction_Pattern_Type& first = l.Profiles[0];
    if (fourier && std::min(static_cast<std::size_t>(std::max(first.Num_Points, 0)), first.Y.size()) < 2)
        return boxes::Error_Message(Profile_Message(l.Profile_Infos[0], "has too few points for Fourier filtering"));
    std::string refusal(500, ' ');
    // The result is a profile number counted from 1, with 0 for a refusal whose text is in the
    // buffer. A returned 3 therefore means index 2 below.
    const int k = Append_Profile_Copy(1, refusal);
    if (k == 0) return boxes::Error_Message(text::Trimmed(refusal));
    Diffraction_Pattern_Type& p = l.Profiles[static_cast<std::size_t>(k - 1)];
    Profile_Info& info = l.Profile_Infos[static_cast<std::size_t>(k - 1)];
    Filter(fourier, p, info, w);
    // Set after filtering; this kind is one that Accepted lets through, so the copy can be Fourier
    // filtered again.
    info.File_Kind = "SMOO";
    p.Title = "Smoothing Fourier of " + l.Profile_Infos[0].File_Name.str();
    info.File_Name = "<smoothing>";
    // The ratio needs both the raw and the smoothed data, so it is written only when the smoothing
    // went into a copy.
    if (fourier && efficiency) Write_Ratio_File();
}

}  // namespace

void Open_Smoothing_Dialog(bool fourier)
{
    kit::WDialogLoad(res::Dialog_Smoothing);
    kit::WDialogPutString(res::Smoothing_Prompt, fourier ? "No. points for Fourier window" : "Select order polynomial");
    kit::WDialogRangeInteger(res::Smoothing_Value, 1, 250);
    kit::WDialogPutInteger(res::Smoothing_Value, 5);
    kit::WDialogPutRadioButton(res::Smoothing_First);
    kit::WDialogPutCheckBox(res::Smoothing_New_Profile, true);
    kit::WDialogPutCheckBox(res::Smoothing_Efficiency, false);
    // In single mode both radio buttons are locked with the first profile selected, so the command
    // acts on that one.
    const int radios = Main_Plot().mode == "single" ? kit::Field_Disabled : kit::Field_Enabled;
    kit::WDialogFieldState(res::Smoothing_First, radios);
    kit::WDialogFieldState(res::Smoothing_All, radios);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    // Needed for the radio buttons to reach the loop in Serve_Smoothing_Dialog, which switches
    // these messages off again.
    kit::WMessageEnable(kit::Field_Changed, true);
    // The locked field keeps its 5, which passes the later range check; the five-point filter does
    // not use the number.
    if (!fourier) kit::WDialogFieldState(res::Smoothing_Value, kit::Field_Disabled);
}

// Holds control in its own loop until button 1 or 2 or a close request; only button 1 leads to any
// filtering.
void Serve_Smoothing_Dialog(bool fourier)
{
    bool ok = false;
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (kind == kit::Expose) {
            // The plot is restored from its saved bitmap, without drawing it again.
            kit::WBitmapPut(Main_Plot().plot_bitmap, 0);
            continue;
        }
        // Tested before the window check, so a close request from any window ends the dialog as a
        // cancel.
        if (kind == kit::Close_Request) break;
        if (m.win != res::Dialog_Smoothing) continue;
        if (kind == kit::Push_Button && (m.value1 == 1 || m.value1 == 2)) {
            ok = m.value1 == 1;
            break;
        }
        if (kind == kit::Field_Changed) {
            // The new-profile box goes with "First profile" alone.
            kit::WDialogSelect(res::Dialog_Smoothing);
            int selected = 0;
            kit::WDialogGetRadioButton(res::Smoothing_First, selected);
            kit::WDialogFieldState(res::Smoothing_New_Profile,
                                   selected == res::Smoothing_All ? kit::Field_Disabled : kit::Field_Enabled);
        }
    }
    // The fields must be read before the dialog is unloaded. Reading and clean-up also run on a
    // cancel, so the early return below leaves neither the dialog nor the field messages active.
    kit::WDialogSelect(res::Dialog_Smoothing);
    int value = 0, selected = 0;
    bool new_profile = false, efficiency = false;
    kit::WDialogGetInteger(res::Smoothing_Value, value);
    kit::WDialogGetRadioButton(res::Smoothing_First, selected);
    kit::WDialogGetCheckBox(res::Smoothing_New_Profile, new_profile);
    kit::WDialogGetCheckBox(res::Smoothing_Efficiency, efficiency);
    kit::WMessageEnable(kit::Field_Changed, false);
    kit::WDialogUnload(res::Dialog_Smoothing);
    if (!ok) return;
    // The field itself admits 1 to 250 for both commands, so the polynomial limit of 20 is
    // enforced here: 30 passes for Fourier only.
    if (value < 1 || value > (fourier ? 250 : 20)) return boxes::Error_Message("Incorrect value of parameter ");
    Apply(fourier, static_cast<float>(value), selected != res::Smoothing_All, new_profile, fourier && efficiency);
}

void Smooth_Polynomial()
{
    Open_Smoothing_Dialog(false);
    Serve_Smoothing_Dialog(false);
}

void Smooth_Fourier()
{
    Open_Smoothing_Dialog(true);
    Serve_Smoothing_Dialog(true);
}

}  // namespace bremtok::pendrake
