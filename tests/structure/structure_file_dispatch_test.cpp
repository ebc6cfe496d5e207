// The structure-file dispatcher: modes, lines held by the caller, molecular crystals.
#include "halvane/structure/structure_file_dispatch.h"

#include <gtest/gtest.h>

#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "halvane/structure/kvf_molecules.h"

using namespace halvane;
using namespace halvane::structure_files;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

namespace {

// The three texts have different cell edges, 5 here, 6 in the CIF and 7 in the SHX, so the edge
// read back tells which reader ran.
const std::string Kvf = "TITLE kvf\nCELL 5 5 5 90 90 90\nSPGR P -1\nATOM A1 C 0.1 0.2 0.3\n";
const std::string Cif =
    "data_x\n_cell_length_a 6\n_cell_length_b 6\n_cell_length_c 6\n_symmetry_space_group_name_H-M 'P 1'\nloop_\n_atom_site_label\n_atom_site_fract_x\n"
    "_atom_site_fract_y\n_atom_site_fract_z\nB1 0.1 0.2 0.3\nB2 0 0 0\n";
const std::string Shx = "TITL shx\nCELL 0.7 7 7 7 90 90 90\nLATT -1\nSFAC C\nFVAR 1\nC1 1 0.1 0.2 0.3 11 0.02\n";

struct Structure {
    cells::Cell_Type cell;
    symmetry::Space_Group_Type spg;
    atoms::Atom_List_Type atoms;
};

// Returns a fresh Structure on each call and leaves success to the global error pair, which the
// caller must check. Note the order: job and lines are passed on to the dispatcher the other way
// round than they are taken here.
Structure Read(const std::string& file, std::optional<std::string_view> mode, File_Lines_Type* lines = nullptr,
               Job_Info_Type* job = nullptr)
{
    Structure s;
    Read_Structure_File(file, s.cell, s.spg, s.atoms, mode, std::nullopt, job, lines);
    return s;
}

}  // namespace

TEST(StructureFileDispatch, ModesChooseTheReader)
{
    Work_Dir dir("structure_dispatch_modes");
    Write_File("s.kvf", Kvf);
    Write_File("s.cif", Cif);
    Write_File("s.res", Shx);
    Write_File("s.pcr", bremtok_test::Read_File(std::string(BREMTOK_EXAMPLES) + "/nacl/nacl.pcr"));
    // The first three letters of the mode decide, in either case: "pcr-file" picks the PCR reader.
    // An unknown word, blanks, no mode, or the too short "ci" all fall to the KVF reader.
    const struct {
        const char* file;
        std::optional<std::string_view> mode;
        float a;
        int n_atoms;
    } cases[] = {
        {"s.cif", "CIF", 6, 2}, {"s.cif", "cif", 6, 2},     {"s.cif", "cIf", 6, 2},    {"s.res", "SHX", 7, 1},
        {"s.pcr", "PCR", 5.638f, 2}, {"s.pcr", "pcr-file", 5.638f, 2}, {"s.kvf", "KVF", 5, 1},
        {"s.kvf", "kvf", 5, 1}, {"s.kvf", "xyz", 5, 1},     {"s.kvf", "  ", 5, 1},     {"s.kvf", std::nullopt, 5, 1},
        {"s.kvf", "ci", 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::string(c.mode.value_or("(none)")));
        const Structure s = Read(c.file, c.mode);
        EXPECT_FALSE(Structure_File_Error) << Structure_File_Message.str();
        EXPECT_FLOAT_EQ(s.cell.Cell_Lengths[0], c.a);
        EXPECT_EQ(s.atoms.Num_Atoms, c.n_atoms);
    }
}

TEST(StructureFileDispatch, EmptyAndMissingFiles)
{
    Work_Dir dir("structure_dispatch_empty");
    Write_File("empty.kvf", "");
    for (const auto& [name, why] : {std::pair<const char*, const char*>{"empty.kvf", " contains nothing"},
                                    {"missing.kvf", " does not exist"}}) {
        // The job, atoms and group start with leftover values, so the zeros below show that a
        // failed read clears them. The cell starts at 9 to show the opposite.
        Job_Info_Type job;
        job.Num_Phases = 4;
        Structure s;
        s.cell.Cell_Lengths = {9, 9, 9};
        s.atoms.Num_Atoms = 3;
        s.spg.Multiplicity = 2;
        // Called directly because Read() would start from an empty Structure and hide what is
        // cleared.
        Read_Structure_File(name, s.cell, s.spg, s.atoms, "KVF", std::nullopt, &job);
        EXPECT_TRUE(Structure_File_Error);
        EXPECT_EQ(Structure_File_Message.trimmed(), std::string("The file ") + name + why);
        EXPECT_EQ(s.atoms.Num_Atoms, 0);
        EXPECT_EQ(s.spg.Multiplicity, 0);
        EXPECT_EQ(job.Num_Phases, 0);
        EXPECT_EQ(s.cell.Cell_Lengths[0], 9.0f);  // the cell is the reader's business
    }
}

