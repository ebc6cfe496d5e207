// Fuzz target: the plotter's buffer files. The input is the buffer; the one pattern file beside
// it is a small XY file, read in the format the first byte chooses. Whatever the buffer holds,
// the profile loaded before stays, every profile added holds its points, the count never passes
// the slots, and the multi-profile title keeps its length.
//
// Damage table: Pendrake's buffer file (.buf), the list of data files it opens
//   run: pendrake_read buf b.buf
//   fixture: pendrake_buf
//   damage: b.buf
//   texts: 1-3
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "plotter/core/axis_titles.h"
#include "plotter/core/buffer_file.h"
#include "plotter/core/file_choice.h"
#include "plotter/core/pattern_opening.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/plot_preferences.h"
#include "resources/pendrake/file_dialogs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pd = bremtok::pendrake;
    namespace res = bremtok::resources::pendrake;
    using bremtok_fuzz::Check;
    static const bremtok_fuzz::Process_Temp_Dir dir;
    static const bool ready = [&] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        kit::WInitialise();
        pd::Configure_For_System(kit::Os_Linux);
        std::ofstream(dir.path / "a.xy") << "10 5 1\n11 6 1\n12 7 1\n";
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    kit::script::Reset();
    const int button = res::Data_Format_Buttons[data[0] % pd::Data_Formats];
    pd::Set_File_Dialog_Steps([button](int dialog) {
        kit::script::Click(dialog, button);
        kit::Message m;
        m.win = dialog;
        m.value1 = 1;
        kit::script::Queue(kit::Push_Button, m);
    });
    pd::Start_Config().Start_Directory = dir.path.string();
    {
        std::ofstream out(dir.path / "list.buf", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    pd::Loaded_Profiles& l = pd::Loaded();
    for (int k = 0; k < l.nperfiles; ++k) {
        pd::Free_Profile_Data(l.Profiles[static_cast<std::size_t>(k)]);
        pd::Free_Profile_Info(l.Profile_Infos[static_cast<std::size_t>(k)]);
    }
    pd::Plot_State() = pd::Plot_State_Type{};
    l.nperfiles = 1;
    l.Profile_Infos[0].File_Name = "kept";
    pd::Read_Buffer_File((dir.path / "list.buf").string());
    Check(l.nperfiles >= 1 && l.nperfiles <= pd::Max_Profiles, "the count left its range");
    Check(l.Profile_Infos[0].File_Name == "kept", "the profile loaded before was touched");
    Check(pd::Preferences().G2D_Title_Multi.str().size() == 50, "the title changed its length");
    for (int k = 1; k < l.nperfiles; ++k) {
        const pd::Diffraction_Pattern_Type& p = l.Profiles[static_cast<std::size_t>(k)];
        Check(p.Num_Points >= 1 && p.X.size() == static_cast<std::size_t>(p.Num_Points), "a profile without its points");
        Check(l.Profile_Infos[static_cast<std::size_t>(k)].File_Kind == "DATA", "a profile of another kind");
    }
    pd::Set_File_Dialog_Steps({});
    return 0;
}
