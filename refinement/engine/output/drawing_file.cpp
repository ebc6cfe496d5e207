// The .sch input of the polyhedral-drawing and Schakal programs for one phase.
#include "refinement/engine/output/drawing_file.h"

#include <cctype>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/symmetry/centring.h"
#include "refinement/engine/control_file/atom_lines.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace sym = halvane::symmetry;

namespace {

// Turns one phase of the job model into the text records of a drawing program's input and writes
// them to a unit. Write_SCH_File opens the unit, Drawing_File_Records picks the dialect from Jvi,
// and the whole list of records is built in memory before it is written and the unit closed. Both
// dialects share the title, cell and lattice helpers; the lattice helper works through the
// symmetry library's global state and changes it.
constexpr Integer Drawing_Unit = 18;
constexpr Integer Drawing_Option = 15;

std::string Cell_Record(std::string_view head, Integer k)
{
    const halvane::cells::Cell_Type& c = Job().Phases.Phase_Cell(k);
    return io::Format("(a,6f10.4)", {head, c.Cell_Lengths[0], c.Cell_Lengths[1], c.Cell_Lengths[2], c.Cell_Angles[0],
                                     c.Cell_Angles[1], c.Cell_Angles[2]});
}

std::string Title_Text(Integer k) { return text::Pad(Job().Phases.Phase_Name(k).value, 70); }

// The lattice of the phase's symbol as the library's current lattice; restores nothing, the
// symbol's letter is all that is read.
sym::Lattice_Type Lattice_Of(Integer k)
{
    sym::Set_Lattice_From_Symbol(Job().Phases.Spg_Symbol(k).value);
    const sym::Lattice_Type lattice = sym::Current_Lattice;
    // The lattice is already copied, so an error raised by the symbol can be dropped here; left
    // set, it could be taken for the failure of a later symmetry call.
    sym::Clear_Symmetry_Error();
    return lattice;
}

// The cast is needed because isdigit is undefined for negative char values.
bool Digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The element and number parts of a label: O1 gives "O" and "1  ", Fe1 "Fe" and "1 ", Fe "Fe"
// and " 1".
std::string Split_Label(const Text<6>& label)
{
    const std::string& l = label.value;
    // A digit in second place means a one-letter element and leaves room for three number
    // characters, so O123 gives "O 123". Otherwise two letters and two number characters are kept,
    // so Fe12 gives "Fe 12". Each branch yields five characters, which keeps the coordinate
    // columns aligned.
    if (Digit(l[1])) return l.substr(0, 1) + " " + l.substr(1, 3);
    const std::string number = Digit(l[2]) ? l.substr(2, 2) : std::string(" 1");
    return l.substr(0, 2) + " " + number;
}

void Struplo_Records(Integer k, std::vector<std::string>& out)
{
    const Phase_Setup& ph = Job().Phases;
    const Phase_Atoms& at = Job().Atoms;
    // With the title filled to 70 characters, the lattice letter stands in column 79.
    out.push_back("TITL " + Title_Text(k) + "   " + std::string(1, Lattice_Of(k).Lattice_Char));
    out.push_back(Cell_Record("CELL ", k));
    out.push_back("SPGR " + ph.Spg_Symbol(k).value);
    for (const char* fixed : {"FORM 4", "VIEW 1 0 0", "XYZR  -0.2 1.2 -0.2 1.2 -0.20 1.20", "OCTA 90 10 2.1 0.1",
                              "TETR 109 10 1.7 0.36", "SHAD -1 ", "BZRR 3.25 !Put here the correct information",
                              "PARA 1 1 1 1 1 1 1 3.3", "END"})
        out.emplace_back(fixed);
    // In this dialect the atoms come after the END record, so the fixed records must be put out
    // first. The loop stops at NATS to stay inside the atom arrays.
    const Integer offset = Atom_Offset(k);
    for (Integer a = offset + 1; a <= std::min<Integer>(offset + ph.Nat(k), NATS); ++a)
        out.push_back(io::Format("(a,3f10.5)", {Split_Label(at.Atom(a)), at.Atom_Par(a, 1), at.Atom_Par(a, 2),
                                                at.Atom_Par(a, 3)}));
}

void Schakal_Records(Integer k, std::vector<std::string>& out)
{
    const Phase_Setup& ph = Job().Phases;
    const Phase_Atoms& at = Job().Atoms;
    out.push_back("TITL " + Title_Text(k));
    out.push_back("Remark: " + ph.Spg_Symbol(k).value);
    out.push_back(Cell_Record("CELL ", k));
    const Integer offset = Atom_Offset(k);
    const Integer last = std::min<Integer>(offset + ph.Nat(k), NATS);
    // A phase without atoms still gets one empty record where the atom lines would stand.
    if (last <= offset) out.emplace_back("");
    for (Integer a = offset + 1; a <= last; ++a)
        out.push_back(io::Format("(a,1x,a6,1x,3f10.5)",
                                 {"ATOM", at.Atom(a).value, at.Atom_Par(a, 1), at.Atom_Par(a, 2), at.Atom_Par(a, 3)}));
    const auto& ops = ph.Spg(k).Ops;
    const Integer nsym = std::min<Integer>(ph.Nsym(k), static_cast<Integer>(ops.size()));
    for (Integer s = 0; s < nsym; ++s) {
        const sym::Symmetry_Operator_Type& op = ops[static_cast<std::size_t>(s)];
        // Thirteen items fill the format: the keyword, then for each of three rows the translation
        // followed by its three rotation terms. The translation must go first, as f12.6 precedes
        // 3i4.
        std::vector<io::Out_Item> items{"SYMM "};
        for (int i = 0; i < 3; ++i) {
            items.emplace_back(op.Tr[static_cast<std::size_t>(i)]);
            for (int j = 0; j < 3; ++j) items.emplace_back(op.Rot[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
        }
        out.push_back(io::Format("(a,3(f12.6,3i4))", items));
    }
    // 1-X is -X moved by one whole cell, so this record adds the inversion through the origin,
    // which the SYMM records are not relied on to hold.
    if (ph.Cen(k) == 2) out.emplace_back("DUPL  1-X,1-Y,1-Z");
    const sym::Lattice_Type lattice = Lattice_Of(k);
    if (lattice.Num_Lattice_Points > 1) {
        auto dupl = [&](const char* t) { out.push_back(std::string("DUPL ") + t); };
        // Only the translations beyond the identity are written: one for codes 2 to 5, two for
        // code 6 and three for code 7. Other codes add no record.
        switch (lattice.Lattice_Code) {
            case 2: dupl("X, 1/2+Y, 1/2+Z    "); break;
            case 3: dupl("1/2+X, Y, 1/2+Z    "); break;
            case 4: dupl("1/2+X, 1/2+Y, Z    "); break;
            case 5: dupl("1/2+X, 1/2+Y, 1/2+Z"); break;
            case 6:
                dupl("1/3+X, 2/3+Y, 2/3+Z");
                dupl("2/3+X, 1/3+Y, 1/3+Z");
                break;
            case 7:
                dupl("X, 1/2+Y, 1/2+Z    ");
                dupl("1/2+X, Y, 1/2+Z    ");
                dupl("1/2+X, 1/2+Y, Z    ");
                break;
            default: break;
        }
    }
    for (const char* fixed : {"BOX    0.05  0.05  0.05", "ADD", "END"}) out.emplace_back(fixed);
}

}  // namespace

std::vector<std::string> Drawing_File_Records(Integer k)
{
    std::vector<std::string> out;
    if (k < 1 || k > NPHT) return out;
    const Integer jvi = Job().Phases.Jvi(k);
    if (jvi == 2) Struplo_Records(k, out);
    else if (jvi == 1) Schakal_Records(k, out);
    return out;
}

void Write_SCH_File(Integer k)
{
    Job_Model& m = Job();
    // Cleared first so that an error left from earlier work is not taken for a failed open.
    m.Error.Error_Flag = false;
    Open_Files(Drawing_Option, 1, k);
    if (m.Error.Error_Flag) Error_Stop(m.Error.Error_Text.trimmed(), true);
    // The name is fetched while the unit is still open, because the report of a failed write comes
    // after the unit has been closed.
    const std::string name = io::Unit_File_Name(Drawing_Unit);
    if (Write_Records_And_Close(Drawing_Unit, Drawing_File_Records(k)) != 0) Report_Write_Failure(name);
}

}  // namespace bremtok::engine