TEST(StructureFileDispatch, LinesHeldByTheCaller)
{
    Work_Dir dir("structure_dispatch_lines");
    // A number beyond column 132 is read, not cut off: the Biso of this atom is 0.77.
    const std::string long_atom = "ATOM A1 C 0.1 0.2 0.3" + std::string(130, ' ') + "0.77";
    // The atom text before the blanks is 21 characters long, so with 130 blanks the 0.77 starts in
    // column 152.
    Write_File("long.kvf", "CELL 5 5 5 90 90 90\nSPGR P 1\n" + long_atom + "\n");

    // An empty list asks for the file to be read and comes back filled with its lines; the filled
    // list further down replaces the file instead.
    File_Lines_Type lines;
    Structure s = Read("long.kvf", std::nullopt, &lines);
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    EXPECT_FLOAT_EQ(s.atoms.Atoms[0].Biso, 0.77f);
    ASSERT_EQ(lines.Num_Lines, 3);
    ASSERT_EQ(lines.Lines.size(), 3u);
    // Lines are handed back padded with blanks to 256 characters, so a plain comparison with
    // long_atom would fail.
    EXPECT_EQ(lines.Lines[2], text::Pad(long_atom, 256));

    // Given lines are read instead of the file, also when the file does not exist.
    File_Lines_Type given;
    // The given lines have the same 256-character form as those the dispatcher hands out, and
    // Num_Lines must be set along with them.
    given.Lines = {text::Pad("CELL 6 6 6 90 90 90", 256), text::Pad("SPGR P 1", 256), text::Pad(long_atom, 256)};
    given.Num_Lines = 3;
    Job_Info_Type job;
    s = Read("no_such_file.kvf", "KVF", &given, &job);
    ASSERT_FALSE(Structure_File_Error);
    EXPECT_FLOAT_EQ(s.cell.Cell_Lengths[0], 6.0f);
    EXPECT_FLOAT_EQ(s.atoms.Atoms[0].Biso, 0.77f);
    EXPECT_EQ(job.Num_Patterns, 1);  // read by the general-input reader

    Write_File("s.cif", Cif);
    // job still holds the 1 pattern of the call before, so the 0 below is a real reset and not a
    // default value.
    s = Read("s.cif", "CIF", nullptr, &job);
    EXPECT_EQ(job.Num_Patterns, 0);  // only reset for the other readers
}

TEST(StructureFileDispatch, MolecularCrystals)
{
    Work_Dir dir("structure_dispatch_molecules");
    Write_File("free.kvf", Kvf + "ATOM A2 O 0.4 0.5 0.6\n");
    // The instruction announces two atoms, but the file ends right after it.
    Write_File("mole.kvf", Kvf + "MOLEX 2 water F\n");
    Write_File("s.cif", Cif);

    Molecular_Crystal_Type crystal;
    // A leftover count, which a file without molecules must bring back to 0.
    crystal.N_Mol = 5;
    Read_Structure_File("free.kvf", crystal);
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    EXPECT_EQ(crystal.N_Free, 2);
    ASSERT_EQ(crystal.Free_Atoms.size(), 2u);
    EXPECT_EQ(crystal.Free_Atoms[1].Label.trimmed(), "A2");
    EXPECT_EQ(crystal.Group.Multiplicity, 2);
    EXPECT_EQ(crystal.N_Mol, 0);

    // The crystal is reused. Both files give two free atoms, so it is the edge of 6 instead of 5
    // that shows the new content.
    Read_Structure_File("s.cif", crystal, "CIF");
    ASSERT_FALSE(Structure_File_Error);
    EXPECT_EQ(crystal.N_Free, 2);
    EXPECT_FLOAT_EQ(crystal.Cell.Cell_Lengths[0], 6.0f);

    // A block that ends at its instruction line: the reader's message, no molecule counted.
    Read_Structure_File("mole.kvf", crystal);
    EXPECT_TRUE(Structure_File_Error);
    EXPECT_EQ(Structure_File_Message.trimmed(), "Error reading Molecule information!");
    // The file does hold one good atom before the MOLEX line, yet a failed read reports no free
    // atoms, not a partial crystal.
    EXPECT_EQ(crystal.N_Free, 0);
    EXPECT_EQ(crystal.N_Mol, 0);
}

