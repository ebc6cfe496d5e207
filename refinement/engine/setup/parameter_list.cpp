// The set-up's list of the refined parameters with their symbolic names and starting values.
#include <algorithm>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/setup_lines.h"
#include "refinement/engine/names/param_names.h"
#include "refinement/engine/setup/setup_phase.h"

namespace bremtok::engine {

namespace text = halvane::text;
using namespace setup_lines;

namespace {

constexpr int L = Listing_Unit;

// A search job shows the stem alone: the name cut before "_ph1", its first eight characters
// right-justified.
void Shorten_Search_Name(std::string& name)
{
    const std::size_t at = name.find("_ph1");
    if (at == std::string::npos) return;
    const std::size_t size = name.size();
    name = text::Pad(std::string_view(name).substr(0, at), size);
    const std::size_t head = std::min<std::size_t>(8, size);
    name.replace(0, head, text::Adjust_Right(std::string_view(name).substr(0, head)));
}

// The cell slots of the refined cell parameters show the cell itself; a trigonal or hexagonal
// cell only a and c, whose numbers the other slots share.
void Cell_Start_Values()
{
    Job_Model& m = Job();
    const Phase_Pattern_Params& pp = m.Phase_Params;
    Refined_Parameters& r = m.Refined;
    const Integer top = static_cast<Integer>(r.VALX.upper(1));
    for (Integer p = 1; p <= std::min<Integer>(m.Flags.N_Patterns, NPATT); ++p)
        for (Integer ph = 1; ph <= std::min<Integer>(m.Flags.Nph, NPHT); ++ph) {
            const Integer laue = m.Phases.Laue(ph);
            const bool hexagonal_axes = laue >= 8 && laue <= 12;
            for (Integer s = 6; s <= 11; ++s) {
                if (hexagonal_axes && s != 6 && s != 8) continue;
                const Integer k = pp.Phase_Par_Number(ph, s, p);
                if (k >= 1 && k <= top) r.VALX(k) = pp.Cell_Pattern(s - 5, ph, p);
            }
        }
}

}  // namespace

void List_Parameter_Names()
{
    Job_Model& m = Job();
    Refined_Parameters& r = m.Refined;
    const Integer n = m.Flags.N_Refined_Params;
    if (n <= 0) return;
    if (!r.NAMPAR.allocated() || !r.VALX.allocated() || n > static_cast<Integer>(r.NAMPAR.upper(1)) ||
        n > static_cast<Integer>(r.VALX.upper(1))) {
        Set_Pcr_Error({" => Number of refined parameters:" + I_Text(n, "(i9)") + "  beyond the parameter tables",
                       " => MaxPARAM:" + I_Text(m.Dimensions.MaxPARAM, "(i9)")});
        return;
    }
    Parameter_Names(n);
    if (m.Flags.Cry != 0)
        for (Integer i = 1; i <= n; ++i) Shorten_Search_Name(r.NAMPAR(i).value);

    const std::string dashes(62, '-');
    Write(L, "(/,5x,a,/,5x,a,/,5x,a,/)",
          {dashes, " SYMBOLIC NAMES AND INITIAL VALUES OF PARAMETERS TO BE VARIED:", dashes});
    Cell_Start_Values();
    for (Integer i = 1; i <= n; ++i)
        Write(L, "(5x,a,i4,a,a20,e18.8)",
              {" ->  Parameter number ", i, "   -> Symbolic Name: ", text::Adjust_Right(r.NAMPAR(i).value), r.VALX(i)});
}

}  // namespace bremtok::engine
