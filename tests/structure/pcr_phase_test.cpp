// The structure of one phase of a refinement control file, read from its markers.
#include "halvane/structure/pcr_phase.h"

#include <gtest/gtest.h>

#include <fstream>

#include "halvane/structure/file_lines.h"
#include "structure/structure_lines.h"

using namespace halvane;
using namespace halvane::structure_files;
using bremtok_test::Count;

namespace {

struct Structure {
    cells::Cell_Type cell;
    symmetry::Space_Group_Type spg;
    atoms::Atom_List_Type atoms;
};

// Runs the reader on lines held in memory. A refused read is not reported here: the caller looks
// at the global Structure_File_Error and Structure_File_Message before the next read replaces
// them.
Structure Read(const std::vector<std::string>& lines, std::optional<int> phase = std::nullopt)
{
    Structure s;
    Get_Pcr_Phase_Structure(lines, Count(lines), s.cell, s.spg, s.atoms, std::nullopt, phase);
    return s;
}

std::vector<std::string> Example(const std::string& name)
{
    File_Lines_Type f;
    File_To_Line_List(std::string(BREMTOK_EXAMPLES) + "/" + name, f);
    // ASSERT_FALSE returns from the enclosing function with no value, which a function returning a
    // vector cannot do, so a failed load is recorded with EXPECT and the lines are handed back all
    // the same.
    EXPECT_FALSE(Structure_File_Error) << name;
    return f.Lines;
}

// The lines of one phase block: name line, atom count, symbol, atoms (each with its code
// line) and the cell with its header.
std::vector<std::string> Phase(const std::string& name, const std::string& n_atoms, const std::string& symbol,
                               const std::vector<std::string>& atoms, const std::string& cell)
{
    // The tests rely on these positions: ten lines come before the atoms, with the name at index
    // 3, the atom count at index 6 and the symbol at index 8. A line added here moves the later
    // line numbers in the expected messages.
    std::vector<std::string> out = {"!-------------------------------------------------------------------------------",
                                    "!  Data for PHASE number:   1  ==> Current R_Bragg for Pattern#  1:     0.00",
                                    "!-------------------------------------------------------------------------------",
                                    name,
                                    "!",
                                    "!Nat Dis Ang Pr1 Pr2 Pr3 Jbt Irf Isy Str Furth       ATZ    Nvk Npr More",
                                    n_atoms,
                                    "!",
                                    symbol,
                                    "!Atom   Typ       X        Y        Z     Biso       Occ     In Fin N_t Spc /Codes"};
    out.insert(out.end(), atoms.begin(), atoms.end());
    // Three lines close the block, the cell being the second, so a block has 13 lines plus those
    // in atoms. Dropping the last three removes the cell together with its header.
    out.insert(out.end(), {"!     a          b         c        alpha      beta       gamma      #Cell Info", cell,
                           "   0.00000   0.00000   0.00000    0.00000    0.00000    0.00000"});
    return out;
}

// Makes the three lines ahead of the first phase. n_phases goes under Nph and need not match the
// blocks that follow, which is how the tests declare too many phases or a missing one.
std::vector<std::string> Job(int n_phases)
{
    return {"Title of the job", "!Job Npr Nph Nba Nex Nsc Nor Dum Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut",
            "   0   7   " + std::to_string(n_phases) + "   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0"};
}

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const std::string Code_Line = "                 0.00     0.00     0.00     0.00     0.00";

}  // namespace

TEST(PcrPhase, SinglePatternExample)
{
    const auto lines = Example("nacl/nacl.pcr");
    const Structure s = Read(lines);
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    EXPECT_FLOAT_EQ(s.cell.Cell_Lengths[0], 5.638f);
    EXPECT_EQ(s.spg.Spg_Number, 225);
    ASSERT_EQ(s.atoms.Num_Atoms, 2);
    const auto& na = s.atoms.Atoms[0];
    EXPECT_EQ(na.Label.trimmed(), "Na");
    EXPECT_EQ(na.Chem_Symbol.trimmed(), "Na");
    EXPECT_EQ(na.Mult, 4);
    // Occ keeps the number of the file, which at full occupancy is the site multiplicity over the
    // group order: 4 / 192 = 0.02083 in F m -3 m.
    EXPECT_FLOAT_EQ(na.Occ, 0.02083f);
    EXPECT_FLOAT_EQ(na.Biso, 1.2f);
    EXPECT_EQ(na.Thermal_Kind.str(), "isotr");
    EXPECT_EQ(na.U_Kind.str(), "beta");
    EXPECT_EQ(s.atoms.Atoms[1].Chem_Symbol.trimmed(), "Cl");
    EXPECT_FLOAT_EQ(s.atoms.Atoms[1].X[2], 0.5f);
}

