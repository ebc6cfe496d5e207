// ATOM, anisotropic and single-keyword lines of the general input file.
#include "halvane/structure/kvf_lines.h"

#include <gtest/gtest.h>

#include "structure/structure_lines.h"

using namespace halvane;
using namespace halvane::structure_files;
using bremtok_test::Count;
using bremtok_test::Padded_Lines;

namespace {

// Only trailing padding goes: the leading blanks of a message are part of the expected texts.
std::string Message() { return std::string(Structure_File_Message.trimmed()); }

}  // namespace

TEST(KvfAtomLine, FieldsInOrder)
{
    // One ATOM line with the fields it must fill; the numbers follow the line's order of
    // coordinates, Biso, occupancy, moment and charge.
    struct Case {
        const char* line;
        const char* label;
        const char* chem;
        const char* sfac;
        math3d::Vec3_SP x, x_std;
        float biso, occ, moment, charge;
        const char* info;
    };
    // The element is taken from the scattering symbol and put in normal case, so BA gives Ba,
    // while the symbol itself is kept as written. Its charge may be written 3+ or +3; for BA,
    // which has none, the seventh number supplies 2. A sigma counts in the last decimal given, so
    // 0.25(1) means 0.01. Text after # becomes the info, and numbers past the charge are accepted
    // up to ten in all.
    const Case cases[] = {
        {"ATOM Fe1 Fe3+ 0.1 0.2 0.3", "Fe1", "Fe", "Fe3+", {0.1f, 0.2f, 0.3f}, {0, 0, 0}, 0, 0, 0, 3, "None"},
        {"atom O1 O2- 0.25(1) 0 0 0.5 1.0", "O1", "O", "O2-", {0.25f, 0, 0}, {0.01f, 0, 0}, 0.5f, 1, 0, -2, "None"},
        {"ATOM Ba1 BA 0 0 0 0.5 1 0 2", "Ba1", "Ba", "BA", {0, 0, 0}, {0, 0, 0}, 0.5f, 1, 0, 2, "None"},
        {"ATOM Mn1 Mn 0 0 0 0.3 1 4.5 # spin up", "Mn1", "Mn", "Mn", {0, 0, 0}, {0, 0, 0}, 0.3f, 1, 4.5f, 0,
         " spin up"},
        {"ATOM Fe1_a2 Fe+3 0.5 0.5 0.5", "Fe1_a2", "Fe", "Fe+3", {0.5f, 0.5f, 0.5f}, {0, 0, 0}, 0, 0, 0, 3, "None"},
        {"ATOMS K1 K+1 0 0.5 0", "K1", "K", "K+1", {0, 0.5f, 0}, {0, 0, 0}, 0, 0, 0, 1, "None"},
        {"ATOM O2 O-2 0 0 0", "O2", "O", "O-2", {0, 0, 0}, {0, 0, 0}, 0, 0, 0, -2, "None"},
        {"ATOM C1 C 0 0 0 1 1 0 0 7 8 9", "C1", "C", "C", {0, 0, 0}, {0, 0, 0}, 1, 1, 0, 0, "None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        atoms::Atom_Type a;
        // A value no ATOM line can give, set beforehand to show that the reader starts from a
        // fresh atom instead of filling in the old one.
        a.Mult = 7;
        Read_Atom_Line(c.line, a);
        ASSERT_FALSE(Structure_File_Error) << Message();
        EXPECT_EQ(a.Label.trimmed(), c.label);
        EXPECT_EQ(a.Chem_Symbol.trimmed(), c.chem);
        EXPECT_EQ(a.Sfac_Symbol.trimmed(), c.sfac);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(a.X[k], c.x[k]);
            EXPECT_FLOAT_EQ(a.X_Std[k], c.x_std[k]);
        }
        EXPECT_FLOAT_EQ(a.Biso, c.biso);
        EXPECT_FLOAT_EQ(a.Occ, c.occ);
        EXPECT_FLOAT_EQ(a.Moment, c.moment);
        EXPECT_FLOAT_EQ(a.Charge, c.charge);
        EXPECT_EQ(a.Info.trimmed(), c.info);
        EXPECT_EQ(a.Mult, 0);  // a new atom's value
        EXPECT_EQ(a.Thermal_Kind.str(), "isotr");
        EXPECT_EQ(a.U_Kind.str(), "none");
    }
}

