// Atom listing texts (short, long, anisotropic, principal axes) and the stored atom list:
// round trips in both accesses, counts and refusal of damaged lists.
#include "halvane/crystal/atom_listing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "halvane/base/units.h"
#include "common/capture.h"

using namespace halvane::atoms;
namespace io = halvane::io;
namespace cells = halvane::cells;

namespace {

// Splits a text in which each line has its line end. The end closes a line and starts no further
// one, so "a\n\n" gives "a" and an empty line, and the line counts in the tests include blank
// lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t p = 0;
    while (p < text.size()) {
        const std::size_t e = text.find('\n', p);
        out.push_back(text.substr(p, e - p));
        p = e + 1;
    }
    return out;
}

// With no output unit given the listing goes to the console, where the capture picks it up.
// Leaving out level or cell tests the listing's own defaults.
std::vector<std::string> Listing(const Atom_List_Type& a, std::optional<int> level = std::nullopt,
                                 const cells::Cell_Type* cell = nullptr)
{
    bremtok_test::Console_Capture cap;
    Write_Atom_List(a, level, std::nullopt, cell);
    return Lines(cap.text());
}

Atom_List_Type List_Of(std::vector<Atom_Type> atoms)
{
    Atom_List_Type a;
    // The count is read before the move, which may leave the argument empty. Tests that need a
    // count at odds with the records change Num_Atoms afterwards.
    a.Num_Atoms = static_cast<int>(atoms.size());
    a.Atoms = std::move(atoms);
    return a;
}

// Sets just the fields that the short listing prints. Info keeps its default, which is why "None"
// ends the expected lines.
Atom_Type Atom(const char* label, const char* chem, halvane::math3d::Vec3_SP x, float biso, float occ, int mult)
{
    Atom_Type at;
    at.Label = label;
    at.Chem_Symbol = chem;
    at.X = x;
    at.Biso = biso;
    at.Occ = occ;
    at.Mult = mult;
    return at;
}

// Two texts steer the listing: Thermal_Kind "aniso" brings the atom into the anisotropic table,
// and U_Kind tells how the six numbers in U are to be read.
Atom_Type Aniso(const char* kind, Tensor6_SP u)
{
    Atom_Type at = Atom("O1", "O", {0, 0, 0}, 0, 1, 1);
    at.Thermal_Kind = "aniso";
    at.U_Kind = kind;
    at.U = u;
    return at;
}

cells::Cell_Type Cubic(float a)
{
    cells::Cell_Type c;
    cells::Set_Crystal_Cell({a, a, a}, {90, 90, 90}, c);
    return c;
}

// An atom with every stored field set to something of its own.
Atom_Type Full_Atom(int seed)
{
    Atom_Type at;
    // For a one-digit seed this is 19 characters, which nearly fills the 20 of the label field, so
    // a label stored too short would be noticed.
    at.Label = "Label_" + std::to_string(seed) + "_long_enough";
    at.Chem_Symbol = "Mn";
    at.Sfac_Symbol = "MN+2";
    // Kept at its default because the stored form leaves this field out; with another letter the
    // whole-record comparison after a round trip would fail.
    at.Site_Letter = ".";
    // False for odd seeds and true for even ones, so a list of three atoms stores both values.
    at.Active = seed % 2 == 0;
    at.Atomic_Number = 25 + seed;
    at.Mult = 4 * seed;
    for (int i = 0; i < 3; ++i) {
        at.X[i] = 0.1f * i + seed;
        at.X_Std[i] = 1e-4f * (i + 1);
        at.X_Mult[i] = -0.5f * i;
        at.X_Codes[i] = 10 * seed + i;
    }
    at.Occ = 0.75f;
    at.Occ_Std = 0.01f;
    at.Occ_Mult = 2;
    at.Occ_Code = 7;
    at.Biso = 1.25f;
    at.Biso_Std = 0.05f;
    at.Biso_Mult = -1;
    at.Biso_Code = 8;
    at.U_Kind = "u_ij";
    at.Thermal_Kind = "aniso";
    for (int i = 0; i < 6; ++i) {
        at.U[i] = 0.01f * (i + 1);
        at.U_Std[i] = 1e-3f * i;
        at.U_Mult[i] = 0.5f * i;
        at.U_Codes[i] = 20 + i;
    }
    at.U_Equiv = 0.0125f;
    at.Charge = 2;
    at.Moment = -4.5f;
    at.Ind = {1, -2, 3, -4, 5};
    // 25 is the largest count the reader accepts; the test of damaged lists changes it to 26 and
    // expects a refusal.
    at.Num_Free = 25;
    for (int i = 0; i < Max_Free_Vars; ++i) {
        at.Free_Vars[i] = 1.5f * i;
        at.Free_Mult[i] = -0.25f * i;
        at.Free_Codes[i] = 100 + i;
    }
    at.Info = "seed " + std::to_string(seed);
    return at;
}

