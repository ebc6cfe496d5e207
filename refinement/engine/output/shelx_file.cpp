// The SHELX-type instruction file of the first phase: cell, lattice, operators, species and their
// contents, the fixed refinement lines and the atoms with fixed occupation factors.
#include "refinement/engine/output/shelx_file.h"

#include <cmath>
#include <cstdlib>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/crystal/cell_vectors.h"
#include "halvane/symmetry/centring.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/output/cif_rows.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// Builds the instruction file as a list of text records and then hands the list to the option file
// writer. Cell, symmetry and atoms are taken from phase 1, while the argument p selects the
// wavelength and the scattering species. Counting the cell contents also sets the shared current
// lattice, which the LATT record reads afterwards, so that call has to come first. An empty list
// means there is nothing to write.
constexpr Integer Ins_Option = 17, Ins_Unit = 21;

}  // namespace

// Sums the atoms of each species over the whole cell. With Cen 2, four lattice points and Nsym 4
// the factor is 32, so an atom with occupation 0.125 adds 4. The symbols and counts share one
// order, and position gives each atom its place in it, starting at 1.
Cell_Contents Phase_Cell_Contents(Integer p)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    // This fills Current_Lattice, whose number of lattice points the factor below needs; without
    // it the factor would use the lattice set last.
    halvane::symmetry::Set_Lattice_From_Symbol(ph.Spg_Symbol(1).value);
    const Real factor = static_cast<Real>(ph.Cen(1) * halvane::symmetry::Current_Lattice.Num_Lattice_Points * ph.Nsym(1));
    Cell_Contents c;
    std::vector<Integer> species;
    for (Integer i = 1; i <= std::min<Integer>(ph.Nat(1), NATS); ++i) {
        const Integer s = std::abs(m.Scattering.Atom_Species(i, p));
        // Species keep the order of first appearance, so atoms of species 3, 5, 3 get positions 1,
        // 2, 1.
        std::size_t k = 0;
        while (k < species.size() && species[k] != s) ++k;
        if (k == species.size()) {
            species.push_back(s);
            // A species number out of range gets a blank symbol but still takes a place, so
            // symbols, counts and positions stay aligned.
            c.symbol.push_back(s >= 1 && s <= N_SPE ? text::Pad(m.Scattering.Species_Name(s, p).value, 4) : "    ");
            c.count.push_back(0.0f);
        }
        c.count[k] += factor * m.Atoms.Atom_Par(i, 5);
        c.position.push_back(static_cast<Integer>(k) + 1);
    }
    return c;
}