// A word that is no number's ends the numbers: a viewer's keywords follow them.
TEST(KvfAtomLine, WordsAfterTheNumbers)
{
    atoms::Atom_Type a;
    // RADIUS stands at item 9, after Biso and occupancy, so the 1.2 behind it is not taken as the
    // moment.
    Read_Atom_Line("ATOM Pb Pb 0.1 0.2 0.3 1.5 0.5 RADIUS 1.2 COLOR 1 0 0", a);
    EXPECT_FALSE(Structure_File_Error) << Message();
    EXPECT_FLOAT_EQ(a.Biso, 1.5f);
    EXPECT_FLOAT_EQ(a.Occ, 0.5f);
}

TEST(KvfAtomLine, Failures)
{
    // Items are counted from the keyword: label 2, symbol 3, x 4, y 5, z 6, Biso 7, Occ 8. Ten
    // numbers therefore end at item 13, and an eleventh is reported as item 14. A line that stops
    // among the coordinates gets another message than one with no numbers at all. The label
    // refused here has 21 characters, one over the limit.
    const struct {
        const char* line;
        std::string message;
    } cases[] = {
        {"ATON C1 C 0 0 0", " Error reading the ATOM keyword"},
        {"ATOM C1 C 0.1 0.2", "Error reading Coordinates of atom:C1 => \"ATOM C1 C 0.1 0.2\" ends before item 6 (z)"},
        {"ATOM C1 C", "Error reading parameters of atom:C1 => \"ATOM C1 C\" ends before item 4 (x)"},
        {"ATOM C1 C 0 0 0 1 1 0 0 7 8 9 10",
         "Error reading parameters of atom:C1 => item 14: \"10\" stands past the ten numbers an ATOM line holds"},
        // A word that is no number is never read as a Biso or an occupancy of 0, nor its sigma as none.
        {"ATOM C1 C 0.1 0.2 0.3 NaN", "Error reading parameters of atom:C1 => item 7 (Biso): \"NaN\" is not a finite number"},
        {"ATOM C1 C 0.1 0.2 0.3 Inf 1.0", "Error reading parameters of atom:C1 => item 7 (Biso): \"Inf\" is not a finite number"},
        {"ATOM C1 C 0.1 NaN 0.3", "Error reading parameters of atom:C1 => item 5 (y): \"NaN\" is not a finite number"},
        {"ATOM C1 C 0.1 0.2 0.3(Inf) 1.0", "Error reading parameters of atom:C1 => item 6 (z): \"0.3(Inf)\" is not a number"},
        {"ATOM C1 C 0.1 0.2 0.3 0.5(NaN)", "Error reading parameters of atom:C1 => item 7 (Biso): \"0.5(NaN)\" is not a number"},
        {"ATOM C1 C 0.1 0.2 0.3 0.5(3", "Error reading parameters of atom:C1 => item 7 (Biso): \"0.5(3\" is not a number"},
        {"ATOM C1 C 0.1 0.2 0.3 1e308",
         "Error reading parameters of atom:C1 => item 7 (Biso): \"1e308\" is outside its range of size below 10^6"},
        {"ATOM C1 C 0.1 0.2 0.3 0.5(1e39)", "Error reading parameters of atom:C1 => item 7 (Biso): \"0.5(1e39)\" is not a number"},
        {"ATOM C1 C 0.1 0.2 0.3 -nan", "Error reading parameters of atom:C1 => item 7 (Biso): \"-nan\" is not a finite number"},
        // Half-read numbers and words in a field: never its first part, never the end of the numbers.
        {"ATOM C1 C 0.1 0.2 0.3 .6.0 1", "Error reading parameters of atom:C1 => item 7 (Biso): \".6.0\" is not a number"},
        {"ATOM C1 C 0.1 0.2 0.3 0.5 half", "Error reading parameters of atom:C1 => item 8 (Occ): \"half\" is not a number"},
        // The label whole: a label cut to five characters would make Tisit1 and Tisit2 one atom.
        {"ATOM Label_of_twenty_one_c C 0 0 0",
         " Error reading the ATOM keyword => the label \"Label_of_twenty_one_c\" is longer than the 20 characters it may have"},
    };
    for (const auto& c : cases) {
        atoms::Atom_Type a;
        // The atom is new for each line, and its label still reaches the message, so the label is
        // read before the numbers are judged.
        Read_Atom_Line(c.line, a);
        EXPECT_TRUE(Structure_File_Error) << c.line;
        EXPECT_EQ(Message(), c.message) << c.line;
    }
}

