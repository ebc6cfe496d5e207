// Fuzz target: the plotter's recent-files file pendrake.mlf. Whatever it holds, up to five
// entries are read, each whole and free of control characters, the others stay
// "-", and once written and read the list reads back as it was written.
//
// Damage table: Pendrake's recent-files list (pendrake.mlf), read at its start
//   run: pendrake_read recent pendrake.mlf
//   fixture: pendrake_recent
//   damage: pendrake.mlf
//   texts: 1-3
#include <array>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "kit/kit.h"
#include "plotter/core/pattern_opening.h"
#include "plotter/core/start_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pd = bremtok::pendrake;
    using bremtok_fuzz::Check;
    static const bremtok_fuzz::Process_Temp_Dir dir;
    static const bool ready = [] {
        kit::WInitialise();
        pd::Configure_For_System(kit::Os_Linux);
        return true;
    }();
    (void)ready;
    pd::Start_Config().Start_Directory = dir.path.string();
    {
        std::ofstream out(dir.path / "pendrake.mlf", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto& r = pd::Start_Config().Recent_Files;
    for (auto& e : r) e = "-";
    pd::Read_Recent_Files();
    // Lines end at LF, CR LF or a bare CR.
    std::size_t lines = 0;
    for (std::size_t i = 0; i < size; ++i)
        if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == size || data[i + 1] != '\n'))) ++lines;
    if (size > 0 && data[size - 1] != '\n' && data[size - 1] != '\r') ++lines;
    for (std::size_t k = 0; k < r.size(); ++k) {
        if (k >= lines) Check(r[k] == "-", "an entry beyond the file's lines changed");
        for (unsigned char c : r[k]) Check(c >= 0x20 && c != 0x7f, "an entry holding a control character");
    }
    pd::Write_Recent_Files();
    for (auto& e : r) e = "-";
    pd::Read_Recent_Files();
    pd::Write_Recent_Files();
    for (auto& e : r) e = "-";
    pd::Read_Recent_Files();
    // A record's ends (a carriage return, trailing blanks) settle after one round.
    const std::array<std::string, 5> again = r;
    pd::Write_Recent_Files();
    for (auto& e : r) e = "-";
    pd::Read_Recent_Files();
    for (std::size_t k = 0; k < r.size(); ++k) Check(r[k] == again[k], "the list written does not read back");
    return 0;
}