TEST(PcrPhase, MultiPatternExample)
{
    const Structure s = Read(Example("pbso4/pbso4_xn.pcr"));
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    EXPECT_FLOAT_EQ(s.cell.Cell_Lengths[1], 5.3995f);
    EXPECT_EQ(s.spg.Spg_Number, 62);
    ASSERT_EQ(s.atoms.Num_Atoms, 5);
    // Group 62 has 8 operators: a general position has multiplicity 8, an atom on a mirror plane
    // or an inversion centre 4. The last atom is the general one, hence its Occ of 8 / 8 = 1.
    const int mult[] = {4, 4, 4, 4, 8};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(s.atoms.Atoms[k].Mult, mult[k]);
    EXPECT_EQ(s.atoms.Atoms[4].Label.trimmed(), "O3");
    EXPECT_FLOAT_EQ(s.atoms.Atoms[4].Occ, 1.0f);
}

TEST(PcrPhase, TwoPhasesAnisotropicAtomsAndLayoutDetails)
{
    // F d -3 m without a suffix is read about the inversion centre, where 1/8,1/8,1/8 is the
    // 8-fold site expected below; about the other origin the same coordinates would be 16-fold.
    const auto phase1 = Phase("Silicon", "   1   0   0", "F d -3 m                 <--Space group symbol",
                              {"Si     SI     0.12500  0.12500  0.12500  0.50000  0.04167   0   0   0    0", Code_Line},
                              "   5.430900   5.430900   5.430900  90.000000  90.000000  90.000000  # box 0 1 0 1 0 1");
    // The 2 under N_t marks Ti as anisotropic and makes the reader take a line of six betas after
    // its code line. O has 0 there and goes without one.
    auto phase2 = Phase("Rutile", "   2   0   0", "P 42/m n m               <--Space group symbol",
                        {"Ti     TI+4   0.00000  0.00000  0.00000  0.40000  0.12500   0   0   2    0", Code_Line,
                         "  0.00100  0.00100  0.00200  0.00010  0.00000  0.00000", Code_Line,
                         "! a comment between an atom line and its code line",
                         "O      O-2    0.30500  0.30500  0.00000  0.60000  0.25000   0   0   0    0", "! another",
                         Code_Line},
                        "   4.593000   4.593000   2.959000  90.000000  90.000000  90.000000");
    phase2[3] = "";  // a blank line right after "Data for PHASE" is the phase's first line
    const auto lines = Join({Job(2), phase1, phase2});

    Structure s = Read(lines, 1);
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    EXPECT_FLOAT_EQ(s.cell.Cell_Lengths[0], 5.4309f);
    EXPECT_EQ(s.spg.Spg_Number, 227);
    ASSERT_EQ(s.atoms.Num_Atoms, 1);
    EXPECT_EQ(s.atoms.Atoms[0].Mult, 8);

    s = Read(lines, 2);
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    EXPECT_FLOAT_EQ(s.cell.Cell_Lengths[2], 2.959f);
    EXPECT_EQ(s.spg.Spg_Number, 136);
    ASSERT_EQ(s.atoms.Num_Atoms, 2);
    const auto& ti = s.atoms.Atoms[0];
    EXPECT_EQ(ti.Chem_Symbol.trimmed(), "Ti");
    EXPECT_EQ(ti.Thermal_Kind.str(), "aniso");
    EXPECT_FLOAT_EQ(ti.U[2], 0.002f);
    EXPECT_FLOAT_EQ(ti.U[3], 0.0001f);
    const auto& o = s.atoms.Atoms[1];
    EXPECT_EQ(o.Label.trimmed(), "O");
    EXPECT_EQ(o.Chem_Symbol.trimmed(), "O");
    EXPECT_EQ(o.Mult, 4);
    EXPECT_FLOAT_EQ(o.Biso, 0.6f);
    // Three declared, two written: refused, where the third kept the values of a new atom at the
    // origin; so is an atom line that does not read, naming the line, the item and the word,
    // and betas that do not.
    auto three = lines;
    for (auto& l : three)
        if (l == "   2   0   0") l = "   3   0   0";
    Read(three, 2);
    EXPECT_EQ(Structure_File_Message.trimmed(),
              " => Line 25 of the PCR file gives 3 atoms to the phase: 2 atom lines read as such (the file ends at its line 39)");
    auto nan = lines;
    for (auto& l : nan)
        if (l.starts_with("O      O-2")) l = "O      O-2    0.30500  NaN  0.00000  0.60000  0.25000   0   0   0    0";
    Read(nan, 2);
    EXPECT_EQ(Structure_File_Message.trimmed(), " => The PCR file, line 34, item 4 (Y): \"NaN\" is not a finite number");
    auto huge = lines;
    for (auto& l : huge)
        if (l.starts_with("O      O-2")) l = "O      O-2    0.30500  1e308  0.00000  0.60000  0.25000   0   0   0    0";
    Read(huge, 2);
    EXPECT_TRUE(huge[33].starts_with("O      O-2")) << huge[33];
    EXPECT_EQ(Structure_File_Message.trimmed(), " => The PCR file, line 34, item 4 (Y): \"1e308\" is past the range of a real");
    // An atom line with a value left out: the others are not moved up.
    auto short_line = lines;
    // Dropping Y leaves ten items where eleven are needed, so the refusal falls on item 11; moved
    // up, 0.00000 would have been taken for Y and 0.60000 for Z.
    for (auto& l : short_line)
        if (l.starts_with("O      O-2")) l = "O      O-2    0.30500  0.00000  0.60000  0.25000   0   0   0    0";
    Read(short_line, 2);
    EXPECT_EQ(Structure_File_Message.trimmed(),
              " => The PCR file, line 34: \"O      O-2    0.30500  0.00000  0.60000  0.25000   0   0   0    0\" ends before item 11 (Spc)");
    auto betas = lines;
    for (auto& l : betas)
        if (l.starts_with("  0.00100  0.00100")) l = "  0.00100  0.00100  NaN";
    Read(betas, 2);
    EXPECT_EQ(Structure_File_Message.trimmed(),
              " => The six betas of atom Ti, in the PCR file, line 31, item 3 (beta33): \"NaN\" is not a finite number");

    Read(lines, 3);
    EXPECT_EQ(Structure_File_Message.trimmed(),  " => Phase number not in this PCR file");
}

