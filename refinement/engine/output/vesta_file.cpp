// The VESTA project file: imports of the run's CIF and of the density grid it writes, the drawing box from the cell
// text of phase 1, bond rules from its atoms' CONN and POLY keywords, and the style lines.
#include "refinement/engine/output/vesta_file.h"

#include <algorithm>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/structure/vesta_layout.h"
#include "refinement/engine/output/cif_rows.h"
#include "refinement/engine/output/phase_structure_files.h"
#include "refinement/engine/output/spin_density.h"
#include "refinement/engine/output/structure_cif.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;
namespace vesta = halvane::vesta;

namespace {

constexpr Integer Vesta_Unit = 62;

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

// Characters from position from (1-based) to the end of s.
std::string From(std::string_view s, std::size_t from) { return from > s.size() ? std::string() : std::string(s.substr(from - 1)); }

}  // namespace

Vesta_File Vesta_File_Records(std::optional<std::string_view> option, std::optional<Integer> phase)
{
    const Job_Model& m = Job();
    const std::string code = Trim(m.Patterns.Data_File_Name(0).value);
    Vesta_File v;
    v.name = phase ? io::Format("(a,i0,a)", {code, *phase, ".vesta"}) : code + ".vesta";
    vesta::Vesta_Layout layout;
    layout.title = m.Flags.Title.value;
    // The file the run writes: the phase's magnetic CIF, or the structure CIF of the pattern to plot.
    const Integer np = m.Flags.N_Patterns;
    const Integer plot = np > 1 ? std::clamp<Integer>(m.Flags.Pattern_To_Plot, 1, np) : 1;
    layout.structure_file = option && phase ? Phase_File_Name(*phase, ".mcif") : Structure_CIF_Name(plot);
    // The only grid a run writes is the spin density; a grid named without it would be missing.
    bool density = false;
    for (Integer p = 1; p <= std::min<Integer>(m.Flags.Nph, NPHT); ++p) density = density || Spin_Density_Asked(p);
    if (density) layout.density_grid = code + "_dens.pgrid";
    // The text after BOX as the cell information holds it, blank-padded to its 80 characters.
    const std::string info = text::Pad(m.Phase_Params.Cell_Info(1).value, 80);
    const std::size_t box = text::Index(strings::U_Case(info), "BOX");
    layout.box = box > 0 ? From(info, box + 3) : std::string(vesta::Default_Bound_Line);
    layout.box_as_written = true;

    std::vector<std::string> poly;
    for (Integer a = 1; a <= std::min<Integer>(m.Phases.Nat(1), NATS); ++a) {
        const std::string t = text::Pad(m.Atoms.Atom_Comment(a).value, 80);
        if (text::Is_Blank(t)) continue;
        const std::string u = strings::U_Case(t);
        if (const std::size_t i = text::Index(u, "CONN"); i > 0) layout.bonds.push_back({vesta::Vesta_Conn_Entry(From(t, i + 4)), false});
        if (const std::size_t j = text::Index(u, "POLY"); j > 0) {
            poly.push_back(vesta::Vesta_Poly_Species(From(t, j + 4)));
            layout.polyhedra = true;
        }
    }
    for (vesta::Vesta_Bond& b : layout.bonds) {
        const std::string s = b.entry.substr(0, std::min(b.entry.find(' '), b.entry.size()));
        b.polyhedron = std::any_of(poly.begin(), poly.end(), [&](const std::string& p) { return text::Equal(p, s); });
    }
    v.records = vesta::Vesta_Records(layout);
    return v;
}

void Write_VESTA_File(std::optional<std::string_view> option, std::optional<Integer> phase)
{
    const Vesta_File v = Vesta_File_Records(option, phase);
    Write_Whole_File(v.name, Vesta_Unit, v.records);
}

}  // namespace bremtok::engine