std::string Temp_File(const char* name) { return bremtok_test::Temp_Dir() + "/" + name; }

// Opens the file on a free unit for reading and writing. A failed opening is recorded as a test
// failure but the unit number is still returned; the caller has to close it.
int Open(const std::string& path)
{
    const int u = io::Lowest_Free_Unit();
    EXPECT_EQ(io::Open_Unit(u, path, {io::Open_Status::Unknown, io::Open_Action::Readwrite}), 0);
    return u;
}

std::vector<unsigned char> File_Bytes(const std::string& path)
{
    std::vector<unsigned char> b(std::filesystem::file_size(path));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(std::fread(b.data(), 1, b.size(), f), b.size());
    std::fclose(f);
    return b;
}

void Put_File(const std::string& path, const std::vector<unsigned char>& b)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // An empty vector has nothing to write; opening with "wb" has already cut the file to zero
    // bytes.
    if (!b.empty()) std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

// Removes any earlier file first, so that bytes left from a longer list cannot enter the size
// checks. The file is created on opening, even if the list is then refused.
void Write_File(const std::string& path, const Atom_List_Type& a, Record_Access access)
{
    std::filesystem::remove(path);
    const int u = Open(path);
    Write_Atom_List_Unformatted(a, u, access);
    io::Close_Unit(u);
}

// The starting list is taken by value: the caller's own stays as it was, and the returned copy
// shows what the read changed, or that it changed nothing.
Atom_List_Type Read_File(const std::string& path, Atom_List_Type a, bool& ok, Record_Access access)
{
    const int u = Open(path);
    Read_Atom_List_Unformatted(a, u, ok, access);
    io::Close_Unit(u);
    return a;
}

const std::string Info_Block[] = {"", "        Atoms information:", "        ------------------", ""};

}  // namespace

// A count of 0 prints only a notice, whereas a negative count prints the headings without atom
// rows.
TEST(Write_Atom_List, EmptyNegativeAndLevels)
{
    Atom_List_Type empty;
    EXPECT_EQ(Listing(empty), (std::vector<std::string>{"", "  => No atoms provided!", ""}));

    Atom_List_Type negative;
    negative.Num_Atoms = -2;
    auto lines = Listing(negative);
    ASSERT_EQ(lines.size(), 6u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i], Info_Block[i]);
    EXPECT_EQ(lines[4], "    Atom      Chem        x/a       y/b       z/c       Biso     Occ       Mult");
    EXPECT_EQ(lines[5], "    " + std::string(75, '='));

    const Atom_List_Type one = List_Of({Atom("Fe1", "Fe", {0.1f, 0.2f, 0.3f}, 0.5f, 1, 4)});
    // Level 2 leaves just the four lines of the information block, although the list holds an
    // atom.
    lines = Listing(one, 2);
    ASSERT_EQ(lines.size(), 4u);
    // Level 1 selects the long form, which adds moment, charge and activity columns and widens the
    // rule from 75 to 102 characters.
    lines = Listing(negative, 1);
    EXPECT_EQ(lines[4], "    Atom      Chem        x/a       y/b       z/c       Biso      Occ     Moment    Charge   Active   Mult");
    EXPECT_EQ(lines[5], "    " + std::string(102, '='));
}

TEST(Write_Atom_List, ShortAndLongLines)
{
    Atom_Type fe = Atom("Fe1", "Fe", {0.1f, 0.2f, 0.3f}, 0.5f, 1, 4);
    Atom_Type o = Atom("ABCDEFGHIJKLMNOP", "O", {-0.25f, 0.5f, 1.0f}, 1.2345f, 0.5f, 12);
    // With an empty text the row ends at the multiplicity, in contrast to the "None" of the first
    // atom.
    o.Info = "";
    o.Active = false;
    o.Moment = 3.5f;
    o.Charge = -2;
    const Atom_List_Type a = List_Of({fe, o});
    auto lines = Listing(a);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[6], "    Fe1        Fe       0.1000    0.2000    0.3000    0.5000    1.0000        4  None");
    // A long label is covered by the symbol at 16 and the numbers from 21; no information text.
    EXPECT_EQ(lines[7], "    ABCDEFGHIJKO NOP   -0.2500    0.5000    1.0000    1.2345    0.5000       12");

    lines = Listing(a, 1);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[6], "    Fe1        Fe       0.1000    0.2000    0.3000    0.5000    1.0000    0.0000    0.0000"
                        "              4  None");
    EXPECT_EQ(lines[7], "    ABCDEFGHIJKO NOP   -0.2500    0.5000    1.0000    1.2345    0.5000    3.5000   -2.0000"
                        "     -       12");
    // An inactive atom has a '-' in the Active column; an active one leaves it blank, as the iron
    // row does.
    EXPECT_EQ(lines[7][95], '-');
}

