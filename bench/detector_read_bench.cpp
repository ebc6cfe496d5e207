// The 2D-detector mode's read of a numor range with its panel and progress dialog on real
// widgets, beside the same numors read by the numor reader alone (plain timing, no benchmark
// library).   detector_read_bench write TREE N | plain TREE N | window TREE N
// The tree holds N J7 numors of 10 frames in data/J7/, numbered from 1000; each run prints its
// seconds.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "halvane/patterns/numor_directories.h"
#include "halvane/patterns/numor_records.h"
#include "halvane/patterns/numor_sxtal.h"
#include "kit/kit.h"
#include "plotter/detector/detector_state.h"
#include "plotter/detector/detector_window.h"
#include "pullscan/j7_scan.h"
#include "resources/pendrake/detector_dialogs.h"
#include "resources/pendrake/dialogs.h"

namespace fs = std::filesystem;
namespace pd = bremtok::pendrake;
namespace res = bremtok::resources::pendrake;
namespace patterns = halvane::patterns;

namespace {

double Seconds_Since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Calls the detector mode's message handler directly, with no event loop between, so whatever the
// handler does is done when this returns.
void Send(int kind, int field)
{
    kit::Message m;
    m.win = res::Dialog_Numor_Panel;
    m.value1 = m.value2 = field;
    pd::Detector2D_Message(kind, m);
}

// Enters a value as a user would: the field is filled first, then the change is announced, so the
// handler finds the new number in place. The put call names no dialog, hence the select before it.
void Put(int field, int value)
{
    kit::WDialogSelect(res::Dialog_Numor_Panel);
    kit::WDialogPutInteger(field, value);
    Send(kit::Field_Changed, field);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: detector_read_bench write|plain|window TREE N\n");
        return 2;
    }
    const std::string mode = argv[1];
    const fs::path folder = fs::path(argv[2]) / "data" / "J7";
    const int n = std::stoi(argv[3]);
    if (mode == "write") {
        fs::create_directories(folder);
        for (int i = 0; i < n; ++i) {
            // Files are named by their bare number from 1000 up: N = 3 writes 1000, 1001 and 1002.
            // The other two modes count on this numbering.
            bremtok_test::J7_Scan s;
            s.numor = 1000 + i;
            s.frames = 10;
            s.ub = {{{0.1, 0, 0}, {0, 0.1, 0}, {0, 0, 0.1}}};
            // The counts follow from the two indices alone, so the same N writes the same data
            // each time: p = 115, k = 2 gives 2 + 2 = 4.
            std::ofstream(folder / std::to_string(s.numor)) << s.Text([](int p, int k) { return p % 113 + k; });
        }
        return 0;
    }
    if (mode == "plain") {
        // Allocating the records is inside the timed span, along with reading the files.
        const auto t0 = std::chrono::steady_clock::now();
        std::vector<patterns::SXTAL_Numor_Type> numors;
        patterns::Allocate_SXTAL_Numors(n, std::nullopt, std::nullopt, std::nullopt, numors);
        for (int i = 0; i < n; ++i)
            patterns::Read_SXTAL_Numor((folder / std::to_string(1000 + i)).string(), "J7", numors[i]);
        std::printf("%.6f\n", Seconds_Since(t0));
        return patterns::Numor_Error ? 1 : 0;
    }
    kit::WInitialise(argc, argv);
    kit::Register_Dialogs(res::Dialogs);
    kit::Register_Dialogs(res::Detector_Dialogs);
    kit::WindowOpen({.x = 0, .y = 0, .width = 800, .height = 500, .title = "Pendrake"});
    const std::string root = fs::absolute(argv[2]).string() + "/";
    // Answers for NRFDATA alone and reports every other name as unset, so the machine's own
    // settings do not decide which tree is read. It holds its own copy of root, and is installed
    // before the data directory is initialised.
    patterns::Set_Numor_Environment([root](std::string_view v) -> std::optional<std::string> {
        return v == "NRFDATA" ? std::optional<std::string>(root) : std::nullopt;
    });
    patterns::Initialize_Data_Directory();
    pd::Enter_Detector2D();
    kit::WDialogSelect(res::Dialog_Numor_Panel);
    kit::WDialogPutOption(res::Panel_Instrument, 3);
    Send(kit::Field_Changed, res::Panel_Instrument);
    Put(res::Panel_Read_From, 1000);
    // Both ends belong to the range: N = 20 asks for 1000 to 1019.
    Put(res::Panel_Read_To, 1000 + n - 1);
    // The clock starts after the windows are up and the panel is filled in, so only the handling
    // of the Read button is measured.
    const auto t0 = std::chrono::steady_clock::now();
    Send(kit::Push_Button, res::Panel_Read);
    std::printf("%.6f\n", Seconds_Since(t0));
    // Success needs the full number of numors loaded; a read that stops short still prints its
    // time but ends with 1.
    return pd::Detector2D().NumorCount == n ? 0 : 1;
}