TEST(PcrPhase, Failures)
{
    const auto ok_phase = Phase("A", "   1", "P 1                 <--Space group symbol",
                                {"C  C  0.1 0.2 0.3 0.5 1.0 0 0 0 0", Code_Line}, "   5 6 7 90 90 90");
    const struct {
        std::vector<std::string> lines;
        const char* message;
    } cases[] = {
        {{"Title", "! comment only"}, " No Phase information was found in this PCR file. Please, check it! (the file ends at its line 2)"},
        {Join({Job(21), ok_phase}), " => Too many phases in this PCR file (more than 20)"},
        {Join({Job(2), ok_phase}), " Locating Phases failed in this PCR. Please, check it! (the file ends at its line 18)"},
        {Join({Job(1), Phase("A", "   1", "P 1      <--Space group symbol", {}, "   5 6 7 90 90")}),
         " => Problems reading Cell Parameters on PCR file, line 15: \"5 6 7 90 90\" ends before item 6 (gamma)"},
        {Join({Job(1), Phase("A", "   1", "         <--Space group symbol", {}, "   5 6 7 90 90 90")}),
         " => Problems reading Space group on PCR file (the file ends at its line 16)"},
    };
    // The 21 phases are refused although just one block follows. In the last two cases the short
    // cell or the empty symbol is what gets reported, although one atom is declared and none is
    // written.
    for (const auto& c : cases) {
        Read(c.lines);
        EXPECT_TRUE(Structure_File_Error) << c.message;
        EXPECT_EQ(Structure_File_Message.trimmed(), c.message);
    }
    // No call clears the error between the refused cases and this one, so a good read must reset
    // the flag by itself.
    const Structure s = Read(Join({Job(1), ok_phase}));
    EXPECT_FALSE(Structure_File_Error);
    EXPECT_EQ(s.atoms.Num_Atoms, 1);
    // A phase without its cell, or without its atom lines, is refused saying where the file ends
    // (a file cut there), and a byte of no text before anything is taken.
    std::vector<std::string> no_cell = Join({Job(1), ok_phase});
    no_cell.resize(no_cell.size() - 3);
    Read(no_cell);
    EXPECT_EQ(Structure_File_Message.trimmed(), " => The phase of the PCR file has no cell line (a, b, c, alpha, beta and gamma "
                                                "after their comment) (the file ends at its line 15)");
    std::vector<std::string> binary = Join({Job(1), ok_phase});
    binary[4] += std::string(1, '\0');
    Read(binary);
    EXPECT_EQ(Structure_File_Message.trimmed(), " => The PCR file, line 5 holds a byte of no text: it is not a text file");
}