TEST(KvfAnisoLine, SixValuesWithSigmas)
{
    atoms::Atom_Type a;
    // The atom line comes first: it gives the label used in the messages and leaves the atom
    // isotropic until a tensor line is read.
    Read_Atom_Line("ATOM Zn1 Zn 0 0 0", a);
    // The keyword may be indented and in lower case. The last argument names the kind stored in
    // U_Kind, and 0.011(2) carries a sigma of 0.002.
    Read_Aniso_Line("  u_ij 0.011(2) 0.012 0.013 0.001 -0.002 0.003", a, "u_ij");
    ASSERT_FALSE(Structure_File_Error);
    EXPECT_EQ(a.U_Kind.str(), "u_ij");
    EXPECT_EQ(a.Thermal_Kind.str(), "aniso");
    const atoms::Tensor6_SP u{0.011f, 0.012f, 0.013f, 0.001f, -0.002f, 0.003f};
    EXPECT_EQ(a.U, u);
    EXPECT_FLOAT_EQ(a.U_Std[0], 0.002f);

    // A second atom that never receives a good tensor line, so its thermal kind must stay
    // isotropic through all the failures below.
    atoms::Atom_Type b;
    Read_Atom_Line("ATOM Zn1 Zn 0 0 0", b);
    const std::string system = "  Error reading the anisotropic thermal parameters of atom:Zn1 => ";
    // The keyword is item 1, so the six values are items 2 to 7 and a seventh value is item 8.
    const std::pair<const char*, std::string> bad[] = {
        {"BETA 1 2 3 4 5", "\"BETA 1 2 3 4 5\" ends before item 7 (beta23)"},
        {"BETA 1 2 3 4 5 6 7", "item 8: \"7\" stands past the six values the line holds"},
        {"BETA 1 2 3 4 5 6(NaN)", "item 7 (beta23): \"6(NaN)\" is not a number"},
        {"BETA 1 2 3 4 5 6(1e39)", "item 7 (beta23): \"6(1e39)\" is not a number"},
        {"BETA 1 2 3 4 5 NaN", "item 7 (beta23): \"NaN\" is not a finite number"},
        {"U_IJ 1 x 3 4 5 6", "item 3 (U22): \"x\" is not a number"},
    };
    for (const auto& [line, why] : bad) {
        Read_Aniso_Line(line, b, "beta");
        EXPECT_TRUE(Structure_File_Error);
        // The U_IJ line is read here under the kind beta, so its message is not compared; the call
        // after the loop reads it again under its own kind.
        if (std::string_view(line).starts_with("BETA")) {
            EXPECT_EQ(Message(), system + why);
        }
        // The kind is stored even when the values fail, while Thermal_Kind turns to aniso only
        // after all six are read. Code that needs to know whether a tensor is present must
        // therefore look at Thermal_Kind.
        EXPECT_EQ(b.U_Kind.str(), "beta");
        EXPECT_EQ(b.Thermal_Kind.str(), "isotr");
    }
    Read_Aniso_Line("U_IJ 1 x 3 4 5 6", b, "u_ij");
    EXPECT_EQ(Message(), system + "item 3 (U22): \"x\" is not a number");
}

