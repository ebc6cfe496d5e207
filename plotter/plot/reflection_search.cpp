// The box is drawn again only when the found list changes, so a pointer that stays over the
// same reflections costs a scan and nothing more.
#include "plotter/plot/reflection_search.h"

#include <algorithm>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "plotter/core/profiles.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/plot_export.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"
#include "plotter/plot/reflection_highlights.h"
#include "plotter/tools/hkl_generator.h"
#include "resources/pendrake/hkl_dialogs.h"

namespace bremtok::pendrake {

namespace res = bremtok::resources::pendrake;
namespace text = halvane::text;

// The one shared state of both searches. It has to outlive a pointer move, because Decide compares
// each new list with the one kept here.
Reflection_Searches& Searches()
{
    static Reflection_Searches s;
    return s;
}

namespace {

// A new list equal to the first entries of a longer previous one counts as unchanged.
void Decide(Label_Source& src, int nfound, const Found_List& found, bool& draw_labels, bool& erase_labels,
            std::string_view fault)
{
    // Both searches count up from 0, so a negative count can only mean a damaged state.
    if (nfound < 0) Plot_Fault(fault);
    draw_labels = erase_labels = false;
    // Leaving the reflections asks for one erase, and only if labels are up; further moves over
    // empty ground ask for nothing. Clearing prev_found makes the next hit start from a blank
    // list.
    if (nfound == 0) {
        erase_labels = src.labels_shown;
        src.labels_shown = false;
        src.prev_found.fill(0);
        return;
    }
    // Unused places hold 0 and indexes start at 1, so a longer list differs from a shorter one:
    // {4, 5} followed by {4, 5, 6} compares 6 with 0 and draws again.
    draw_labels = !src.labels_shown || !std::equal(found.begin(), found.begin() + nfound, src.prev_found.begin());
    src.labels_shown = true;
    src.prev_found = found;
}

// Turns the number of the active profile, counted from 1, into its record; both range checks stand
// before the lookup because it has none of its own.
const Profile_Info& PRF_Info()
{
    const Loaded_Profiles& l = Loaded();
    if (l.ProfilePRFactive < 1) Plot_Fault("Fault: /pdrk_win_root/ ProfilePRFactive=0");
    if (l.ProfilePRFactive > l.nperfiles) Plot_Fault("Fault: /pdrk_win_root/ ProfilePRFactive>nperfiles");
    return l.Profile_Infos[static_cast<std::size_t>(l.ProfilePRFactive - 1)];
}

}  // namespace

void Search_PRF_Refl(float x, float y, bool& draw_labels, bool& erase_labels, int& nfound, Found_List& found)
{
    const Profile_Info& info = PRF_Info();
    const Main_Plot_Type& p = Main_Plot();
    // The catch distance is 2% of the window width on either side: a window from 10 to 110 catches
    // ticks closer than 2 to the pointer.
    const float t = 0.02f * (p.xmax_win - p.xmin_win);
    nfound = 0;
    found.fill(0);
    // The band reaches from the bottom of the last phase's row to the top of the first one's. The
    // clamp keeps the row index valid when nphases_prf is 0 or above Max_Tick_Rows.
    const int last = std::clamp(p.nphases_prf, 1, Max_Tick_Rows);
    const bool in_band = p.dif_base + p.tick_bot[static_cast<std::size_t>(last - 1)] <= y && y <= p.dif_base + p.tick_top[0];
    const int n = std::min(info.Num_Refl, static_cast<int>(info.Refl_Pos.size()));
    // The scan stops at Max_Found hits, the size of found, so further ticks in a crowded place are
    // left out.
    if (n >= 1 && p.xmin_win <= x && x <= p.xmax_win && in_band)
        for (int j = 1; j <= n && nfound < Max_Found; ++j)
            if (x - t < info.Refl_Pos(j) && info.Refl_Pos(j) < x + t) found[static_cast<std::size_t>(nfound++)] = j;
    Decide(Searches().prf_labels, nfound, found, draw_labels, erase_labels, "Fault: pdrk_mousebehavior/Search_PRF_Refl/011");
}

void Search_HKLGen_Refl(float x, float y, bool& draw_labels, bool& erase_labels, int& nfound, Found_List& found)
{
    const Main_Plot_Type& p = Main_Plot();
    const std::vector<HKLGen_Reflection>& list = HKLGen_List();
    // Half the catch distance of the PRF search. Here the height counts too: a marker is found
    // only while the pointer is below its top.
    const float t = 0.01f * (p.xmax_win - p.xmin_win);
    nfound = 0;
    found.fill(0);
    if (p.xmin_win <= x && x <= p.xmax_win && p.ymin_win <= y && y <= p.ymax_win)
        for (int j = 1; j <= static_cast<int>(list.size()) && nfound < Max_Found; ++j) {
            const HKLGen_Reflection& r = list[static_cast<std::size_t>(j - 1)];
            if (x - t < r.pos && r.pos < x + t && y < r.top) found[static_cast<std::size_t>(nfound++)] = j;
        }
    Decide(Searches().hkl_labels, nfound, found, draw_labels, erase_labels,
           "Fault: pdrk_mousebehavior/Search_HKLGen_Refl/019");
}

void Label_Reflections_Under_Pointer(float x, float y)
{
    const Main_Plot_Type& p = Main_Plot();
    // These tests come before the search because PRF_Info treats a missing active profile as a
    // fault, not as an empty result.
    if (Preferences().Refl_Live && p.PRF_loaded && p.show_ticks) {
        Found_Reflections& f = Searches().prf_found;
        Search_PRF_Refl(x, y, f.draw_labels, f.erase_labels, f.nfound, f.found);
        // Decide sets at most one of the two flags: erase_labels goes with an empty list,
        // draw_labels with a filled one.
        if (f.erase_labels) Restore_Plot_Bitmap();
        if (f.draw_labels && f.nfound >= 1) {
            const Profile_Info& info = PRF_Info();
            // The labels are cut to 30 characters to fit the box width of 30 passed below.
            for (int i = 0; i < f.nfound; ++i)
                f.labels[static_cast<std::size_t>(i)] = info.Refl_Label(f.found[static_cast<std::size_t>(i)]).value.substr(0, 30);
            // The bitmap goes back first, or the highlights and box of the previous list would
            // stay under the new ones.
            Restore_Plot_Bitmap();
            Highlight_PRF_Reflections(f.nfound, f.found);
            Draw_Label_Box(x, y, f.nfound, 30, f.labels);
        }
    }
    if (HKLGen().hkl_window_open && nhkl_gen() >= 1) {
        Found_Reflections& f = Searches().hkl_found;
        Search_HKLGen_Refl(x, y, f.draw_labels, f.erase_labels, f.nfound, f.found);
        if (f.erase_labels) Restore_Plot_Bitmap();
        if (f.draw_labels && f.nfound >= 1) {
            // The labels are fetched in the same call as the search, with no new generation
            // between, so the indexes still fit the list; they count from 1, hence the
            // subtraction.
            for (int i = 0; i < f.nfound; ++i)
                f.labels[static_cast<std::size_t>(i)] = HKLGen_List()[static_cast<std::size_t>(f.found[static_cast<std::size_t>(i)] - 1)].label.value;
            Restore_Plot_Bitmap();
            Highlight_HKLGen_Reflections(f.nfound, f.found);
            Draw_Label_Box(x, y, f.nfound, 12, f.labels);
        }
    }
}

void Show_Reflection_List(int nfound, const Found_List& found)
{
    if (nfound < 1) return;
    const Profile_Info& info = PRF_Info();
    // Loaded is open: a close unloads it, so the next click starts an empty one.
    if (!Clipboard_Open()) {
        kit::Register_Dialogs(res::HKL_Dialogs);
        kit::WDialogLoad(res::Dialog_Clipboard);
        kit::WDialogShow(200, 100, 0, kit::Modeless);
    }
    // The dialog calls below act on the selected dialog, and this window may have been left
    // unselected since it was loaded.
    kit::WDialogSelect(res::Dialog_Clipboard);
    std::string previous;
    kit::WDialogGetString(res::Clipboard_Text, previous, 10000);
    const std::string line_end(Start_Config().Line_End.value);
    std::string block;
    for (int i = 1; i <= std::min(nfound, Max_Found); ++i) {
        const int j = found[static_cast<std::size_t>(i - 1)];
        block = halvane::io::Format("(I4)", {i}) + ") " + halvane::io::Format("(F10.4)", {info.Refl_Pos(j)}) +
                std::string(info.Refl_Label(j).trimmed()) + line_end + block;
    }
    // The cut takes the end of the block, which holds the lowest numbers, since the lines were
    // added in front.
    block.resize(std::min<std::size_t>(block.size(), 2000));
    kit::WDialogPutString(res::Clipboard_Text,
                          std::string(text::Trimmed(block)) + "---------" + line_end + std::string(text::Trimmed(previous)));
}

// Clear blanks the text and keeps the window loaded; Close and a close request unload it, which is
// the state Clipboard_Open reports.
void Clipboard_Message(int kind, const kit::Message& message)
{
    if (kind == kit::Push_Button && message.value1 == res::Clipboard_Clear) {
        kit::WDialogSelect(res::Dialog_Clipboard);
        return kit::WDialogPutString(res::Clipboard_Text, " ");
    }
    if (kind == kit::Close_Request || (kind == kit::Push_Button && message.value1 == res::Clipboard_Close)) {
        kit::WDialogUnload(res::Dialog_Clipboard);
    }
}

bool Clipboard_Open() { return kit::Dialog_Is_Loaded(res::Dialog_Clipboard); }

}  // namespace bremtok::pendrake
