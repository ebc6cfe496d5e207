// Hard copies: text files and graphs onto the printer or into files. A graph's copy collects the
// drawing a program does between its start and end, so a print is the program's own redraw.
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <utility>

#include "halvane/base/fixed_text.h"
#include "kit/model.h"

namespace kit {

using namespace model;
namespace fs = std::filesystem;

namespace {

// Carries a hard copy from its options to its output. IGrHardcopy opens an empty surface in the
// shared state, drawing goes there while hardcopy_open is set, and IGrHardcopyEnd closes it and
// passes the picture to a device's registered writer or else to the back end. The name is fixed at
// the start, but the device is read at the end. Text files need no open copy and go straight to
// Print_Text. Output to a named file goes through Write_Beside, and a failed write becomes
// Err_Export.
std::map<int, Hardcopy_Writer>& Writers() {
    static std::map<int, Hardcopy_Writer> writers;
    return writers;
}

void Options(int device, std::string& file) {
    // The exit code is kept either way, but the caller's file and the remembered one change only
    // on Common_OK.
    const Answer a = backend::Hardcopy_Options(device, std::string(halvane::text::Trimmed(file)));
    S().exit = a.exit;
    if (a.exit != Common_OK) return;
    file = std::string(halvane::text::Trimmed(a.text));
    S().hardcopy_file = file;
}

}  // namespace

std::string model::Extension(const std::string& file) {
    const std::string ext = fs::path(file).extension().string();
    std::string low;
    // The extension comes with its dot, so "plot.SVG" gives "svg". The empty case is split off
    // because substr(1) on an empty string throws.
    for (char c : ext.empty() ? ext : ext.substr(1)) low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return low;
}

void model::Register_Hardcopy_Device(int device, Hardcopy_Writer write) {
    // An empty writer unregisters the device, which then falls back to Write_Hardcopy.
    if (write) Writers()[device] = write;
    else Writers().erase(device);
}

void WHardcopyOptionsText() {
    Record("print options");
    std::string file = S().hardcopy_file;
    Options(Hardcopy_Printer, file);
}

void IGrHardcopyOptions(int option, int value) { S().hardcopy_options[option] = value; }

int Hardcopy_Option(int option) {
    const auto it = S().hardcopy_options.find(option);
    // An option never set reads as 0, and find keeps the read from adding an entry.
    return it == S().hardcopy_options.end() ? 0 : it->second;
}

std::string Hardcopy_File() { return S().hardcopy_file; }

void IGrHardcopyTextFile(std::string_view file) {
    const std::string name(halvane::text::Trimmed(file));
    std::string text;
    if (!Take_Text_File(name, text)) return;
    const std::string& pdf = S().hardcopy_file;
    Record("print " + name + (pdf.empty() ? "" : " to " + pdf));
    // Without a remembered file the text goes to Print_Text with an empty path.
    const bool printed = pdf.empty() ? backend::Print_Text(text, {})
                                     : Write_Beside(pdf, [&](const std::string& path) { return backend::Print_Text(text, path); });
    if (!printed) Set_Error(Err_Export);
}

void IGrHardcopySelect(int device) {
    static constexpr int devices[] = {Hardcopy_PostScript, Hardcopy_SVG, Hardcopy_Bitmap, Hardcopy_DXF,
                                      Hardcopy_CGM, Hardcopy_Printer, Hardcopy_Metafile};
    for (int d : devices)
        if (d == device) {
            S().hardcopy_device = device;
            return;
        }
    // An unknown device leaves the earlier selection in place.
    Set_Error(Err_Bad_Argument);
}

int Hardcopy_Device() { return S().hardcopy_device; }

void WHardcopyOptions() {
    std::string file = S().hardcopy_file;
    WHardcopyOptions(file);
}

void WHardcopyOptions(std::string& file) {
    Record("hardcopy options " + std::to_string(S().hardcopy_device));
    Options(S().hardcopy_device, file);
}

void IGrHardcopy(std::string_view file, int width, int height) {
    State& s = S();
    std::string name(halvane::text::Trimmed(file));
    if (name.empty()) name = s.hardcopy_file;
    // Only the printer can do without a name, given here or remembered from the options.
    if (name.empty() && s.hardcopy_device != Hardcopy_Printer) return Set_Error(Err_File);
    const Surface& target = Current_Surface();
    // A width or height of 0 or less takes the current target's, each on its own.
    s.hardcopy = Surface{width > 0 ? width : target.width, height > 0 ? height : target.height, {}};
    s.hardcopy_target = name;
    s.hardcopy_open = true;
}

void IGrHardcopyEnd() {
    State& s = S();
    if (!s.hardcopy_open) return Set_Error(Err_Bad_Argument);
    // Closed before the write, so drawing returns to the target even if writing fails.
    s.hardcopy_open = false;
    const Surface picture = std::move(s.hardcopy);
    s.hardcopy = {};
    const std::string name = s.hardcopy_target;
    const int device = s.hardcopy_device;
    Record("hardcopy " + std::to_string(device) + " " + (name.empty() ? "printer" : name));
    const auto writer = Writers().find(device);
    bool written = false;
    if (name.empty()) {
        // A registered writer takes a path, so a nameless copy goes to the back end whatever is
        // registered.
        written = backend::Write_Hardcopy(picture, device, {}, {});
    } else {
        written = Write_Beside(name, [&](const std::string& path) {
            return writer != Writers().end() ? writer->second(picture, path)
                                             : backend::Write_Hardcopy(picture, device, path, Extension(name));
        });
    }
    if (!written) Set_Error(Err_Export);
}

bool Hardcopy_Open() { return S().hardcopy_open; }

void Hardcopy_Extent(int& width, int& height) {
    const int device = S().hardcopy_device;
    if (device == Hardcopy_Printer) return backend::Printable_Extent(width, height);
    // A4, 210 by 297 mm (ISO 216): in points for the vector devices, in pixels at 96 an inch for
    // the others.
    const double per_inch = device == Hardcopy_Metafile || device == Hardcopy_Bitmap ? 96 : 72;
    // Gives 595 by 842 points at 72 an inch, or 794 by 1123 pixels at 96.
    width = static_cast<int>(std::lround(210 / 25.4 * per_inch));
    height = static_cast<int>(std::lround(297 / 25.4 * per_inch));
    // The printer has returned above, so this swap leaves its extent alone.
    if (Hardcopy_Option(Hardcopy_Orientation) == Orientation_Landscape) std::swap(width, height);
}

}  // namespace kit