TEST(KvfAtomsFromLines, WalkOfAtomLines)
{
    const std::vector<std::string> lines = Padded_Lines({
        "TITLE atoms",
        "ATOM Si1 Si 0 0 0",
        "   u_ij 0.01 0.01 0.01 0 0 0",
        " ATOM O9 O 0 0 0",          // indented: not an ATOM line here
        "ATOM O2 O 0.2 0.2 0.2",
        "ATOM O3 O 0.3 0.3 0.3",
        "B_IJ 1 2 3 4 5 6",          // past the last line of the range: still read
    });
    atoms::Atom_List_Type list;
    // One place per line of the range is always enough, as an atom takes at least one line.
    atoms::Allocate_Atom_List(6, list);
    Get_Atoms_From_Lines(lines, 1, 6, list);
    EXPECT_FALSE(Structure_File_Error);
    ASSERT_EQ(list.Num_Atoms, 3);
    // The list is cut from the six places allocated to the three atoms found, so its size and its
    // count agree.
    EXPECT_EQ(list.Atoms.size(), 3u);
    EXPECT_EQ(list.Atoms[0].Label.trimmed(), "Si1");
    EXPECT_EQ(list.Atoms[0].Thermal_Kind.str(), "aniso");
    EXPECT_EQ(list.Atoms[2].Label.trimmed(), "O3");
    EXPECT_EQ(list.Atoms[2].U_Kind.str(), "b_ij");

    // A line that does not read ends the walk with its number, wherever it stands; the list
    // holds the atoms before it and counts them.
    const struct {
        std::initializer_list<std::string_view> lines;
        const char* message;
        int atoms;
    } damaged[] = {
        {{"ATOM Ti1 Ti 0.1 0.1", "ATOM O1 O 0.3 0.3 0"},
         "Error reading Coordinates of atom:Ti1 => line 1: \"ATOM Ti1 Ti 0.1 0.1\" ends before item 6 (z)", 0},
        {{"ATOM O1 O 0.3 0.3 0", "ATOM Ti1 Ti x 0 0", "ATOM O2 O 0 0 0"},
         "Error reading parameters of atom:Ti1 => line 2, item 4 (x): \"x\" is not a number", 1},
        {{"ATOM O1 O 0.3 0.3 0", "ATOM O2 O 0 0 0", "BETA 1 2 3 4 5"},
         "  Error reading the anisotropic thermal parameters of atom:O2 => line 3: \"BETA 1 2 3 4 5\" ends before item 7 (beta23)", 1},
        {{"ATOM O1 O 0.3 0.3 0", "ATOM Ti1 Ti 0 0.5"},
         "Error reading Coordinates of atom:Ti1 => line 2: \"ATOM Ti1 Ti 0 0.5\" ends before item 6 (z)", 1},
        // Biso and Occ on one line and not on another: a value left out of it would have moved
        // the others (y read as x, Biso as z), so it is refused whichever of its values is missing.
        {{"ATOM O1 O 0.3 0.3 0 0.5 1", "ATOM Ti1 Ti 0 0 0.5 1"},
         "Error reading parameters of atom:Ti1 => line 2: \"ATOM Ti1 Ti 0 0 0.5 1\" ends before item 8 (Occ), which line 1 "
         "gives: Biso and Occ are given on every ATOM line or on none, as a value left out would move the others", 2},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.message);
        const std::vector<std::string> l = Padded_Lines(c.lines);
        atoms::Atom_List_Type a;
        atoms::Allocate_Atom_List(static_cast<int>(l.size()), a);
        Get_Atoms_From_Lines(l, 1, static_cast<int>(l.size()), a);
        EXPECT_TRUE(Structure_File_Error);
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(a.Num_Atoms, c.atoms);
        EXPECT_EQ(a.Atoms.size(), static_cast<std::size_t>(c.atoms));
    }

    // An ATOM line on the last line of the array gets no anisotropic line.
    const std::vector<std::string> last = Padded_Lines({"ATOM O1 O 0 0 0"});
    atoms::Atom_List_Type one;
    atoms::Allocate_Atom_List(1, one);
    Get_Atoms_From_Lines(last, 1, 1, one);
    EXPECT_EQ(one.Num_Atoms, 1);

    // No room for a second atom: refused with a message, the first kept.
    const std::vector<std::string> two = Padded_Lines({"ATOM O1 O 0 0 0", "ATOM O2 O 0 0 0"});
    // The list still has the single place left by the call above, so the second ATOM line is the
    // one that does not fit.
    Get_Atoms_From_Lines(two, 1, 2, one);
    EXPECT_TRUE(Structure_File_Error);
    EXPECT_EQ(Message(), " Too many ATOM lines for the atom list");
    EXPECT_EQ(one.Num_Atoms, 1);
}