TEST(Write_Atom_List, AnisotropicRowsByKind)
{
    // Isotropic atoms are never in the anisotropic table, whatever U holds.
    Atom_Type iso = Atom("Fe1", "Fe", {0, 0, 0}, 0.5f, 1, 1);
    iso.U = {1, 1, 1, 0, 0, 0};
    iso.U_Kind = "u_ij";
    // Six heading lines and one atom row, with no second table after them.
    EXPECT_EQ(Listing(List_Of({iso})).size(), 7u);

    const Tensor6_SP u{0.01f, 0.02f, 0.03f, 0.001f, 0.002f, 0.003f};
    auto lines = Listing(List_Of({Aniso("u_ij", u)}));
    // Seven lines of the short listing, two blank lines, the table's heading and rule, then two
    // rows: the tensor as given and its converted form.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], "    Atom       Type      T_11        T_22        T_33        T_12        T_13        T_23");
    EXPECT_EQ(lines[10], "    " + std::string(85, '='));
    EXPECT_EQ(lines[11], "    O1         u_ij    0.010000    0.020000    0.030000    0.001000    0.002000    0.003000");
    // B is 8 pi squared times U, a factor of about 78.9568, so 0.01 becomes 0.789568.
    EXPECT_EQ(lines[12], "               B_ij    0.789568    1.579137    2.368705    0.078957    0.157914    0.236870");

    // Counted from the 11 lines up to the table's rule: without a cell a beta tensor adds one row
    // and no converted one, and an unknown kind adds none, though the heading is still printed.
    EXPECT_EQ(Listing(List_Of({Aniso("beta", u)})).size(), 12u);
    EXPECT_EQ(Listing(List_Of({Aniso("junk", u)})).size(), 11u);
    // The conversion the other way: 0.7895683 divided by 78.9568 gives back 0.01.
    lines = Listing(List_Of({Aniso("b_ij", {0.7895683f, 0, 0, 0, 0, 0})}));
    EXPECT_EQ(lines[12].substr(15, 16), "U_ij    0.010000");
}

TEST(Write_Atom_List, PrincipalAxesOfAnIsotropicTensor)
{
    const cells::Cell_Type cell = Cubic(5);
    // Passing the cell adds the beta row and the principal-axes block, which brings the 13 lines
    // of the same atom without a cell to 21.
    auto lines = Listing(List_Of({Aniso("u_ij", {0.01f, 0.01f, 0.01f, 0, 0, 0})}), 0, &cell);
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[13].substr(15, 6), "Beta  ");
    EXPECT_EQ(lines[14], "               U-Eigen Value(A**2) ----       Eigen vector(Orth. syst.)     R.M.S (Angstroms)");
    // Any orthonormal triple diagonalises an isotropic tensor: the values and amplitudes are fixed.
    for (int k = 15; k <= 17; ++k) {
        EXPECT_EQ(lines[k].substr(0, 39), "                  0.01000          ---(");
        // The amplitude is the square root of the eigenvalue: 0.01 gives 0.1. The vector between
        // columns 39 and 72 is left unchecked.
        EXPECT_EQ(lines[k].substr(72), ")       0.10000");
    }
    // The mean of the three equal diagonal terms is 0.01, and times 8 pi squared that is 0.7896
    // for Bequiv.
    EXPECT_EQ(lines[18], "               Isotropic temperature factor Uequiv(A**2):   0.0100");
    EXPECT_EQ(lines[19], "               Isotropic temperature factor Bequiv(A**2):   0.7896");
    // The blank line that closes the block is the last record.
    bremtok_test::Console_Capture cap;
    Write_Atom_List(List_Of({Aniso("u_ij", {0.01f, 0.01f, 0.01f, 0, 0, 0})}), 0, std::nullopt, &cell);
    const std::string text = cap.text();
    // The two line ends are that of the Bequiv line and that of the blank line itself.
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}

