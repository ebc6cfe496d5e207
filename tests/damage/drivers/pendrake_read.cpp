// Pendrake's readers as the damage table runs them: `pendrake_read <what> <file>` opens the file
// through the routine its menu command calls, on the headless kit, and prints every box the user
// would see; the status is 1 when the file was refused, 0 when it was read.
#include <filesystem>
#include <string>

#include "damage/drivers/driver_main.h"
#include "halvane/base/fixed_text.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/script.h"
#include "plotter/core/buffer_file.h"
#include "plotter/core/irf_fit_reader.h"
#include "plotter/core/pattern_opening.h"
#include "plotter/core/preferences_file.h"
#include "plotter/core/profiles.h"
#include "plotter/core/raw_two_axis.h"
#include "plotter/core/start_config.h"
#include "plotter/fitting/fit_job.h"
#include "plotter/generic/gdf_reader.h"
#include "plotter/generic/seq_reader.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/efficiency_correction.h"
#include "resources/pendrake/file_dialogs.h"

namespace {

namespace pd = bremtok::pendrake;

using bremtok_driver::Error_Shown;

// Each reader: its opening as the menu makes it, true when the file was taken.
const bremtok_driver::Readers& Readers()
{
    static const bremtok_driver::Readers readers = {
        {"prf",
         [](const std::string& file) {
             const int before = pd::Loaded().nperfiles;
             pd::Open_Prf_File(file);
             return pd::Loaded().nperfiles > before;
         }},
        {"gdf",
         [](const std::string& file) {
             int failure = 1;
             pd::Read_Generic_Data_File(file, failure);
             return failure == 0;
         }},
        {"irf",
         [](const std::string& file) {
             // As the fit set-up's Load IRF reads it and shows its boxes.
             bremtok::plotter::Irf_Fit_Parameters p;
             std::string message, warning;
             const int error = bremtok::plotter::Read_IRF_Fit_Parameters(file, p, message, &warning);
             if (error != 0) halvane::message_boxes::Error_Message(message);
             else if (!warning.empty()) halvane::message_boxes::Warning_Message(warning);
             return error == 0;
         }},
        // Profile fitting's Load PIK, after its selector.
        {"pik",
         [](const std::string& file) {
             bool error = false;
             pd::Read_Pik_File(file, error);
             return !error;
         }},
        // Apply Eff. Corr. on a loaded profile of eight points, its selector answered.
        {"eff",
         [](const std::string& file) {
             pd::Loaded_Profiles& l = pd::Loaded();
             pd::Diffraction_Pattern_Type& p = l.Profiles[0];
             p.Num_Points = 8;
             p.X.assign(8, 10.0f);
             p.Y.assign(8, 100.0f);
             p.Sigma.assign(8, 100.0f);
             l.Profile_Infos[0].File_Kind = "DATA";
             l.nperfiles = 1;
             kit::script::Answer(kit::Common_OK, file);
             bool failed = false;
             std::string message(500, ' ');
             pd::Apply_Efficiency_Correction(failed, message);
             if (failed) halvane::message_boxes::Error_Message(halvane::text::Trimmed(message));
             return !failed;
         }},
        // The recent-files list read at the start from the settings folder.
        {"recent",
         [](const std::string& file) {
             const std::filesystem::path path = std::filesystem::absolute(file);
             pd::Start_Config().Settings_Directory = path.parent_path().string();
             pd::Start_Config().Recent_List_File = path.filename().string();
             pd::Read_Recent_Files();
             return !Error_Shown();
         }},
        // The start-up files of the settings folder ($HOME/.bks, HOME set by the table).
        {"start",
         [](const std::string&) {
             pd::Configure_For_System(kit::Os_Linux);
             pd::Start_Config().Suite_Directory = std::filesystem::current_path().string();
             pd::Init_Directories();
             return !Error_Shown();
         }},
        // Open Buffer file, its data format dialog answered with X,Y,sigma (the last format used).
        {"buf",
         [](const std::string& file) {
             kit::Register_Dialogs(bremtok::resources::pendrake::File_Dialogs);
             kit::Message ok;
             ok.win = bremtok::resources::pendrake::Dialog_Data_Format;
             ok.value1 = kit::Common_OK;
             kit::script::Queue(kit::Push_Button, ok);
             pd::Openers().Data_Format_Index = pd::Data_Format_Named("XYSIGMA");
             const int before = pd::Loaded().nperfiles;
             pd::Read_Buffer_File(file);
             return !Error_Shown() && pd::Loaded().nperfiles > before;
         }},
        // Generic graphs' Open on a .seq: the reading before its curve dialog.
        {"seq",
         [](const std::string& file) {
             pd::Generic_Graph_State g;
             return pd::Read_Sequential_File(file, g);
         }},
        // The preferences file as the start reads it, with the start's boxes. The program starts
        // whatever the file holds: a refused file leaves every default, a line that does not read
        // its own, and the box says which.
        {"preferences",
         [](const std::string& file) {
             pd::Set_Default_Preferences();
             pd::Show_Start_Preferences(pd::Read_Start_Preferences(file));
             return true;
         }},
        // Open Raw Data file's reader, on two detectors (a .9k5p has twenty, a .h93 seventy).
        {"raw",
         [](const std::string& file) {
             bool failed = true;
             std::string message(600, ' '), warning;
             pd::Read_Raw_Two_Axis_File(file, 2, pd::Loaded().nperfiles, failed, message, &warning);
             if (failed) halvane::message_boxes::Error_Message(halvane::text::Trimmed(message));
             else if (!warning.empty()) halvane::message_boxes::Warning_Message(warning);
             return !failed;
         }},
    };
    return readers;
}

}  // namespace

int main(int argc, char** argv) { return bremtok_driver::Run("pendrake_read", Readers(), argc, argv); }
