// Export and printing redraw the present plot into the kit's hard copy, which writes beside the
// target and renames; a device that cannot write says so in a box and leaves the file as it was.
#include "plotter/plot/plot_export.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "halvane/base/string_basics.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "plotter/core/profiles.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/dialogs.h"

namespace bremtok::pendrake {

namespace res = bremtok::resources::pendrake;
namespace boxes = halvane::message_boxes;

std::string Picture_Write_Reason(std::string_view file)
{
    namespace fs = std::filesystem;
    const fs::path target{std::string(text::Trimmed(file))};
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (::access(folder.c_str(), W_OK) != 0) return std::strerror(errno);
    std::error_code ec;
    if (fs::is_directory(target, ec)) return std::strerror(EISDIR);
    return "its device wrote nothing";
}

namespace {

struct Format {
    int button, device;
    const char* filter;
};
constexpr Format Formats[] = {
    {res::Export_PostScript, kit::Hardcopy_PostScript, "PostScript (*.ps)|*.ps|All files|*.*"},
    {res::Export_SVG, kit::Hardcopy_SVG, "Scalable Vector Graphics (*.svg)|*.svg|All files|*.*"},
    {res::Export_Bitmap, kit::Hardcopy_Bitmap, "PNG (*.png)|*.png|BMP (*.bmp)|*.bmp|PCX (*.pcx)|*.pcx|All files|*.*"},
    {res::Export_DXF, kit::Hardcopy_DXF, "Autocad (*.dxf)|*.dxf|All files|*.*"},
    {res::Export_CGM, kit::Hardcopy_CGM, "Computer Graphics Metafile (*.cgm)|*.cgm|All files|*.*"},
    {res::Export_Metafile, kit::Hardcopy_Metafile, "Windows Metafile (*.emf)|*.emf|All files|*.*"},
};

// The present plot and the label into the copy (of the window's size unless given); what the
// kit could not write is said.
void Copy_Plot(const std::string& file, int width = 0, int height = 0)
{
    kit::Clear_Error();
    kit::IGrSelect(kit::Target_Window, 0);
    kit::IGrHardcopy(file, width, height);
    Plot_Redraw();
    Draw_Program_Label();
    kit::IGrHardcopyEnd();
    if (kit::Info_Error() != kit::Err_None) {
        kit::Clear_Error();
        boxes::Error_Message(file.empty() ? std::string("The plot could not be printed")
                                          : "The graphic could not be written to " + file + " (" +
                                                Picture_Write_Reason(file) + ")");
    }
}

// The extension of a selector filter's first pattern: ".ps" of "PostScript (*.ps)|*.ps|".
std::string Filter_Extension(std::string_view filter)
{
    const std::size_t bar = filter.find('|');
    const std::size_t star = filter.find("*.", bar == std::string_view::npos ? 0 : bar);
    if (star == std::string_view::npos) return {};
    const std::size_t end = filter.find_first_of(";|", star);
    return std::string(filter.substr(star + 1, (end == std::string_view::npos ? filter.size() : end) - star - 1));
}

// A save selector's proposal: the name of the file on top of the plot with the format's
// extension ("filename" without a profile).
std::string Proposed_Name(const std::string& extension)
{
    const Loaded_Profiles& l = Loaded();
    std::string shown = "filename";
    for (int k = l.nperfiles - 1; k >= 0; --k)
        if (Main_Plot().ProfileShown[static_cast<std::size_t>(k)]) {
            const std::string name(l.Profile_Infos[static_cast<std::size_t>(k)].File_Name.trimmed());
            if (!name.empty()) shown = name;
            break;
        }
    if (const std::size_t dot = halvane::strings::Extension_Dot(shown); dot != std::string::npos) shown.resize(dot);
    return shown + extension;
}

// A name typed without an extension gets the format's.
std::string With_Extension(std::string name, const std::string& extension)
{
    if (halvane::strings::Extension_Dot(name) == std::string::npos) name += extension;
    return name;
}

// A print: the window's picture scaled whole into the selected device's page. A printer's page
// turns to the window's orientation; a PostScript file's upright A4 holds either.
void Print_Fitted(const std::string& file)
{
    const int device = kit::Hardcopy_Device();
    const double w = std::max(1, kit::Window_Width(0)), h = std::max(1, kit::Window_Height(0));
    if (device == kit::Hardcopy_Printer)
        kit::IGrHardcopyOptions(kit::Hardcopy_Orientation, w > h ? kit::Orientation_Landscape : kit::Orientation_Portrait);
    int page_width = 0, page_height = 0;
    kit::Hardcopy_Extent(page_width, page_height);
    // A PostScript page keeps a margin of half an inch round the picture, centred on it; a
    // printer's printable area has its own.
    const int margin = device == kit::Hardcopy_PostScript ? 36 : 0;
    const double scale = std::min((page_width - 2 * margin) / w, (page_height - 2 * margin) / h);
    const int width = std::max(1, static_cast<int>(std::lround(w * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(h * scale)));
    kit::IGrHardcopyOptions(kit::Hardcopy_Left, margin ? (page_width - width) / 2 : 0);
    kit::IGrHardcopyOptions(kit::Hardcopy_Bottom, margin ? (page_height - height) / 2 : 0);
    // An export of the picture alone stands at the corner of its own box again, whatever ends the print.
    struct Corner {
        ~Corner()
        {
            kit::IGrHardcopyOptions(kit::Hardcopy_Left, 0);
            kit::IGrHardcopyOptions(kit::Hardcopy_Bottom, 0);
        }
    } corner;
    // Paper is white: the frame's and the area's screen colours would only use up ink.
    Plot_Preferences& p = Preferences();
    const int background = p.G2D_Background, foreground = p.G2D_Foreground;
    p.G2D_Background = p.G2D_Foreground = RGB(255, 255, 255);
    Copy_Plot(file, width, height);
    p.G2D_Background = background, p.G2D_Foreground = foreground;
    Plot_Redraw();
}

}  // namespace

bool May_Replace(std::string_view file, std::string_view title)
{
    std::error_code ec;
    if (text::Is_Blank(file) || !std::filesystem::exists(std::string(text::Trimmed(file)), ec)) return true;
    kit::WMessageBox(kit::Box_Yes_No, kit::Icon_Question, 2, "The file exist,\rDo you want overwrite it?", title);
    return kit::Exit_State() == kit::Common_Yes;
}

void Restore_Plot_Bitmap()
{
    const Main_Plot_Type& s = Main_Plot();
    kit::IGrSelect(kit::Target_Window, 0);
    if (s.plot_bitmap != 0) kit::WBitmapPut(s.plot_bitmap, 0);
    if (s.mode == "calculation") Draw_Calculation_Overlay();
}

void Open_Export_Format_Dialog()
{
    kit::WDialogLoad(res::Dialog_Export_Format);
    kit::WDialogPutRadioButton(res::Export_PostScript);
    if (Start_Config().OS_Tag != "WIND") kit::WDialogFieldState(res::Export_Metafile, kit::Field_Disabled);
}

int Serve_Export_Format_Dialog()
{
    // Modal, as a choice before a selector is: Return takes the format as OK does.
    kit::WDialogSelect(res::Dialog_Export_Format);
    kit::WDialogShow(-1, -1, 0, kit::Modal);
    const bool ok = kit::Exit_State() == kit::Common_OK;
    kit::WDialogSelect(res::Dialog_Export_Format);
    int selected = 0;
    kit::WDialogGetRadioButton(res::Export_PostScript, selected);
    kit::WDialogUnload(res::Dialog_Export_Format);
    if (!ok) return 0;
    for (const Format& f : Formats)
        if (f.button == selected) return f.device;
    return 0;
}

void Save_Graphic_To_File()
{
    Open_Export_Format_Dialog();
    Export_Plot(Serve_Export_Format_Dialog());
}

void Export_Plot(int device)
{
    const Format* format = nullptr;
    for (const Format& f : Formats)
        if (f.device == device) format = &f;
    if (!format) return;
    const std::string extension = Filter_Extension(format->filter);
    std::string name = Proposed_Name(extension);
    kit::WSelectFile(format->filter, kit::Save_Dialog, name, "Exporting Graphics");
    if (kit::Exit_State() != kit::Common_OK) return;
    if (text::Trimmed(name).empty()) return boxes::Error_Message("Incorrect Filename ");
    Export_Plot_To(device, With_Extension(std::string(text::Trimmed(name)), extension));
}

void Export_Plot_To(int device, const std::string& file)
{
    kit::IGrHardcopySelect(device);
    Copy_Plot(file);
}

void Print_Plot()
{
    const std::string_view tag = Start_Config().OS_Tag.trimmed();
    if (tag == "LINU" || tag == "MACO") {
        kit::IGrHardcopySelect(kit::Hardcopy_PostScript);
        std::string name = Proposed_Name(".ps");
        kit::WHardcopyOptions(name);
        if (kit::Exit_State() != kit::Common_OK) return;
        if (text::Trimmed(name).empty()) return boxes::Error_Message("Incorrect Filename");
        // As Save Graphic's selector does, a file there is replaced only when the user says so.
        const std::string file = With_Extension(std::string(text::Trimmed(name)), ".ps");
        if (!May_Replace(file, "Print...")) return;
        Print_Fitted(file);
    } else if (tag == "WIND") {
        kit::IGrHardcopySelect(kit::Hardcopy_Printer);
        kit::WHardcopyOptions();
        if (kit::Exit_State() != kit::Common_OK) return;
        Print_Fitted(kit::Hardcopy_File());
    } else {
        boxes::Error_Message("Error detecting the Operating System");
    }
}

}  // namespace bremtok::pendrake
