// The fit commands' dispatch by the scattering variable of profile 1.
#include "plotter/fitting/fit_commands.h"

#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "plotter/fitting/detection_commands.h"
#include "plotter/fitting/fit_job.h"
#include "plotter/fitting/fit_setups.h"

namespace bremtok::pendrake {

namespace boxes = halvane::message_boxes;

namespace {

// Chooses the fit for profile 1 from its scattering variable and runs the matching set-up,
// returning the kind to be fitted next. Both entry points end here, after preparing the shared job
// either by detecting fit peaks or by reading a job file. A cancelled set-up and an unsupported
// variable both give None.
Fit_Kind Setup_By_Kind()
{
    const std::string kind = halvane::strings::L_Case(Loaded().Profiles[0].Scattering_Variable.trimmed());
    // Starts true, so a set-up that returns without changing it counts as cancelled.
    bool cancel = true;
    if (kind == "2theta" || kind == "distance") {
        Setup_Peklor_Fit(cancel);
        return cancel ? Fit_Kind::None : Fit_Kind::Constant_Wavelength;
    }
    if (kind == "tof") {
        Setup_Tomvik_Fit(cancel);
        return cancel ? Fit_Kind::None : Fit_Kind::Time_Of_Flight;
    }
    boxes::Error_Message("Fitting procedure is not available for this type of data");
    return Fit_Kind::None;
}

}  // namespace

Fit_Kind Start_Fit_Setup()
{
    Fit_Job& j = Job();
    Background_From_Picked_Ends();
    // Detection needs two range ends and at least one peak; otherwise the set-up opens with the
    // tables as they are.
    if (!j.job_ready && Background().nbkg >= 2 && Peaks().npeaks > 0) {
        Auto_Detect_Fit_Peaks();
        j.job_ready = true;
    }
    return Setup_By_Kind();
}

Fit_Kind Load_Pik_Setup()
{
    std::string name;
    kit::WSelectFile("Input PIK/NEW File (*.pik,*.new)|*.pik;*.new|", kit::Load_Dialog, name, "Select PIK/NEW file to open");
    if (kit::Exit_State() != kit::Common_OK || text::Trimmed(name).empty()) return Fit_Kind::None;
    bool error = false;
    Read_Pik_File(text::Trimmed(name), error);
    if (error) {
        boxes::Error_Message("Error Reading the PIK file!");
        return Fit_Kind::None;
    }
    // Keeps a later Start_Fit_Setup from detecting peaks over those just read.
    Job().job_ready = true;
    return Setup_By_Kind();
}

}  // namespace bremtok::pendrake