TEST(Write_Atom_List, NonPositiveDefiniteTensor)
{
    const cells::Cell_Type cell = Cubic(5);
    // In a cubic cell with no off-diagonal terms the eigenvalues are the diagonal ones, so exactly
    // one is negative. It has no real square root, and its row carries the message where the
    // others have vector and amplitude.
    auto lines = Listing(List_Of({Aniso("u_ij", {0.01f, -0.02f, 0.01f, 0, 0, 0})}), 0, &cell);
    int flagged = 0;
    for (const auto& l : lines)
        if (l.find("   -> Matrix U non-positive definite!") != std::string::npos) {
            ++flagged;
            EXPECT_EQ(l.substr(0, 39), "                 -0.02000          --- ");
        }
    EXPECT_EQ(flagged, 1);
    // The mean of 0.01, -0.02 and 0.01 is zero, so Bequiv prints as 0. The line is the last but
    // one because a blank line closes the block.
    EXPECT_EQ(lines[lines.size() - 2], "               Isotropic temperature factor Bequiv(A**2):   0.0000");
}

TEST(Write_Atom_List, ShortListIsListedAsFarAsItGoes)
{
    Atom_List_Type a = List_Of({Atom("Fe1", "Fe", {0, 0, 0}, 0, 1, 1)});
    // Three atoms are claimed but one is held. Its row is printed after the six heading lines,
    // which makes seven, and the error flag reports the difference.
    a.Num_Atoms = 3;
    Clear_Atom_Error();
    EXPECT_EQ(Listing(a).size(), 7u);
    EXPECT_TRUE(Atom_Error);
}

