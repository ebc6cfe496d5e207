// Super-cell atoms of a phase: images and rotated U against cctbx's expand_to_p1 (general and
// special positions, fourfold axes), names and parents, and a super-cell that is the plain cell;
// the atoms of a block of cells from given cell atoms, as the generator makes them.
#include "pairdist/supercell_atoms.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "halvane/base/fixed_text.h"
#include "halvane/structure/structure_file_state.h"
#include "pairdist/kvf_reader.h"
#include "pairdist/pdf_job.h"

using namespace bremtok::pairdist;
namespace at = halvane::atoms;

namespace {

// Reads a kvf text into a fresh global job, which also generates the cell atoms. The next call
// replaces that job, so a test comparing two jobs has to copy what it needs from the first.
bool Read_Text(const std::string& name, const std::string& text)
{
    bremtok_test::Work_Dir dir("pairdist_supercell_" + name);
    bremtok_test::Write_File("job.kvf", text);
    bremtok_test::Console_Capture console;
    New_PDF_Job();
    bool ok = false;
    Read_PDF_Kvf("job", "KVF", ok);
    return ok;
}

struct Expansion_Case {
    std::string name, kvf;
    std::vector<std::array<double, 9>> images;  // x y z mod 1, U11 U22 U33 U12 U13 U23
};

// Empty fields between two separators are kept, but a separator at the very end adds no field:
// "a||b|" gives a, an empty string and b.
std::vector<std::string> Split(const std::string& s, char c)
{
    std::vector<std::string> out;
    std::string item;
    std::istringstream in(s);
    while (std::getline(in, item, c)) out.push_back(item);
    return out;
}

// Turns the fixture into cases line by line. A case line opens a case, and the ops and image lines
// after it add to the latest one, so they must never come before the first case line.
std::vector<Expansion_Case> Expansion_Cases()
{
    std::vector<Expansion_Case> cases;
    for (const std::string& line : bremtok_test::Fixture_Lines("p1_expansion.txt")) {
        if (line.rfind("case ", 0) == 0) {
            const auto f = Split(line.substr(5), '|');
            Expansion_Case c;
            c.name = std::string(halvane::text::Trimmed(halvane::text::Adjust_Left(f[0])));
            c.kvf = "Cell " + f[1] + "\n";
            c.kvf += "Atom A1 Fe " + f[3] + " 0.5 1.0\nU_IJ " + f[4] + "\n";
            cases.push_back(c);
        } else if (line.rfind("ops ", 0) == 0) {
            std::string symm;
            for (const std::string& op : Split(line.substr(4), ';'))
                symm += "SYMM " + std::string(halvane::text::Trimmed(halvane::text::Adjust_Left(op))) + "\n";
            // The operators go between the Cell line and the atom, so the text is cut at its first
            // newline and joined again around them.
            cases.back().kvf = cases.back().kvf.substr(0, cases.back().kvf.find('\n') + 1) + symm +
                               cases.back().kvf.substr(cases.back().kvf.find('\n') + 1);
        } else if (line.rfind("image ", 0) == 0) {
            std::istringstream in(line.substr(6));
            std::array<double, 9> v{};
            for (double& x : v) in >> x;
            cases.back().images.push_back(v);
        }
    }
    return cases;
}

// Reduces x to the range from -1e-6 to just below 1 - 1e-6. The small shift keeps a rounded zero
// such as -5e-7 near 0 instead of sending it to 0.9999995.
double Mod1(double x) { return x - std::floor(x + 1e-6); }

TEST(SupercellAtoms, ImagesAndRotatedTensorsMatchCctbxExpansion)
{
    const auto cases = bremtok_test::Expect_Cases(Expansion_Cases(), 7, "p1_expansion.txt");
    for (const Expansion_Case& c : cases) {
        SCOPED_TRACE(c.name + "\n" + c.kvf);
        ASSERT_TRUE(Read_Text(c.name, c.kvf)) << halvane::structure_files::Structure_File_Message.trimmed();
        const at::Atom_List_Type& atoms = Job().Cell_Atoms[0];
        ASSERT_EQ(static_cast<std::size_t>(atoms.Num_Atoms), c.images.size());
        // Each expected image can be claimed once. Together with the equal counts this makes the
        // match one to one, in whatever order the two programs list the images.
        std::vector<bool> used(c.images.size(), false);
        for (int i = 0; i < atoms.Num_Atoms; ++i) {
            const at::Atom_Type& a = atoms.Atoms[static_cast<std::size_t>(i)];
            bool found = false;
            for (std::size_t k = 0; k < c.images.size() && !found; ++k) {
                const auto& e = c.images[k];
                bool same = !used[k];
                for (int d = 0; d < 3 && same; ++d) {
                    const double diff = Mod1(a.X[static_cast<std::size_t>(d)]) - e[static_cast<std::size_t>(d)];
                    // Taking off the nearest integer makes the comparison periodic: 0.99999
                    // against 0 differs by 0.99999, which becomes -0.00001 and passes.
                    same = std::fabs(diff - std::round(diff)) < 2e-5;
                }
                if (!same) continue;
                used[k] = found = true;
                // The tensor is compared after the position has matched, so a right set of U
                // values attached to the wrong image fails.
                for (int u = 0; u < 6; ++u)
                    EXPECT_NEAR(a.U[static_cast<std::size_t>(u)], e[static_cast<std::size_t>(3 + u)], 2e-6)
                        << a.Label.trimmed() << " U" << u;
            }
            EXPECT_TRUE(found) << a.Label.trimmed();
            EXPECT_FLOAT_EQ(a.Occ, 1.0f);  // every copy of the first atom is a full atom
            EXPECT_EQ(a.Mult, 1);
            EXPECT_EQ(Parent_Atom(a), 1);
        }
        // The first image is the atom itself, made by the identity.
        EXPECT_EQ(Job().Supercell_Op[0][0], 1);
        // The name is the atom's label, a three-digit image number and two digits for the cell
        // index along each axis.
        EXPECT_EQ(atoms.Atoms[0].Label.trimmed(), "A1_001_000000");
    }
}

// A1 is in a general position with 8 images; O1 lies on a twofold axis with 2. The last number of
// an atom line is the occupancy scaled by site multiplicity, so 0.125 for O1 means 0.125 * 8 / 2 =
// 0.5 of a full site.
const std::string Pmmm_General = "Cell 3.1 4.2 5.3 90 90 90\nSpgr P m m m\nAtom A1 Fe 0.123 0.234 0.345 0.5 1.0\n"
                                 "U_IJ 0.01 0.02 0.03 0.001 0.002 0.003\nAtom O1 O 0.5 0.5 0.1 0.7 0.125\n";

TEST(SupercellAtoms, CopiesOverTheCellsOfTheSupercell)
{
    ASSERT_TRUE(Read_Text("plain", Pmmm_General));
    // These are copies, because reading the doubled job below replaces the global one they come
    // from.
    const at::Atom_List_Type plain = Job().Cell_Atoms[0];
    const halvane::cells::Cell_Type plain_cell = Job().Supercells[0];
    const float plain_rho = Job().Phases[0].Number_Density;
    const std::string plain_formula(Job().Phases[0].Formula.trimmed());
    ASSERT_EQ(plain.Num_Atoms, 8 + 2);
    EXPECT_EQ(Atoms_Per_Cell(1), 10);

    ASSERT_TRUE(Read_Text("doubled", "SUPCEL 2 2 2 N\n" + Pmmm_General));
    const at::Atom_List_Type& big = Job().Cell_Atoms[0];
    ASSERT_EQ(big.Num_Atoms, 80);
    EXPECT_EQ(Atoms_Per_Cell(1), 10);
    // The densities and the formula are those of the plain cell.
    EXPECT_FLOAT_EQ(Job().Phases[0].Number_Density, plain_rho);
    EXPECT_EQ(Job().Phases[0].Formula.trimmed(), plain_formula);
    EXPECT_FLOAT_EQ(Job().Cells[0].Volume, plain_cell.Volume);
    // Cells keeps the plain cell while Supercells holds the enlarged one, eight times its volume
    // for 2 x 2 x 2.
    EXPECT_NEAR(Job().Supercells[0].Volume, 8 * plain_cell.Volume, 1e-3);
    // Copy (i, j, l) of each image lies at the plain image plus that lattice translation, in angstrom.
    const auto& sup = Job().Supercells[0];
    for (int n = 0; n < big.Num_Atoms; ++n) {
        const at::Atom_Type& a = big.Atoms[static_cast<std::size_t>(n)];
        // The atoms of one cell stay together and the last axis runs fastest. Atom 57 is atom 7 of
        // cell 5, which is i = 1, j = 0, l = 1.
        const int cell = n / 10, e = n % 10;
        const int i = cell / 4, j = (cell / 2) % 2, l = cell % 2;
        const at::Atom_Type& p = plain.Atoms[static_cast<std::size_t>(e)];
        const std::string suffix = "_0" + std::to_string(i) + "0" + std::to_string(j) + "0" + std::to_string(l);
        // The last seven characters of a name are the underscore and the six cell digits, which
        // are exchanged here for those of the copy.
        EXPECT_EQ(a.Label.trimmed(), std::string(p.Label.trimmed()).substr(0, p.Label.len_trim() - 7) + suffix);
        const float shifted[3] = {p.X[0] + static_cast<float>(i), p.X[1] + static_cast<float>(j), p.X[2] + static_cast<float>(l)};
        for (int r = 0; r < 3; ++r) {
            // Fractions refer to different cells in the two jobs, 0.1 in the plain cell being 0.05
            // in the doubled one, so both are turned into angstrom before they are compared.
            double big_cart = 0, plain_cart = 0;
            for (int c = 0; c < 3; ++c) {
                big_cart += sup.Cr_Orth_cel[r][c] * a.X[c];
                plain_cart += plain_cell.Cr_Orth_cel[r][c] * shifted[c];
            }
            EXPECT_NEAR(big_cart, plain_cart, 2e-5);
        }
        EXPECT_EQ(a.U, p.U);
        EXPECT_EQ(Parent_Atom(a), Parent_Atom(p));
        // The operator list has an entry per copy, not per image, so it repeats with each cell in
        // step with the atoms.
        EXPECT_EQ(Job().Supercell_Op[0][static_cast<std::size_t>(n)], Job().Supercell_Op[0][static_cast<std::size_t>(e)]);
    }
}

TEST(SupercellAtoms, ParentsAndLabelsOfLongAndShortNames)
{
    // The file reader keeps short labels; longer ones come from other readers.
    ASSERT_TRUE(Read_Text("labels", Pmmm_General + "Atom Ab Fe 0 0 0 0.5 0.125\n"));
    PDF_Job& job = Job();
    // The labels are changed after the reading, and the generator is then called directly to
    // rebuild the names from them.
    job.Asym_Atoms[0].Atoms[1].Label = "Oxygen1234";
    job.Asym_Atoms[0].Atoms[2].Label = "Abcdefgh";
    ASSERT_TRUE(Generate_Supercell_Atoms(1, job.Asym_Atoms[0], job.Space_Groups[0], job.Phases[0], job.Cell_Atoms[0]));
    const at::Atom_List_Type& c = job.Cell_Atoms[0];
    ASSERT_EQ(c.Num_Atoms, 8 + 2 + 1);
    // Three atoms give 3 * 4 / 2 = 6 unordered kinds of pairs, those of an atom with its own kind
    // included.
    EXPECT_EQ(job.Phases[0].Num_Pair_Kinds, 6);
    // A label of more than 8 characters loses its image number in the name, never its parent.
    for (int n = 8; n < 10; ++n) {
        EXPECT_EQ(Parent_Atom(c.Atoms[static_cast<std::size_t>(n)]), 2);
        // With its image number this name would need 10 + 4 + 7 = 21 characters, so just the cell
        // suffix follows the label.
        EXPECT_EQ(c.Atoms[static_cast<std::size_t>(n)].Label.trimmed().substr(0, 12), "Oxygen1234_0");
    }
    EXPECT_FLOAT_EQ(c.Atoms[8].Occ, 0.5f);  // half of its site
    // Eight characters: label, image and cells in 19 characters, the parent from the suffix too.
    const at::Atom_Type& last = c.Atoms[10];
    EXPECT_EQ(last.Label.trimmed(), "Abcdefgh_001_000000");
    EXPECT_EQ(last.Label.trimmed().substr(0, last.Label.len_trim() - 11), "Abcdefgh");
    EXPECT_EQ(Parent_Atom(last), 3);
    EXPECT_FLOAT_EQ(last.Occ, 1.0f);
}

TEST(SupercellAtoms, RegeneratingOnePhaseLeavesTheOtherAndRepeatsItself)
{
    ASSERT_TRUE(Read_Text("two_phases", "PHASE_1 1\n" + Pmmm_General +
                                            "PHASE_2 1\nCell 4 4 4 90 90 90\nSpgr P 4/m m m\nAtom B1 Fe 0.1 0.2 0.3 0.5 1\n"));
    PDF_Job& job = Job();
    // The operators of phase 1 and the atoms of phase 2 are copied before the second generation,
    // which writes into the same job.
    const std::vector<std::int32_t> first = job.Supercell_Op[0];
    const at::Atom_List_Type second = job.Cell_Atoms[1];
    ASSERT_EQ(second.Num_Atoms, 16);
    // The output list is the one already filled by the reading. The count of 16 afterwards shows
    // that it is replaced, not added to.
    ASSERT_TRUE(Generate_Supercell_Atoms(2, job.Asym_Atoms[1], job.Space_Groups[1], job.Phases[1], job.Cell_Atoms[1]));
    EXPECT_EQ(job.Supercell_Op[0], first);
    ASSERT_EQ(job.Cell_Atoms[1].Num_Atoms, second.Num_Atoms);
    for (int n = 0; n < second.Num_Atoms; ++n)
        EXPECT_EQ(job.Cell_Atoms[1].Atoms[static_cast<std::size_t>(n)], second.Atoms[static_cast<std::size_t>(n)]);
    // Every operator number names an operator of the group, the identity first.
    for (const std::int32_t op : job.Supercell_Op[1]) EXPECT_TRUE(op >= 1 && op <= 16);
}

// The given cell atoms of Make_Cell_Block_Atoms, one array per field.
struct Cell_Arrays {
    // Entry n of each array belongs to the same cell atom, so atoms must go in through Add, which
    // extends all of them together.
    std::vector<std::string> labels, chem, sfac, kinds;
    std::vector<float> occ, biso;
    std::vector<halvane::math3d::Vec3_SP> x;
    std::vector<at::Tensor6_SP> u;
    std::vector<std::int32_t> codes;
    // The label comes in separately so that a test can pass it without the cell suffix; the code
    // is the operator number that ends up in Supercell_Op for each copy.
    void Add(const at::Atom_Type& a, std::string_view label, std::int32_t code)
    {
        labels.emplace_back(label);
        chem.push_back(a.Chem_Symbol.str());
        sfac.push_back(a.Sfac_Symbol.str());
        kinds.push_back(a.Thermal_Kind.str());
        occ.push_back(a.Occ);
        biso.push_back(a.Biso);
        x.push_back(a.X);
        u.push_back(a.U);
        codes.push_back(code);
    }
    // A negative n stands for all the atoms added. Other values go through unchanged, which lets a
    // test ask for more atoms than the arrays hold.
    bool Make(int phase_number, const PDF_Phase& phase, at::Atom_List_Type& out, int n = -1) const
    {
        return Make_Cell_Block_Atoms(phase_number, labels, chem, sfac, kinds, occ, x, biso, u, codes,
                                     n < 0 ? static_cast<int>(labels.size()) : n, phase, out);
    }
};

TEST(CellBlockAtoms, EqualTheGeneratorsCopiesOfTheSameCellAtoms)
{
    // The images of one cell, named without their cell suffix, and their operators.
    ASSERT_TRUE(Read_Text("block_plain", Pmmm_General));
    Cell_Arrays cell;
    for (int n = 0; n < Job().Cell_Atoms[0].Num_Atoms; ++n) {
        const at::Atom_Type& a = Job().Cell_Atoms[0].Atoms[static_cast<std::size_t>(n)];
        // A1_001_000000 is passed on as A1_001, since the block maker appends the cell digits
        // itself.
        cell.Add(a, a.Label.trimmed().substr(0, a.Label.len_trim() - 7), Job().Supercell_Op[0][static_cast<std::size_t>(n)]);
    }
    ASSERT_TRUE(Read_Text("block_big", "SUPCEL 2 3 2 N\n" + Pmmm_General));
    PDF_Job& job = Job();
    const at::Atom_List_Type generated = job.Cell_Atoms[0];
    const std::vector<std::int32_t> ops = job.Supercell_Op[0];
    // Three junk entries replace the generator's column, so the later equality shows that the
    // block maker writes all 120 values and sets the length too.
    job.Supercell_Op[0].assign(3, -5);
    at::Atom_List_Type block;
    ASSERT_TRUE(cell.Make(1, job.Phases[0], block));
    ASSERT_EQ(block.Num_Atoms, generated.Num_Atoms);
    ASSERT_EQ(block.Num_Atoms, 120);
    EXPECT_EQ(job.Supercell_Op[0], ops);
    // The fields are compared without a tolerance: the block has to repeat the generator's numbers
    // exactly, in the same order of 2 * 3 * 2 cells with 10 atoms each.
    for (int n = 0; n < block.Num_Atoms; ++n) {
        const at::Atom_Type& b = block.Atoms[static_cast<std::size_t>(n)];
        const at::Atom_Type& g = generated.Atoms[static_cast<std::size_t>(n)];
        SCOPED_TRACE(g.Label.str());
        EXPECT_EQ(b.Label, g.Label);
        EXPECT_EQ(b.X, g.X);
        EXPECT_EQ(b.U, g.U);
        EXPECT_EQ(b.Occ, g.Occ);
        EXPECT_EQ(b.Biso, g.Biso);
        EXPECT_EQ(b.Chem_Symbol, g.Chem_Symbol);
        EXPECT_EQ(b.Sfac_Symbol, g.Sfac_Symbol);
        EXPECT_EQ(b.Thermal_Kind, g.Thermal_Kind);
        EXPECT_EQ(b.Mult, 1);
        // The fields the caller does not give stay as the allocation makes them.
        EXPECT_EQ(b.Ind[0], 0);
        EXPECT_EQ(b.U_Kind, at::Atom_Type{}.U_Kind);
    }
}

TEST(CellBlockAtoms, BlockOfOneAtomAndTheOtherPhasesColumns)
{
    ASSERT_TRUE(Read_Text("block_two", "PHASE_1 1\n" + Pmmm_General +
                                           "PHASE_2 1\nCell 4 4 4 90 90 90\nSpgr P 4/m m m\nAtom B1 Fe 0.1 0.2 0.3 0.5 1\n"));
    PDF_Job& job = Job();
    const std::vector<std::int32_t> first = job.Supercell_Op[0];
    at::Atom_Type si;
    si.Chem_Symbol = "Si";
    si.Sfac_Symbol = "SI";
    si.Thermal_Kind = "aniso";
    si.Occ = 0.75f;
    si.Biso = 0.4f;
    si.X = {0.5f, 0.2f, 0.3f};
    si.U = {0.01f, 0.02f, 0.03f, 0.001f, 0.002f, 0.003f};
    Cell_Arrays cell;
    // The trailing blanks of the label must be dropped before the suffix is added, giving
    // Si1_000000.
    cell.Add(si, "Si1  ", 7);
    PDF_Phase phase;
    at::Atom_List_Type out;

    ASSERT_TRUE(cell.Make(2, phase, out));
    ASSERT_EQ(out.Num_Atoms, 1);
    EXPECT_EQ(out.Atoms[0].Label.trimmed(), "Si1_000000");
    EXPECT_EQ(out.Atoms[0].X, si.X);

    // With two cells along x the fraction 0.5 becomes (0.5 + 0) / 2 = 0.25 and (0.5 + 1) / 2 =
    // 0.75, while y and z are divided by 1 and stay as they are.
    phase.Supercell = {2, 1, 1};
    ASSERT_TRUE(cell.Make(2, phase, out));
    ASSERT_EQ(out.Num_Atoms, 2);
    EXPECT_EQ(out.Atoms[0].Label.trimmed(), "Si1_000000");
    EXPECT_EQ(out.Atoms[1].Label.trimmed(), "Si1_010000");
    EXPECT_FLOAT_EQ(out.Atoms[0].X[0], 0.25f);
    EXPECT_FLOAT_EQ(out.Atoms[1].X[0], 0.75f);
    for (const at::Atom_Type& a : out.Atoms) {
        EXPECT_FLOAT_EQ(a.X[1], 0.2f);
        EXPECT_EQ(a.Chem_Symbol, "Si");
        EXPECT_EQ(a.Sfac_Symbol, "SI");
        EXPECT_EQ(a.Thermal_Kind, "aniso");
        EXPECT_EQ(a.Occ, 0.75f);
        EXPECT_EQ(a.Biso, 0.4f);
        EXPECT_EQ(a.U, si.U);
        EXPECT_EQ(a.Mult, 1);
    }
    // The given code is repeated for both copies in the column of phase 2, and the column of phase
    // 1 is left alone.
    EXPECT_EQ(job.Supercell_Op[1], (std::vector<std::int32_t>{7, 7}));
    EXPECT_EQ(job.Supercell_Op[0], first);

    // A column for a phase beyond those the job holds; the others stay.
    const std::vector<std::int32_t> second = job.Supercell_Op[1];
    // The job has two phases, so writing the column of phase 5 has to lengthen the list of columns
    // to five first.
    ASSERT_TRUE(cell.Make(5, phase, out));
    ASSERT_EQ(job.Supercell_Op.size(), 5u);
    EXPECT_EQ(job.Supercell_Op[4], (std::vector<std::int32_t>{7, 7}));
    EXPECT_EQ(job.Supercell_Op[0], first);
    EXPECT_EQ(job.Supercell_Op[1], second);
}

TEST(CellBlockAtoms, RefusalsSayWhy)
{
    ASSERT_TRUE(Read_Text("block_refused", Pmmm_General));
    at::Atom_Type a;
    a.X = {0.1f, 0.2f, 0.3f};
    Cell_Arrays cell;
    // Thirteen characters are the longest label that fits, as the seven of the cell suffix bring
    // it to 20.
    cell.Add(a, "Abcdefghijklm", 1);
    struct Case {
        std::string label;
        std::array<std::int32_t, 3> block;
        int phase_number;
        int n;
        std::string message;
    };
    const Case cases[] = {
        {"Abcdefghijklm", {1, 100, 1}, 1, 1, ""},
        {"Abcdefghijklmn", {1, 1, 1}, 1, 1,
         " => The label Abcdefghijklmn is longer than 13 characters: the cell indices do not fit after it"},
        {"Si1", {1, 1, 101}, 1, 1,
         " => A block of more than 100 cells along an axis has cell indices above 99, which the labels cannot hold"},
        {"Si1", {0, 1, 1}, 1, 1, " => The super-cell multipliers must be positive"},
        {"Si1", {1, 1, 1}, 0, 1, " => There is no phase 0 for the cell-block atoms"},
        {"Si1", {1, 1, 1}, 1, 2, " => Fewer cell atoms are given than the 2 asked for"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label + " " + std::to_string(c.block[2]));
        // One atom is reused for all the cases, with its label replaced each time; the case asking
        // for 2 atoms therefore exceeds what is given.
        cell.labels[0] = c.label;
        PDF_Phase phase;
        phase.Supercell = c.block;
        at::Atom_List_Type out;
        // A count left over from earlier use is put in, so that a refusal has to reset it to 0.
        out.Num_Atoms = 3;
        // The message is global, so one left by the case before could otherwise pass for the
        // expected one.
        halvane::structure_files::Clear_Structure_File_Error();
        // Copied anew for each case: the first case succeeds and leaves a column of 100 entries,
        // which the refusals after it must not change.
        const std::vector<std::int32_t> ops = Job().Supercell_Op[0];
        const bool ok = cell.Make(c.phase_number, phase, out, c.n);
        // An empty message marks the case that has to succeed.
        EXPECT_EQ(ok, c.message.empty());
        if (ok) {
            // 99 is the last index that fits: Abcdefghijklm_009900 holds 20 characters.
            ASSERT_EQ(out.Num_Atoms, 100);
            EXPECT_EQ(out.Atoms[99].Label.str(), "Abcdefghijklm_009900");
            continue;
        }
        EXPECT_EQ(halvane::structure_files::Structure_File_Message.trimmed(), c.message);
        EXPECT_EQ(out.Num_Atoms, 0);
        EXPECT_TRUE(out.Atoms.empty());
        EXPECT_EQ(Job().Supercell_Op[0], ops);
    }
}

}  // namespace