TEST(KvfAtomsFromLines, PointList)
{
    // For a point list the tensor line is not decisive: with five values it would drop the atom
    // from an atom list, but here the point stays. The second ATOM line has no z and adds no
    // point.
    const std::vector<std::string> lines =
        Padded_Lines({"ATOM Label_long_1 C 0.1 0.2 0.3", "U_IJ 1 2 3 4 5", "ATOM C2 C 0.4 0.5"});
    Point_List_Type p;
    // The caller sizes the three arrays alike before the call. The tags start at 9 to show that
    // the reader sets the tag of a point it stores to 0.
    p.Names.resize(3);
    p.Tags.assign(3, 9);
    p.Coords.resize(3);
    Get_Atoms_From_Lines(lines, 1, 3, p);
    ASSERT_EQ(p.Num_Points, 1);
    EXPECT_EQ(p.Names[0].trimmed(), "Label_long_1");
    EXPECT_EQ(p.Tags[0], 0);
    EXPECT_FLOAT_EQ(p.Coords[0][2], 0.3f);
}

TEST(KvfKeywordLines, CellWaveAndRange)
{
    std::array<float, 6> cell{9, 9, 9, 9, 9, 9};
    Get_KVF_Cell_Values(Padded_Lines({"! cell 1 2 3 4 5 6", "Cell 5.4 5.5 5.6 90 91 92"}), 1, 2, cell);
    EXPECT_FALSE(Structure_File_Error);
    EXPECT_EQ(cell, (std::array<float, 6>{5.4f, 5.5f, 5.6f, 90, 91, 92}));
    // Unlike an ATOM line, a CELL line takes no sigmas, and it must hold exactly six values. On
    // failure the caller's array is left as it was, which the nines show.
    for (const char* bad : {"CELL 5.4309(2) 5.4309(2) 5.4309(2) 90 90 90", "CELL 5 5 5 90 90", "CELL 1 2 3 4 5 6 7"}) {
        std::array<float, 6> c{9, 9, 9, 9, 9, 9};
        Get_KVF_Cell_Values(Padded_Lines({bad}), 1, 1, c);
        EXPECT_TRUE(Structure_File_Error) << bad;
        EXPECT_EQ(Message(), " Bad Cell Parameters...");
        EXPECT_EQ(c[0], 9.0f);
    }

    // Without a WAVE line both wavelengths are 1.54056 and the ratio is 0. One value serves for
    // both, two get a ratio of 0.5, and three are taken as given. Four are an error, and the
    // defaults are returned with it.
    const struct {
        const char* line;
        float l1, l2, ratio;
        bool error;
    } waves[] = {{"TITLE no wavelength", 1.54056f, 1.54056f, 0, false}, {"WAVE 0.7", 0.7f, 0.7f, 0, false},
                 {"wave 1.54 1.544", 1.54f, 1.544f, 0.5f, false},    {"WAVE 1.54 1.544 0.48", 1.54f, 1.544f, 0.48f, false},
                 {"WAVE 1 2 3 4", 1.54056f, 1.54056f, 0, true}};
    for (const auto& w : waves) {
        float l1 = 0, l2 = 0, r = 9;
        // No clearing is needed between calls: the first case expects no error although the bad
        // CELL lines above left one set, so the reader resets the flag itself.
        Get_KVF_Wavelengths(Padded_Lines({w.line}), 1, 1, l1, l2, r);
        EXPECT_FLOAT_EQ(l1, w.l1) << w.line;
        EXPECT_FLOAT_EQ(l2, w.l2) << w.line;
        EXPECT_FLOAT_EQ(r, w.ratio) << w.line;
        EXPECT_EQ(Structure_File_Error, w.error) << w.line;
    }

    // A single value is the upper limit, with 0 below it. Without the line, or with three values,
    // the range is 0 to 1, and only the flag tells the two apart.
    const struct {
        const char* line;
        float lo, hi;
        bool error;
    } ranges[] = {{"TITLE none", 0, 1, false}, {"RNGSL 0.8", 0, 0.8f, false}, {"rngsl 0.1 0.9", 0.1f, 0.9f, false},
                  {"RNGSL 1 2 3", 0, 1, true}};
    for (const auto& r : ranges) {
        float lo = 9, hi = 9;
        Get_KVF_Stl_Range(Padded_Lines({r.line}), 1, 1, lo, hi);
        EXPECT_FLOAT_EQ(lo, r.lo) << r.line;
        EXPECT_FLOAT_EQ(hi, r.hi) << r.line;
        EXPECT_EQ(Structure_File_Error, r.error) << r.line;
    }
}