TEST(KvfMolecules, MoleculeLinesOfThePhase)
{
    // The first MOLE line stands before any phase marker and belongs to neither phase. Phase 1 has
    // the word only inside a comment. Phase 2 has a real instruction, indented and in mixed case,
    // with its two announced atoms absent.
    const std::vector<std::string> lines = {"MOLE 3 above F", "phase_1", "! MOLE in a comment", "", "CELL 5 5 5 90 90 90",
                                            "phase_2", "  Molex 2 water F"};
    Molecular_Crystal_Type crystal;
    // The count and the list are set up to agree at one molecule, so that a call that finds
    // nothing can be seen to change neither.
    crystal.N_Mol = 1;
    crystal.Molecules.resize(1);
    Clear_Structure_File_Error();
    Read_KVF_Molecules(lines, static_cast<int>(lines.size()), crystal, 1);
    EXPECT_FALSE(Structure_File_Error);
    EXPECT_EQ(crystal.N_Mol, 1);  // no molecule line: the list is left as it was
    Read_KVF_Molecules(lines, static_cast<int>(lines.size()), crystal, 2);
    EXPECT_TRUE(Structure_File_Error);
    EXPECT_EQ(crystal.N_Mol, 0);
    EXPECT_EQ(crystal.Molecules.size(), 1u);  // the entry of the failed block stays, beyond the count
    // The error pair is global and still holds the failure of phase 2; clearing it makes sure the
    // next message comes from the next call.
    Clear_Structure_File_Error();
    // 21 is the first phase number above the accepted range.
    Read_KVF_Molecules(lines, static_cast<int>(lines.size()), crystal, 21);
    EXPECT_EQ(Structure_File_Message.trimmed(), " => Phase number out of the range 1 to 20");
}

// A kvf file's lines reach the caller all and whole: seventeen VSR_CMD lines, a 200-character
// file name and an atom line past column 132 whose note is read to its end.
TEST(StructureFileDispatch, KvfLinesAreKeptAllAndWhole)
{
    Work_Dir dir("structure_dispatch_long_lines");
    // The text up to 1.0 is 29 characters long, so after 100 blanks the "#" is in column 130. A
    // cut at column 132 would leave only " f" of the note.
    std::string text = "CELL 5 5 5 90 90 90\nSPGR P -1\nATOM A1 C 0.1 0.2 0.3 0.5 1.0" + std::string(100, ' ') +
                       "# far note\n";
    for (int i = 1; i <= 17; ++i) text += "VSR_CMD command " + std::to_string(i) + "\n";
    // 196 letters and the four of ".hkl" make the 200 characters; with the keyword before it the
    // line is 208 long, still inside the padded width of 256.
    const std::string name = std::string(196, 'n') + ".hkl";
    text += "HKL-OBS " + name + "\n";
    Write_File("s.kvf", text);
    File_Lines_Type lines;
    const Structure s = Read("s.kvf", "KVF", &lines);
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    ASSERT_EQ(s.atoms.Num_Atoms, 1);
    // The blank after the "#" belongs to the note, so it is expected at the front.
    EXPECT_EQ(s.atoms.Atoms[0].Info.trimmed(), " far note");
    // Three lines of cell, group and atom, seventeen commands and the HKL-OBS line make 21.
    // Command i is therefore at index i + 2, from 3 to 19, and the file name at 20.
    ASSERT_EQ(lines.Num_Lines, 21);
    for (int i = 1; i <= 17; ++i)
        EXPECT_EQ(halvane::text::Trimmed(lines.Lines[static_cast<std::size_t>(i + 2)]), "VSR_CMD command " + std::to_string(i));
    EXPECT_EQ(halvane::text::Trimmed(lines.Lines[20]), "HKL-OBS " + name);
}
