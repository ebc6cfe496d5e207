// Fuzz target: the plotting program's .pik job-file reader. Whatever the file holds, the counts
// stay inside the tables; a file read without error gives a job whose job files of both kinds are
// written, read back without error and written again byte for byte (unless a value overflowed
// its field, is not finite or fills its field up to the one before, which no reader takes back).
//
// Damage table: Pendrake's profile-fitting job file (.pik), loaded by Load PIK
//   run: pendrake_read pik j.pik
//   fixture: pendrake_pik
//   damage: j.pik
//   texts: 1
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_input.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "plotter/fitting/fit_job.h"

namespace {

namespace pd = bremtok::pendrake;
using bremtok_fuzz::Check;

std::string Text_Of(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Check_Tables()
{
    const int nbac = pd::Job().nbac, npeaks = pd::Fit_Peaks().npeaks_fit;
    Check(nbac >= 0 && nbac <= pd::Max_Job_Background, "a background count outside the table");
    Check(npeaks >= 0 && npeaks <= pd::Max_Picks, "a peak count outside the table");
}

bool Within(float x, float bound) { return x > -bound && x < bound; }

// Fields that keep a blank before them: codes of one digit (the time-of-flight 6I2 runs longer
// ones together), the range and wavelengths within 999, other reals within 99999, counts and
// conditions within 9999.
bool Fields_Apart()
{
    const auto& v = pd::Fit_Vector();
    const auto& c = pd::Fit_Conditions();
    const auto& g = pd::Fit_Peaks().region;
    const auto& j = pd::Job();
    for (int k = 0; k < v.Num_Par; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (v.Code[i] < 0 || v.Code[i] > 9 || !Within(v.Value[i], 99999)) return false;
    }
    for (int i = 0; i < j.nbac; ++i)
        if (!Within(pd::Background().bkg_x[static_cast<std::size_t>(i)], 99999)) return false;
    return Within(g.xl_fit, 999) && Within(g.xr_fit, 999) && Within(j.lambda[0], 999) && Within(j.lambda[1], 999) &&
           Within(j.d2tof, 99999) && Within(c.Percent, 9999) && c.Maxfun > -9999 && c.Maxfun < 9999 &&
           c.Weight > -9999 && c.Weight < 9999 && c.Corrmax < 9999;
}

// Writes the job as one kind, reads it back and writes it again.
void Round_Trip(bool cw, const std::string& base)
{
    const std::string title(pd::Job().title.trimmed());
    auto write = [&] {
        std::filesystem::remove(base + ".pik");
        if (cw)
            pd::Set_Fit_Vector_CW();
        else
            pd::Set_Fit_Vector_TOF();
        return cw ? pd::Write_Pik_CW(1.5f, base + ".x", title) : pd::Write_Pik_TOF(1.5f, base + ".x", title);
    };
    const pd::Pik_Written first = write();
    Check(first.written, "a job read from a file was not written");
    const std::string text = Text_Of(first.file);
    if (text.find_first_of("*") != std::string::npos || text.find("NaN") != std::string::npos ||
        text.find("Inf") != std::string::npos || !Fields_Apart()) {
        std::filesystem::remove(first.file);
        return;
    }
    bool error = false;
    pd::Read_Pik_File(first.file, error);
    Check(!error, "a written job file was refused");
    Check_Tables();
    const pd::Pik_Written second = write();
    Check(second.written && Text_Of(second.file) == text, "a job file read back was written otherwise");
    std::filesystem::remove(second.file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        kit::WInitialise();
        return true;
    }();
    (void)ready;
    kit::script::Reset();
    pd::Job() = pd::Fit_Job{};
    pd::Fit_Peaks() = pd::Fit_Peak_Table{};
    pd::Background() = pd::Background_Points{};
    const std::string base = bremtok_fuzz::Input_File(data, size, ".pik");
    bool error = false;
    pd::Read_Pik_File(base + ".pik", error);
    Check_Tables();
    Check(error == !kit::script::Boxes().empty(), "a failure without its message, or a message without failure");
    if (error) return 0;
    Check(pd::Background().nbkg == pd::Job().nbac && pd::Peaks().npeaks == pd::Fit_Peaks().npeaks_fit,
          "tables not filled to the counts read");
    const pd::Fit_Job job = pd::Job();
    const pd::Fit_Peak_Table peaks = pd::Fit_Peaks();
    const pd::Background_Points background = pd::Background();
    for (const bool cw : {true, false}) {
        pd::Job() = job;
        pd::Fit_Peaks() = peaks;
        pd::Background() = background;
        Round_Trip(cw, base + "_out");
    }
    return 0;
}