TEST(KvfKeywordLines, SpaceGroupSymbol)
{
    // The width of the caller's string is kept: the symbol is padded to these 20 characters, and
    // no question mark may survive.
    std::string symbol(20, '?');
    Get_KVF_SpaceGroup_Symbol(Padded_Lines({"SPGR P 63/m m c"}), 1, 1, symbol);
    EXPECT_EQ(symbol, text::Pad("P 63/m m c", 20));
    // A keyword without a value does not end the search; it goes on to the SPACEG line, whose
    // number is returned as text.
    Get_KVF_SpaceGroup_Symbol(Padded_Lines({"TITLE x", "spgr", "SPACEG 194"}), 1, 3, symbol);
    EXPECT_EQ(symbol, text::Pad("194", 20));
    // The last argument asks for the subgroup, so the SUBG line is taken and the SPGR line before
    // it is passed over.
    Get_KVF_SpaceGroup_Symbol(Padded_Lines({"SPGR P 1", "SUBG P 21"}), 1, 2, symbol, true);
    EXPECT_EQ(symbol, text::Pad("P 21", 20));
    // With no value on any line the call fails and blanks the string, so the P 21 of the call
    // before cannot be mistaken for a result.
    Get_KVF_SpaceGroup_Symbol(Padded_Lines({"SPGR", "CELL 1 1 1 90 90 90"}), 1, 2, symbol);
    EXPECT_TRUE(Structure_File_Error);
    EXPECT_EQ(Message(), " Problems reading the Space Group symbol/number");
    EXPECT_TRUE(text::Is_Blank(symbol));
}

TEST(KvfKeywordLines, Transformation)
{
    math3d::Mat3_SP m{};
    math3d::Vec3_SP o{};
    // The line beginning with # is skipped. The first nine numbers fill the matrix row by row, and
    // the last three are the origin.
    Get_KVF_Transformation(Padded_Lines({"# trans 1 1 1 1 1 1 1 1 1 1 1 1", "TRANS 0 1 0 -1 0 0 0 0 1 0.5 0 0"}), 1, 2, m, o);
    ASSERT_FALSE(Structure_File_Error) << Message();
    EXPECT_EQ(m, (math3d::Mat3_SP{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}));
    EXPECT_EQ(o, (math3d::Vec3_SP{0.5f, 0, 0}));

    // The symbolic form gives the same two parts around the semicolon: b,a,-c becomes the rows 0 1
    // 0, 1 0 0 and 0 0 -1, and 1/2 becomes 0.5.
    Get_KVF_Transformation(Padded_Lines({"trans b,a,-c;1/2,0,0"}), 1, 1, m, o);
    ASSERT_FALSE(Structure_File_Error) << Message();
    EXPECT_EQ(m, (math3d::Mat3_SP{{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}}));
    EXPECT_EQ(o, (math3d::Vec3_SP{0.5f, 0, 0}));

    // With no TRANS line there is no text to quote, so the message is the short one.
    Get_KVF_Transformation(Padded_Lines({"TITLE"}), 1, 1, m, o);
    EXPECT_EQ(Message(), " Bad matrix/origin setting...");
    Get_KVF_Transformation(Padded_Lines({"TRANS 0 1 0 -1 0 0 0 0 1 0.5 0 0 extra"}), 1, 1, m, o);
    EXPECT_TRUE(Structure_File_Error);
    // Only the beginning is compared: the message repeats the text after the keyword, and what
    // follows the arrow is left open.
    EXPECT_TRUE(Message().starts_with(" Bad matrix/origin setting in string: 0 1 0 -1 0 0 0 0 1 0.5 0 0 extra -> "))
        << Message();
}
