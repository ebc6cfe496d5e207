// Fuzz target: the atoms panel of Pendrake's pair-distribution dialog, split into lines and read
// as the atoms of a fixed cell and group. Input: the panel's text. The splitter keeps at most 400
// lines of 132 characters and no blank one; the read ends on any text, with its reason or with one
// atom for each ATOM line.
//
// Damage table: none, the atoms panel holds text typed in its dialog (an import fills it through the structure readers): no file is read
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "plotter/tools/pdf_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pd = bremtok::pendrake;
    using bremtok_fuzz::Check;
    const std::string_view panel = bremtok_fuzz::As_Text(data, size);
    std::vector<std::string> lines;
    std::string error;
    const bool split = pd::Split_Atoms_Panel(panel, lines, error);
    Check(split ? lines.size() <= pd::Max_Atoms_Panel_Lines : lines.empty() && !error.empty(),
          "a split beyond its lines, or a refusal without its reason");
    for (const std::string& l : lines) {
        Check(l.size() == 132, "a line of another length than 132");
        Check(!halvane::text::Is_Blank(l), "a blank line kept");
    }
    pd::Pdf_Input_State s;
    error.clear();
    if (pd::Read_Structure_Panel("5.43 5.43 5.43 90 90 90", "F d -3 m", panel, s, error)) {
        Check(s.atoms.Num_Atoms >= 0 && static_cast<std::size_t>(s.atoms.Num_Atoms) <= lines.size(),
              "more atoms than lines");
    } else {
        Check(!error.empty() && s.atoms.Num_Atoms == 0, "a refusal without its reason, or with atoms");
    }
    return 0;
}
