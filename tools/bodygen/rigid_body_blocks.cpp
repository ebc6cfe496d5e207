// The rigid-body blocks of the .tpcr file: fixed columns a user pastes into a control file.
#include "tools/bodygen/rigid_body_blocks.h"

#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"

namespace bremtok::bodygen {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;

struct Block_Kind {
    int code;
    std::string_view title;
    float p6;
    int kind;
    std::string_view header2;
};

constexpr std::string_view Header1 =
    "!Atom Typ       x        y        z         B      Occ       P6     THETA     PHI  Spc";
constexpr std::string_view Header2_Body =
    "!  r/xc/rho the/yc/phi phi/zc/z   X0       Y0       Z0      CHI    P16:SAT   DEG  KIND";
constexpr std::string_view Header2_Zmatrix =
    "!   dist   Bond-ang  Torsion-ang  X0       Y0       Z0      CHI    Connectiv DEG  KIND";

constexpr std::array<Block_Kind, 3> Blocks{{
    {Spherical_Kind, " => Spherical internal coordinates r,the,phi", 1.0f, 0, Header2_Body},
    {Cartesian_Kind, " => Cartesian internal coordinates xc,yc,zc", 1.0f, 1, Header2_Body},
    {Zmatrix_Kind, " => Z-matrix type: distance - bond angle - torsion angle", 4.0f, 3, Header2_Zmatrix},
}};

const mol::Molecule_Type& Of_Kind(const Converted_Molecules& w, int code)
{
    switch (code) {
    case Spherical_Kind: return w.Spherical_Molecule;
    case Cartesian_Kind: return w.Cartesian_Molecule;
    default: return w.Zmatrix_Molecule;
    }
}

// For each atom of m, its atom in f. The Z-matrix conversion may reorder the atoms by their
// bonds, so atoms are paired by label and symbol (each of f used once, in order where texts
// repeat), keeping an atom's own position on its line.
std::vector<std::size_t> Fractional_Atoms(const mol::Molecule_Type& m, const mol::Molecule_Type& f)
{
    const std::size_t n = static_cast<std::size_t>(m.N_Atoms);
    std::vector<std::size_t> at(n);
    std::vector<bool> used(n, false);
    for (std::size_t k = 0; k < n; ++k) {
        at[k] = k;
        for (std::size_t j = 0; j < n; ++j)
            if (!used[j] && f.Atom_Label[j] == m.Atom_Label[k] && f.Atom_Symbol[j] == m.Atom_Symbol[k]) {
                at[k] = j;
                break;
            }
        used[at[k]] = true;
    }
    return at;
}

// The label brk2k's rigid-body phase takes for the atom's role: a group starts at the label
// numbered 1 and holds the labels of the same letters numbered 2, 3 ..., and a label without a
// number is no group atom at all, so the kvf's own labels (S, O1, ...) would give a block it
// cannot read. Every atom is the first atom's chemical symbol with its place in the block (S1,
// S2, ...: its own symbol stays in the Typ column), the kvf's label following as a remark when
// it differs.
struct Block_Label {
    std::string label, remark;
};

Block_Label Label_Of(const mol::Molecule_Type& m, std::size_t k)
{
    std::string stem(m.Atom_Symbol[0].trimmed());
    if (stem.empty() || !std::isalpha(static_cast<unsigned char>(stem[0]))) stem = "X";
    // Four columns: a two-letter stem leaves room for 99 atoms.
    stem = stem.substr(0, m.N_Atoms > 99 ? 1 : 2);
    const std::string label = stem + std::to_string(k + 1);
    const std::string own(m.Atom_Label[k].trimmed());
    // Blank-padded: an A4 field right-justifies a shorter text.
    Block_Label l{text::Pad(label, 4), ""};
    if (own != label) l.remark = "  ! " + own;
    return l;
}

void Write_Block(const Block_Kind& b, const mol::Molecule_Type& m, const mol::Molecule_Type& f, int unit)
{
    io::Write_Record(unit, "");
    io::Write_Record(unit, b.title);
    io::Write_Record(unit, "");
    io::Write_Record(unit, Header1);
    io::Write_Record(unit, b.header2);

    const std::vector<std::size_t> at = Fractional_Atoms(m, f);
    const auto& x1 = f.Coords[at[0]];
    const auto& c1 = m.Coords[0];
    const Block_Label first = Label_Of(m, 0);
    io::Write_Formatted(unit, "(a4,1x,a4,2x,6f9.5,2f9.3,i3,a)",
                        {first.label, m.Atom_Symbol[0].str(), x1[0], x1[1], x1[2], f.Biso[at[0]], f.Occ[at[0]], b.p6,
                         m.Orient[1], m.Orient[0], 0, first.remark});
    io::Write_Formatted(unit, "(11x,8f9.2)", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    io::Write_Formatted(unit, "(2x,f9.5,2f9.3,3f9.5,2f9.3,2i6)",
                        {c1[0], c1[1], c1[2], m.Centre[0], m.Centre[1], m.Centre[2], m.Orient[2], 0.0f, 1, b.kind});
    io::Write_Formatted(unit, "(2x,7f9.2)", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});

    const bool zmatrix = b.code == Zmatrix_Kind;
    for (std::size_t k = 1; k < static_cast<std::size_t>(m.N_Atoms); ++k) {
        const auto& x = f.Coords[at[k]];
        const auto& c = m.Coords[k];
        const Block_Label l = Label_Of(m, k);
        if (zmatrix) {
            const auto& r = m.Connect[k];
            io::Write_Formatted(unit, "(a4,1x,a4,2x,5f9.5,8x,3i4,7x,i3,a)",
                                {l.label, m.Atom_Symbol[k].str(), x[0], x[1], x[2], m.Biso[k], m.Occ[k], r[0], r[1], r[2],
                                 0, l.remark});
        } else {
            io::Write_Formatted(unit, "(a4,1x,a4,2x,5f9.5,20x,a,i3,a)",
                                {l.label, m.Atom_Symbol[k].str(), x[0], x[1], x[2], m.Biso[k], m.Occ[k], " 0 0 0 ", 0,
                                 l.remark});
        }
        io::Write_Formatted(unit, "(11x,5f9.2)", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
        io::Write_Formatted(unit, "(2x,f9.5,2f9.3)", {c[0], c[1], c[2]});
        io::Write_Formatted(unit, "(2x,3f9.2)", {0.0f, 0.0f, 0.0f});
    }
}

}  // namespace

void Write_Rigid_Body_Blocks(const Converted_Molecules& work, const Failed_Kinds& failed, int unit)
{
    const mol::Molecule_Type& f = work.Fractional_Molecule;
    if (failed[Fractional_Kind] || f.N_Atoms < 1) return;
    for (const Block_Kind& b : Blocks) {
        const mol::Molecule_Type& m = Of_Kind(work, b.code);
        if (failed[static_cast<std::size_t>(b.code)] || m.N_Atoms != f.N_Atoms) continue;
        Write_Block(b, m, f, unit);
    }
}

}  // namespace bremtok::bodygen
