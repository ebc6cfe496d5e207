// The VESTA project file: imports of the run's CIF and density grid, the drawing box from the cell
// text of phase 1, bond rules from its atoms' CONN and POLY keywords, and the style lines.
#include "refinement/engine/output/vesta_file.h"

#include <algorithm>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "refinement/engine/output/cif_rows.h"
#include "refinement/engine/output/phase_structure_files.h"
#include "refinement/engine/output/structure_cif.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace strings = halvane::strings;

namespace {

constexpr Integer Vesta_Unit = 62;

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

std::string Without_Leading_Blanks(std::string_view s)
{
    const std::size_t f = s.find_first_not_of(' ');
    return f == std::string_view::npos ? std::string() : std::string(s.substr(f));
}

// Characters from position from (1-based) to the end of s.
std::string From(std::string_view s, std::size_t from) { return from > s.size() ? std::string() : std::string(s.substr(from - 1)); }

}  // namespace

Vesta_File Vesta_File_Records(std::optional<std::string_view> option, std::optional<Integer> phase)
{
    const Job_Model& m = Job();
    const std::string code = Trim(m.Patterns.Data_File_Name(0).value);
    Vesta_File v;
    v.name = phase ? io::Format("(a,i0,a)", {code, *phase, ".vesta"}) : code + ".vesta";
    std::vector<std::string>& r = v.records;
    r.emplace_back("#VESTA_FORMAT_VERSION 3.1.9");
    r.emplace_back(" ");
    r.emplace_back(" ");
    r.emplace_back("CRYSTAL");
    r.emplace_back("TITLE");
    r.emplace_back("  " + Trim(From(m.Flags.Title.value, 5)));
    r.emplace_back(" ");
    r.emplace_back("IMPORT_STRUCTURE");
    // The file the run writes: the phase's magnetic CIF, or the structure CIF of the pattern to plot.
    const Integer np = m.Flags.N_Patterns;
    const Integer plot = np > 1 ? std::clamp<Integer>(m.Flags.Pattern_To_Plot, 1, np) : 1;
    if (option && phase) r.push_back(Phase_File_Name(*phase, ".mcif"));
    else r.push_back(Structure_CIF_Name(plot));
    r.emplace_back(" ");
    r.emplace_back("IMPORT_DENSITY 1");
    std::string grid;
    if (m.Xtal.Phase_itypd(1, 1) == 2) grid = code + "_dens.pgrid";
    else if (np <= 1) grid = code + ".pgrid";
    else grid = io::Format("(a,a,i0,a)", {code, "_", plot, ".pgrid"});
    r.push_back("+1.000000E+000 " + grid);
    r.emplace_back(" ");
    r.emplace_back("BOUND");
    const std::string info = text::Pad(m.Phase_Params.Cell_Info(1).value, 80);
    const std::size_t box = text::Index(strings::U_Case(info), "BOX");
    r.push_back(box > 0 ? From(info, box + 3) : std::string("    -0.1      1.1      -0.1      1.1      -0.1     1.1 "));
    r.emplace_back("  0   0   0   0  0");
    r.emplace_back("SBOND");

    std::vector<std::string> bonds, poly;
    bool any_poly = false;
    for (Integer a = 1; a <= std::min<Integer>(m.Phases.Nat(1), NATS); ++a) {
        const std::string t = text::Pad(m.Atoms.Atom_Comment(a).value, 80);
        if (text::Is_Blank(t)) continue;
        const std::string u = strings::U_Case(t);
        if (const std::size_t i = text::Index(u, "CONN"); i > 0) {
            std::string rest = Without_Leading_Blanks(From(t, i + 4));
            const std::size_t w = std::min(rest.find(' '), rest.size());
            const std::string s = text::Pad(rest.substr(0, w), 2).substr(0, 2);
            rest = Without_Leading_Blanks(rest.substr(w));
            const std::size_t k = rest.find(' ');
            const std::string head = k == std::string::npos ? rest : rest.substr(0, k + 1);
            const std::string tail = k == std::string::npos ? std::string() : rest.substr(k + 1);
            bonds.push_back(text::Pad(s + "  " + head + "  " + tail, 80));
        }
        if (const std::size_t j = text::Index(u, "POLY"); j > 0) {
            poly.push_back(text::Pad(Without_Leading_Blanks(From(t, j + 4)), 2).substr(0, 2));
            any_poly = true;
        }
    }
    for (std::size_t b = 0; b < bonds.size(); ++b) {
        const std::string s = bonds[b].substr(0, std::min(bonds[b].find(' '), bonds[b].size()));
        const bool f = std::any_of(poly.begin(), poly.end(), [&](const std::string& p) { return text::Equal(p, s); });
        r.push_back(io::Format("(i3,a,5i3)", {static_cast<Integer>(b + 1), "  " + Trim(bonds[b]), 0, 1, f ? 1 : 0, 0, 1}));
    }
    r.emplace_back("  0 0 0 0");
    r.emplace_back(" ");
    r.emplace_back("STYLE");
    r.emplace_back("MODEL   2  1  0");
    r.emplace_back("SURFS   0  1  1");
    r.emplace_back("SECTS  96  0");
    r.push_back(std::string("POLYS  ") + (any_poly ? "1" : "0"));
    return v;
}

void Write_VESTA_File(std::optional<std::string_view> option, std::optional<Integer> phase)
{
    const Vesta_File v = Vesta_File_Records(option, phase);
    Write_Whole_File(v.name, Vesta_Unit, v.records);
}

}  // namespace bremtok::engine