std::vector<std::string> SHELX_Ins_Records(Integer p)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const Phase_Atoms& at = m.Atoms;
    const Integer nat = std::min<Integer>(ph.Nat(1), NATS);
    // The occupation factors are scaled by the first atom's: without it they are not numbers.
    if (nat >= 1 && (at.Atom_Par(1, 5) == 0.0f || at.Atom_Mult(1) == 0)) {
        Write_Message(" => SHELX file not written: the first atom of phase 1 has no occupancy or site multiplicity");
        return {};
    }
    std::vector<std::string> r;
    std::string title = std::string(text::Trimmed(m.Flags.Title.value));
    if (title.rfind("COMM", 0) == 0) title = title.substr(4);
    r.push_back("TITL " + title);
    const Integer irf = ph.Irf(1, p);
    // The wavelength is kept per phase when Irf is 4 or -4 or Cry is 4, and per pattern otherwise.
    const Real lambda = (std::abs(irf) == 4 || m.Flags.Cry == 4) ? m.Xtal.Phase_Lambda(1, p) : m.Patterns.Lambda1(p);
    const auto& cell = ph.Phase_Cell(1);
    r.push_back(io::Format("(a,f8.4,6f10.4)", {"CELL ", lambda, cell.Cell_Lengths[0], cell.Cell_Lengths[1],
                                               cell.Cell_Lengths[2], cell.Cell_Angles[0], cell.Cell_Angles[1],
                                               cell.Cell_Angles[2]}));
    r.push_back(io::Format("(a,i4,6f10.4)", {"ZERR ", 1, 0.001f, 0.001f, 0.001f, 0.0f, 0.0f, 0.0f}));
    const Cell_Contents contents = Phase_Cell_Contents(p);  // sets the lattice of the phase
    constexpr Integer Latt[8] = {1, 5, 6, 7, 2, 3, 4, 1};
    const Integer code = halvane::symmetry::Current_Lattice.Lattice_Code;
    // A lattice code outside 1 to 8 falls back to 1. SHELX marks a structure without a centre of
    // symmetry by a negative LATT, so code 5 with Cen 1 gives -2.
    Integer latt = code >= 1 && code <= 8 ? Latt[code - 1] : 1;
    if (ph.Cen(1) == 1) latt = -latt;
    r.push_back(io::Format("(a,i3)", {"LATT ", latt}));
    const auto& g = ph.Spg(1);
    // Starts at the second operator because SHELX takes the identity as given.
    for (Integer k = 2; k <= ph.Nsym(1) && static_cast<std::size_t>(k) <= g.Op_Symbols.size(); ++k)
        r.push_back("SYMM " + text::Pad(g.Op_Symbols[static_cast<std::size_t>(k - 1)].value, 50));
    // Species by first appearance; the atoms are numbered by their SFAC place, UNIT in that order.
    std::string sfac = "SFAC";
    std::vector<io::Out_Item> unit{"UNIT "};
    for (std::size_t k = 0; k < contents.symbol.size(); ++k) {
        sfac = std::string(text::Trimmed(sfac)) + "  " + contents.symbol[k];
        unit.emplace_back(static_cast<Integer>(contents.count[k]));
    }
    r.push_back(std::string(text::Trimmed(sfac)));
    r.push_back(io::Format("(a,16i4)", unit));
    for (const char* l : {"OMIT  ", "L.S.  3 ", "WGHT  0.000 ", "FMAP  2  -3  28  60  0 ",
                          "GRID -2  -2  -2   2   2   2", "FVAR  1.0"})
        r.emplace_back(l);
    if (nat >= 1) {
        // Scales the occupations so that the first atom gets its site multiplicity over the
        // general one. With multiplicity 4 of 8 and occupation 0.25, f is 2 and the first atom
        // gets 10.5; the added 10 is how SHELX holds a parameter fixed. The check at the top keeps
        // the divisor from being zero through the occupation.
        const Real f = static_cast<Real>(at.Atom_Mult(1)) / (static_cast<Real>(g.Multiplicity) * at.Atom_Par(1, 5));
        for (Integer i = 1; i <= nat; ++i) {
            const std::string label = text::Pad(at.Atom(i).value, 6);
            const Integer sp = contents.position[static_cast<std::size_t>(i - 1)];
            const Real sof = 10.0f + at.Atom_Par(i, 5) * f;
            const Real x = at.Atom_Par(i, 1), y = at.Atom_Par(i, 2), z = at.Atom_Par(i, 3);
            // Atoms not of type 2, and all atoms when Jbt is 4 or -4, get one isotropic value,
            // divided by 8 pi squared to turn B into U.
            if (at.N_t(i) != 2 || std::abs(ph.Jbt(1)) == 4) {
                r.push_back(io::Format("(a,1x,i2,1x,5f12.5)", {label, sp, x, y, z, sof, at.Atom_Par(i, 4) / 78.95683f}));
                continue;
            }
            halvane::cells::Tensor6_SP beta{};
            for (int k = 0; k < 6; ++k) beta[static_cast<std::size_t>(k)] = at.Atom_Par(i, 13 + k);
            const auto u = halvane::cells::Convert_Beta_To_U(beta, cell);
            r.push_back(io::Format("(a,1x,i2,1x,6f12.5,a)", {label, sp, x, y, z, sof, u[0], u[1], " = "}));
            // The closing equals sign of the record before continues the atom onto this one. SHELX
            // wants U33, U23, U13, U12 here, while the tensor holds 12, 13, 23 after the diagonal,
            // hence the reversed indices.
            r.push_back(io::Format("(a,4f12.5)", {std::string(10, ' '), u[2], u[5], u[4], u[3]}));
        }
    }
    // HKLF ends the instructions a SHELX-type program reads: before the atoms it would hide them.
    r.emplace_back("HKLF 3");
    r.emplace_back("END  ");
    return r;
}

void Write_SHELX_Ins(Integer p)
{
    const std::vector<std::string> records = SHELX_Ins_Records(p);
    // The reason has already been reported when the records were built, so no file is written.
    if (records.empty()) return;
    Write_Option_File(Ins_Option, 0, 1, Ins_Unit, records);
}

}  // namespace bremtok::engine