TEST(Atom_List_Unformatted, RoundTripInBothAccesses)
{
    const std::string path = Temp_File("atoms.bin");
    for (const Record_Access access : {Record_Access::Stream, Record_Access::Sequential}) {
        const Atom_List_Type a = List_Of({Full_Atom(1), Full_Atom(2), Full_Atom(3)});
        Write_File(path, a, access);
        // The file holds one record with the 4-byte count and then one record for each atom.
        // Stored_Record_Bytes adds whatever framing the access needs, so the same sum serves both.
        EXPECT_EQ(File_Bytes(path).size(), cells::Stored_Record_Bytes(4, access) +
                                               3 * cells::Stored_Record_Bytes(Stored_Atom_Bytes, access));
        bool ok = false;
        Atom_List_Type r = Read_File(path, Atom_List_Type{}, ok, access);
        EXPECT_TRUE(ok);
        ASSERT_EQ(r.Num_Atoms, 3);
        ASSERT_EQ(r.Atoms.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(r.Atoms[i] == a.Atoms[i]) << "atom " << i + 1;

        // Site_Letter is not stored.
        Atom_List_Type lettered = a;
        // A letter other than the default shows the loss: the read starts from an empty list, and
        // the "." found afterwards is that of a new record.
        lettered.Atoms[0].Site_Letter = "e";
        Write_File(path, lettered, access);
        r = Read_File(path, Atom_List_Type{}, ok, access);
        EXPECT_EQ(r.Atoms[0].Site_Letter, ".");
    }
}

TEST(Atom_List_Unformatted, ZeroAndNegativeCounts)
{
    const std::string path = Temp_File("atoms_counts.bin");
    const Atom_List_Type held = List_Of({Full_Atom(1), Full_Atom(2)});
    Atom_List_Type zero;
    Write_File(path, zero, Record_Access::Stream);
    // A zero count is stored as the count alone, 4 bytes with stream access.
    EXPECT_EQ(File_Bytes(path).size(), 4u);
    bool ok = false;
    Atom_List_Type r = Read_File(path, held, ok, Record_Access::Stream);
    EXPECT_TRUE(ok);
    // Reading a zero count succeeds and sets Num_Atoms, but does not release the two records
    // already held, so the count and the array size differ afterwards.
    EXPECT_EQ(r.Num_Atoms, 0);
    EXPECT_EQ(r.Atoms.size(), 2u);  // left in place

    Atom_List_Type negative;
    negative.Num_Atoms = -3;
    Write_File(path, negative, Record_Access::Stream);
    r = Read_File(path, held, ok, Record_Access::Stream);
    EXPECT_TRUE(ok);
    // A negative count is written and read back as it is. Unlike zero, it replaces the held
    // records by an empty array.
    EXPECT_EQ(r.Num_Atoms, -3);
    EXPECT_TRUE(r.Atoms.empty());

    // Past the end of the file.
    Put_File(path, {});
    // Not even the count can be read from an empty file, so the read fails and the list passed in
    // keeps its two atoms.
    r = Read_File(path, held, ok, Record_Access::Stream);
    EXPECT_FALSE(ok);
    EXPECT_EQ(r.Num_Atoms, 2);
}

// Each case harms a fresh copy of a good file in one place. The reader must then set ok to false,
// raise the error flag and leave the list it was given unchanged, with no atoms taken over from
// the part that could still be read.
TEST(Atom_List_Unformatted, DamagedListsAreRefused)
{
    const std::string path = Temp_File("atoms_damaged.bin");
    const Atom_List_Type before = List_Of({Full_Atom(7)});
    for (const Record_Access access : {Record_Access::Stream, Record_Access::Sequential}) {
        Write_File(path, List_Of({Full_Atom(1), Full_Atom(2)}), access);
        const auto good = File_Bytes(path);
        // head is the full size of the count record and frame the length marker before a record's
        // data, absent in stream access. There the first atom's data begins at byte 4 + 0 = 4.
        const std::size_t head = cells::Stored_Record_Bytes(4, access);
        const std::size_t frame = access == Record_Access::Sequential ? 4 : 0;
        const std::size_t atom1 = head + frame;  // first byte of the first atom's data

        std::vector<std::vector<unsigned char>> damaged;
        auto huge = good;  // a count far beyond what the file holds: nothing may be allocated for it
        // With the low byte first, FF FF FF 7F is 2147483647, the largest positive 32-bit count.
        huge[frame + 0] = 0xFF;
        huge[frame + 1] = 0xFF;
        huge[frame + 2] = 0xFF;
        huge[frame + 3] = 0x7F;
        damaged.push_back(huge);
        auto three = good;  // one atom more than stored
        // The count of 2 lies in its lowest byte, so changing that one to 3 is enough; the file
        // ends where the third atom should begin.
        three[frame] = 3;
        damaged.push_back(three);
        damaged.emplace_back(good.begin(), good.end() - 100);  // truncated inside atom 2
        auto logical = good;                                    // Active neither true nor false
        logical[atom1 + 26] = 0x05;
        damaged.push_back(logical);
        auto free_count = good;  // Num_Free beyond its 25 places
        const std::size_t num_free = atom1 + 255;
        // The two low bytes together give 26, one more than the arrays of free variables hold. If
        // accepted, the count would lead later loops past their end.
        free_count[num_free] = 26;
        free_count[num_free + 1] = 0;
        damaged.push_back(free_count);
        // Stream files have no length markers, so this damage exists only with sequential access.
        // The low byte at head belongs to the marker of the first atom's record.
        if (access == Record_Access::Sequential) {
            auto framing = good;
            framing[head] = 0x50;  // the first atom's record says 592 bytes
            damaged.push_back(framing);
        }
        for (std::size_t d = 0; d < damaged.size(); ++d) {
            // Names the failing case by its index in the order added above: 0 is the huge count, 2
            // the truncated file and 5 the wrong record length.
            SCOPED_TRACE(d);
            Put_File(path, damaged[d]);
            Clear_Atom_Error();
            // Starts as true, so the false expected below must come from the reader.
            bool ok = true;
            const Atom_List_Type r = Read_File(path, before, ok, access);
            EXPECT_FALSE(ok);
            EXPECT_TRUE(Atom_Error);
            EXPECT_EQ(r.Num_Atoms, 1);
            ASSERT_EQ(r.Atoms.size(), 1u);
            EXPECT_TRUE(r.Atoms[0] == before.Atoms[0]);
        }
        // The unharmed file still reads, with Num_Free as it was.
        Put_File(path, good);
        bool ok = false;
        const Atom_List_Type r = Read_File(path, before, ok, access);
        EXPECT_TRUE(ok);
        EXPECT_EQ(r.Atoms[1].Num_Free, 25);
    }
}

// The count is checked against the records before anything is written. The file is empty, without
// even the 4-byte count, so a refused list leaves no partial one behind; it exists at all because
// Write_File opens it first.
TEST(Atom_List_Unformatted, ShortListIsNotWritten)
{
    const std::string path = Temp_File("atoms_short.bin");
    Atom_List_Type a = List_Of({Full_Atom(1)});
    a.Num_Atoms = 2;
    Clear_Atom_Error();
    Write_File(path, a, Record_Access::Stream);
    EXPECT_TRUE(Atom_Error);
    EXPECT_EQ(File_Bytes(path).size(), 0u);
}
