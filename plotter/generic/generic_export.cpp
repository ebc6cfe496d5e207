// Exports go through the kit's hard copy, which writes beside the target and renames it over.
#include "plotter/generic/generic_export.h"

#include "halvane/base/fixed_text.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "plotter/generic/generic_mode.h"
#include "plotter/generic/generic_state.h"
#include "plotter/plot/plot_export.h"

namespace bremtok::pendrake {

// Exports the current graph by forcing the extension on the chosen name, selecting the kit's
// output format and redrawing the graph between the start and the end of the hard copy, so the
// same drawing code serves window and file. Failure is read from the kit's error state alone,
// which is cleared beforehand and checked once the copy has ended.
std::string Export_File_Name(std::string_view name, std::string_view kind)
{
    const std::string trimmed(halvane::text::Trimmed(name));
    const std::size_t sep = trimmed.find_last_of(std::string("/") + kit::Path_Separator());
    const std::size_t leaf = sep == std::string::npos ? 0 : sep + 1;
    const std::size_t dot = trimmed.find_last_of('.');
    // A dot before the leaf belongs to a directory: "run.1/plot" becomes "run.1/plot.ps", while
    // "plot.old" becomes "plot.ps".
    if (dot == std::string::npos || dot < leaf) return trimmed + "." + std::string(kind);
    return trimmed.substr(0, dot + 1) + std::string(kind);
}

void Export_Generic_Graph_To(std::string_view kind, const std::string& file)
{
    // An error left by an earlier call would otherwise be reported as a failure of this export.
    kit::Clear_Error();
    if (kind == "emf") {
        kit::IGrHardcopySelect(kit::Hardcopy_Metafile);
        kit::IGrHardcopyOptions(kit::Hardcopy_Metafile_Kind, kit::Metafile_Enhanced);
    } else {
        kit::IGrHardcopySelect(kit::Hardcopy_PostScript);
    }
    kit::IGrHardcopyOptions(kit::Hardcopy_Orientation, kit::Orientation_Landscape);
    kit::IGrSelect(kit::Target_Window, Generic().WindowHandle);
    kit::IGrHardcopy(file);
    Redraw_Generic_Graph();
    kit::IGrHardcopyEnd();
    if (kit::Info_Error() != kit::Err_None) {
        kit::Clear_Error();
        halvane::message_boxes::Error_Message("The graphic could not be written to " + file + " (" +
                                              Picture_Write_Reason(file) + ")");
    }
}

void Export_Generic_Graph(std::string_view kind)
{
    // The name starts as 512 blanks, so one left untouched is caught by the blank test below.
    std::string name(512, ' ');
    kit::WSelectFile("Graphic Plot File|*.ps; *.emf|", kit::Save_Dialog, name, "Export Graphics Files");
    if (kit::Exit_State() != kit::Common_OK || halvane::text::Is_Blank(name)) return;
    Export_Generic_Graph_To(kind, Export_File_Name(name, kind));
}

}  // namespace bremtok::pendrake
