// Print and exports of the graphics window. The kit's hard copy writes beside the target and
// renames it over, as the ASCII table's whole-file write does.
#include "fourier/gui/graphics_exports.h"

#include "fourier/gui/ascii_section.h"
#include "fourier/gui/map_model.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/view_commands.h"
#include "fourier/gui/view_state.h"
#include "halvane/base/fixed_text.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"

namespace bremtok::quenmap {

namespace text = halvane::text;
namespace boxes = halvane::message_boxes;

namespace {

// The chosen name, from a selector proposing the code's name; blank when cancelled.
std::string Choose_Export_Name(std::string& stored, std::string_view extension)
{
    stored = Proposed_Export_Name(Main_State().Code_Name, extension);
    std::string name = stored;
    kit::WSelectFile("Fourier Graphic File|*." + std::string(extension) + "|", kit::Save_Dialog, name, "Graphics File");
    if (kit::Exit_State() != kit::Common_OK || text::Is_Blank(name)) return {};
    stored = Export_Name(name, extension);
    return stored;
}

void Export_Picture(int device, std::string& stored, std::string_view extension)
{
    const std::string file = Choose_Export_Name(stored, extension);
    if (file.empty()) return;
    if (!Copy_View(device, file)) boxes::Error_Message("The picture could not be written to " + file);
}

}  // namespace

std::string Proposed_Export_Name(std::string_view code, std::string_view extension)
{
    const std::string_view trimmed = text::Trimmed(code);
    return (text::Is_Blank(trimmed) ? std::string("quenmap") : std::string(trimmed)) + "." + std::string(extension);
}

std::string Export_Name(std::string_view chosen, std::string_view extension)
{
    const std::string name(text::Trimmed(chosen));
    const std::size_t sep = name.find_last_of(std::string("/") + kit::Path_Separator());
    const std::size_t base = sep == std::string::npos ? 0 : sep + 1;
    const std::size_t dot = name.find('.', base);
    if (dot == std::string::npos) return name + "." + std::string(extension);
    return name.substr(0, dot + 1) + std::string(extension);
}

void Print_View()
{
    kit::IGrHardcopySelect(kit::Hardcopy_Printer);
    kit::WHardcopyOptions();
    if (kit::Exit_State() != kit::Common_OK) return;
    if (!Copy_View(kit::Hardcopy_Printer, {})) boxes::Error_Message("The view could not be printed");
}

// The kit writes an enhanced metafile: its name says so.
void Export_Metafile() { Export_Picture(kit::Hardcopy_Metafile, View().Metafile_Name, "emf"); }

void Export_PostScript() { Export_Picture(kit::Hardcopy_PostScript, View().PostScript_Name, "ps"); }

void Export_Ascii()
{
    if (Choose_Export_Name(Model().Map_File, "asc").empty()) return;
    Export_Section_Ascii();
}

}  // namespace bremtok::quenmap
