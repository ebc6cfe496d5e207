// The free-format and XY exports, each written whole or not at all.
#include "plotter/core/pattern_exports.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/interpolation.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "plotter/core/file_choice.h"
#include "plotter/core/profiles.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/file_dialogs.h"

namespace bremtok::pendrake {

namespace io = halvane::io;
namespace res = bremtok::resources::pendrake;
using halvane::message_boxes::Error_Message;

namespace {

// Both exports test their numeric records against this before calling Write_Whole_File, so an
// overflowing number ends the export with no write begun.
constexpr std::string_view Too_Wide = "A value is too wide for its field: nothing written";

// The profile on top of the plot: the last ticked in the Show list (profiles are drawn in their
// order, so a sum or difference made from the shown ones is written), or none.
const Diffraction_Pattern_Type* Exported()
{
    const Loaded_Profiles& l = Loaded();
    // nperfiles is a count and the arrays start at 0, so the walk begins at nperfiles - 1. With
    // nothing loaded it does not run and the result is null, which both callers test. The pointer
    // looks into the loaded profiles and owns nothing.
    for (int k = l.nperfiles - 1; k >= 0; --k)
        if (Main_Plot().ProfileShown[static_cast<std::size_t>(k)]) return &l.Profiles[static_cast<std::size_t>(k)];
    return nullptr;
}

// A field of asterisks is no value: the file is refused rather than written with one.
bool Fits(const std::string& record) { return record.find('*') == std::string::npos; }

// Decimals for an 8-wide field, chosen from the largest value so that below 10000 it takes seven
// characters and leaves one place free: 99.4 gives 4 (99.4000), 99.6 rounds to 100 and gives 3
// (99.600), 2500 gives 2 (2500.00). A long negative value has no part in the choice and is left to
// Fits.
int Decimals(float largest)
{
    const long m = std::lround(largest);
    if (m < 0) return 1;
    if (m < 100) return 4;
    if (m < 1000) return 3;
    if (m < 10000) return 2;
    return 1;
}

}  // namespace

void Export_Dat_File()
{
    std::string name;
    if (!Choose_Output_File("Free Pattern File Format (Instrm=0) (*.dat)|*.dat|", "Export Pattern File", name,
                            "Overwrite DAT file?", ".dat"))
        return;
    const Diffraction_Pattern_Type* p = Exported();
    // n falls below Num_Points only when X or Y is shorter than the count claims. The next test
    // refuses that, and also a pattern of fewer than two points, for which n - 1 would make the
    // step a division by zero.
    const int n = p ? std::min<int>(p->Num_Points, static_cast<int>(std::min(p->X.size(), p->Y.size()))) : 0;
    if (!p || p->Num_Points < 2 || n < p->Num_Points) {
        Error_Message("Number of Points to Save was Wrong!");
        return;
    }
    // n points enclose n - 1 steps: 101 points from 10 to 20 give a step of 0.1.
    const float step = (p->X_Max - p->X_Min) / static_cast<float>(n - 1);
    std::vector<float> y2(static_cast<std::size_t>(n)), values(static_cast<std::size_t>(n));
    // The file gives only start, step and end, no x per point, so the intensities must be moved
    // onto an even grid. The second derivatives are worked out once and serve every interpolation
    // below.
    halvane::mathgen::Spline_Second_Derivatives_Chord(p->X, p->Y, n, y2);
    for (int i = 0; i < n; ++i)
        halvane::mathgen::Spline_Interpolate(p->X, p->Y, y2, n, p->X_Min + static_cast<float>(i) * step,
                                             values[static_cast<std::size_t>(i)]);
    const std::string format = "(10f8." + std::to_string(Decimals(*std::max_element(values.begin(), values.end()))) + ")";
    const std::string grid = io::Format("(3(1x,f14.6))", {p->X_Min, step, p->X_Max});
    std::vector<std::string> records = {grid + "  " + std::string(p->Title.trimmed().substr(0, 180))};
    // A title may hold an asterisk of its own, so the numbers of the first record are tested apart
    // from it, and the later test starts at the second record.
    if (!Fits(grid)) return Error_Message(Too_Wide);
    // Ten values go on a record and the last one takes the rest: 23 values give 10, 10 and 3.
    for (int i = 0; i < n; i += 10) {
        std::vector<io::Out_Item> items;
        for (int j = i; j < std::min(n, i + 10); ++j) items.emplace_back(values[static_cast<std::size_t>(j)]);
        records.push_back(io::Format(format, items));
    }
    if (!std::all_of(records.begin() + 1, records.end(), Fits)) return Error_Message(Too_Wide);
    if (io::Write_Whole_File(name, records) != 0) Error_Message("Unable to write Free Format Pattern File!\n" + io::Write_Failure_Message(name));
}

void Export_Xys_File()
{
    const Diffraction_Pattern_Type* p = Exported();
    if (!p) return;
    Load_File_Dialog(res::Dialog_Export_Xys);
    // Six decimals keep every point of the whole range inside it when read back.
    kit::WDialogPutReal(res::Xys_Min, p->X_Min, "(f16.6)");
    kit::WDialogPutReal(res::Xys_Max, p->X_Max, "(f16.6)");
    kit::WDialogPutReal(res::Xys_A, 0.0, "(f10.4)");
    kit::WDialogPutReal(res::Xys_B, 0.0, "(f10.4)");
    // The answer is kept and acted on only after the unload, because the fields must be read while
    // the dialog is loaded and a cancelled dialog must be unloaded too.
    const bool ok = Show_File_Dialog(res::Dialog_Export_Xys);
    float xmin = 0, xmax = 0, a = 0, b = 0;
    kit::WDialogGetReal(res::Xys_Min, xmin);
    kit::WDialogGetReal(res::Xys_Max, xmax);
    kit::WDialogGetReal(res::Xys_A, a);
    kit::WDialogGetReal(res::Xys_B, b);
    kit::WDialogUnload(res::Dialog_Export_Xys);
    if (!ok) return;
    std::string name;
    if (!Choose_Output_File("XY Pattern File Format (*.xys)|*.xys|", "Export Pattern File", name, "Overwrite XY file?",
                            ".xys"))
        return;
    const std::string variable(p->Scattering_Variable.trimmed());
    // These six records are what begin() + 6 skips in the width test below; adding or removing a
    // header line means changing that number with it.
    std::vector<std::string> records = {"XYDATA", "TITLE: " + std::string(p->Title.trimmed()),
                                        "! File saved from Pendrake-2006", "! File name: " + name,
                                        "! Scattering variable: " + variable, "! " + variable + "     Intensity"};
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size.
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(p->Num_Points, 0)), p->X.size(), p->Y.size()});
    // A purged pattern keeps no variances: the counting error of the intensity stands in.
    const bool variances = p->Sigma_Allocated && p->Sigma.size() >= n;
    for (std::size_t i = 0; i < n; ++i) {
        const float x = p->X[i];
        // Written as a negation so that an x that is not a number is dropped too; both ends of the
        // window are kept.
        if (!(x >= xmin && x <= xmax)) continue;
        // Sigma is treated as a variance, hence the root: 400 gives 20. The absolute value keeps
        // the root defined for a negative intensity.
        const float sigma = std::sqrt(std::abs(variances ? p->Sigma[i] : p->Y[i]));
        // With a = 0.5 and b = 10, an intensity of 100 at x = 20 is written as 80; sigma stays
        // that of the intensity before the subtraction.
        records.push_back(io::Format("(f14.4,2x,2f16.4)", {x, p->Y[i] - (a * x + b), sigma}));
    }
    if (!std::all_of(records.begin() + 6, records.end(), Fits)) return Error_Message(Too_Wide);
    if (io::Write_Whole_File(name, records) != 0) Error_Message("Unable to write XY Pattern File!\n" + io::Write_Failure_Message(name));
}

}  // namespace bremtok::pendrake
