// The VESTA file of a map run: the run's CIF and grid to import, and the box, bond rules and
// polyhedra the VSR_CMD lines ask for.
#include <algorithm>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "halvane/structure/file_lines.h"
#include "halvane/structure/vesta_layout.h"
#include "tools/linkval/linkval_reports.h"

namespace bremtok::linkval {

namespace text = halvane::text;
namespace vesta = halvane::vesta;

bool Write_Structure_Vesta(const Linkval_Run& run)
{
    const Linkval_Instructions& ins = run.Instructions;
    vesta::Vesta_Layout l;
    l.title = ins.Title;
    l.structure_file = run.Code + "_gen.cif";
    l.density_grid = ins.Bvs_Map ? run.Code + "_bvs.pgrid" : run.Code + "_bvel.pgrid";
    std::vector<std::string> lines, upper;
    for (const std::string& c : ins.Vsr_Cmd_Lines) {
        lines.push_back(halvane::structure_files::Whole_Line(c, Instruction_Text_Length));
        upper.push_back(halvane::strings::U_Case(lines.back()));
    }
    // Only the first line naming BOX counts, even when nothing follows the word.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (const std::size_t p = text::Index(upper[i], "BOX"); p > 0) {
            l.box = lines[i].substr(p + 2);
            break;
        }
    // The lists grow with the commands, so more commands than atoms lose none.
    std::vector<std::string> bonds, polys;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const std::size_t p = text::Index(upper[i], "CONN"); p > 0) {
            bonds.push_back(vesta::Vesta_Conn_Entry(std::string_view(lines[i]).substr(p + 3)));
        } else if (const std::size_t q = text::Index(upper[i], "POLY"); q > 0) {
            polys.push_back(std::string(text::Trimmed(vesta::Vesta_Poly_Species(std::string_view(lines[i]).substr(q + 3)))));
            l.polyhedra = true;
        }
    }
    for (const std::string& b : bonds) {
        const std::string species = b.substr(0, std::min(b.find(' '), b.size()));
        l.bonds.push_back({b, std::find(polys.begin(), polys.end(), species) != polys.end()});
    }
    return vesta::Write_Vesta_Records(Structure_Vesta_Name(run), vesta::Vesta_Records(l)) == 0;
}

}  // namespace bremtok::linkval
