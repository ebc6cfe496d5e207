// The structure-file reader: brk2k's files (cell, group and spheres per atom against cctbx), the
// hand-written magnetic files (the operator list's three forms, a centric lattice, spherical
// components) against numpy, the buffer limits, and the reader's edge cases as a table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "halvane/base/string_basics.h"
#include "viewer/primitives.h"
#include "viewer/structure_file.h"
#include "viewer_state.h"

namespace {

using namespace bremtok::vistrom;
using halvane::math3d::Vec3_SP;

std::string Fixture(const std::string& name) { return std::string(BREMTOK_FIXTURES) + "/" + name; }

// Counts calls of the shared sphere list in the atom's recorded display list, so the test sees
// what is drawn and not a number kept in the model.
int Spheres(std::size_t n) {
    return viewer_tests::Calls_Of(Atom_List().Atoms[n].Atom_List.Held(), Primitives().Sphere_List.Held());
}

// Takes off blanks at the end only, for labels and symbols that come padded. Leading blanks stay.
std::string Trimmed(std::string_view s) {
    std::string t(s);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// An empty field between two separators is kept, but a separator at the end adds no field and an
// empty string gives none: "a||b" gives three parts, "a|" one.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string part; std::getline(in, part, sep);) out.push_back(part);
    return out;
}

TEST(StructureFile, Brk2kFilesGiveCellGroupAndSpheresOfCctbx) {
    const auto rows = viewer_tests::Fixture_Rows("vsr_counts.txt");
    // The loop would pass on an empty fixture, so the number of files is fixed first.
    ASSERT_EQ(rows.size(), 3u);
    for (const std::string& row : rows) {
        const auto f = Split(row, '|');
        const std::string file = Trimmed(f[0]);
        viewer_tests::Fresh_Viewer();
        // Starts as all zeros, so the identity expected below can only have been written by the
        // reader.
        Quaternion view{0, 0, 0, 0};
        Read_VSR_File(Fixture(file), &view);
        EXPECT_FALSE(VSR_Error) << file;
        EXPECT_EQ(view, (Quaternion{1, 0, 0, 0})) << file;
        std::istringstream cell(f[2]);
        const auto& c = *Scene().Cell;
        // Here want is the viewer's value and v the fixture's.
        for (float want : {c.a, c.b, c.c, c.alpha, c.beta, c.gamma}) {
            float v = 0;
            cell >> v;
            EXPECT_NEAR(want, v, 1e-4f) << file;
        }
        EXPECT_TRUE(c.Multiple_Cells) << file;
        // Splitting at the bar leaves a blank in front of the symbol, which substr(1) drops.
        // Trimmed takes those at the end.
        EXPECT_EQ(Trimmed(std::string_view(Viewer_SpaceGroup().HM_Symbol)), Trimmed(f[1].substr(1))) << file;
        std::istringstream atoms(f[3]);
        std::size_t n = 0;
        // The field holds pairs of a label and a sphere count, in the order of the file's atoms.
        for (std::string label; atoms >> label; ++n) {
            int want = 0;
            atoms >> want;
            ASSERT_LT(n, Atom_List().Atoms.size()) << file;
            EXPECT_EQ(Trimmed(std::string_view(Atom_List().Atoms[n].Data.Label)), label) << file;
            EXPECT_EQ(Spheres(n), want) << file << " " << label;
        }
        // The assertion in the loop catches a model with too few atoms, and this one catches a
        // model with too many.
        EXPECT_EQ(n, Atom_List().Atoms.size()) << file;
    }
}

TEST(StructureFile, MagneticFilesGiveOrbitsAndMomentsOfNumpy) {
    // Fixture lines are gathered under the last "case" line read, and the "end" lines are dropped.
    // The order within a case is kept, because operators and positions are matched by it.
    std::map<std::string, std::vector<std::string>> cases;
    std::string name;
    for (const std::string& line : viewer_tests::Fixture_Rows("vsr_moments.txt")) {
        if (line.rfind("case ", 0) == 0)
            name = line.substr(5);
        else if (line != "end")
            cases[name].push_back(line);
    }
    // Two files share the case "list": they write their operators differently and must give the
    // same orbit and moments.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"mag_uvw.vsr", "list"}, {"mag_mx.vsr", "list"}, {"mag_theta.vsr", "theta"},
        {"mag_centric.vsr", "centric"}, {"mag_spherical.vsr", "spherical"}};
    for (const auto& [file, c] : files) {
        viewer_tests::Fresh_Viewer();
        Read_VSR_File(Fixture(file));
        // Asserted, not just expected, because everything below uses the first magnetic atom and
        // its first component.
        ASSERT_EQ(Magnetic_Atoms().Atoms.size(), 1u) << file;
        const Mag_Atom_Type& a = Magnetic_Atoms().Atoms[0];
        ASSERT_EQ(a.Components.size(), 1u) << file;
        // Without ATOM lines the magnetic atom is an ordinary atom too.
        EXPECT_EQ(Atom_List().Atoms.size(), 1u) << file;
        // Counts the "pos" lines met so far, which is the index into the orbit, so the reader's
        // order of positions is tested too.
        std::size_t pos = 0;
        for (const std::string& line : cases.at(c)) {
            std::istringstream s(line);
            std::string key;
            s >> key;
            if (key == "op") {
                std::string op, msym;
                s >> op >> msym;
                const auto& store = Magnetic_Symmetry();
                // The operator's index is the number of "op" lines before this one. The line's own
                // index is the distance from its address to that of the first line, which works
                // because the loop variable is a reference into the vector. With op, pos, op, the
                // third line has index 2 and one "op" before it, so i is 1.
                const std::size_t i = static_cast<std::size_t>(
                    std::count_if(cases.at(c).begin(), cases.at(c).begin() + (&line - &cases.at(c)[0]),
                                  [](const std::string& l) { return l.rfind("op ", 0) == 0; }));
                ASSERT_LT(i, store.Operators.size()) << file;
                // Blanks are removed and only as many characters as the fixture gives are
                // compared, so stored text that goes on after them still matches.
                EXPECT_EQ(halvane::strings::Remove_Blanks(std::string_view(store.Msym[i][0])).substr(0, msym.size()),
                          msym)
                    << file;
            } else if (key == "pos") {
                const auto v = viewer_tests::Row_Numbers(s);
                ASSERT_LT(pos, a.Orbit.size()) << file;
                for (int i = 0; i < 3; ++i) EXPECT_NEAR(a.Orbit[pos][i], v[i], 1e-6f) << file;
                for (int i = 0; i < 3; ++i) {
                    // A row holds x, y, z and then a real and an imaginary part for each
                    // component: for i = 2 these are v[7] and v[8].
                    const auto z = a.Components[0].Per_Position[pos][i];
                    EXPECT_NEAR(z.real(), v[3 + 2 * i], 2e-6f) << file;
                    EXPECT_NEAR(z.imag(), v[4 + 2 * i], 2e-6f) << file;
                }
                ++pos;
            } else if (key == "moment") {
                const auto v = viewer_tests::Row_Numbers(s);
                // The fixture numbers positions from 1, hence the - 1. The next three numbers are
                // passed on, and the last three are the moment expected.
                const Vec3_SP m = Moment_At(a, static_cast<std::size_t>(v[0]) - 1, {v[1], v[2], v[3]});
                for (int i = 0; i < 3; ++i) EXPECT_NEAR(m[i], v[4 + i], 2e-6f) << file << " " << line;
            }
        }
        // Orbit positions beyond those in the fixture fail here.
        EXPECT_EQ(pos, a.Orbit.size()) << file;
    }
}

TEST(StructureFile, ParenthesesAreBlankedAndTheBlankingEnds) {
    // Each bracket and what it encloses become blanks one for one, so the text keeps its length
    // and the numbers stay apart.
    EXPECT_EQ(Blank_Parentheses("5.431(2) 90(1)"), "5.431    90   ");
    // A closing bracket with no opening one before it stays, while an opening one that is never
    // closed blanks the rest of the text.
    EXPECT_EQ(Blank_Parentheses(")(1"), ")  ");
    EXPECT_EQ(Blank_Parentheses("1.5(3"), "1.5  ");
    EXPECT_EQ(Blank_Parentheses(")(1)(2)x"), ")      x");
}

// Gives n + 2 lines, the head and tail included, so the first repeated line has index 1.
std::vector<std::string> Repeated(const std::string& head, const std::string& line, int n, const std::string& tail) {
    std::vector<std::string> v{head};
    for (int i = 0; i < n; ++i) v.push_back(line);
    v.push_back(tail);
    return v;
}

TEST(StructureFile, BuffersRefuseTheLinesPastThem) {
    struct Row {
        const char* what;
        std::vector<std::string> lines;
        std::size_t operators, msym, vectors;
    };
    // Six more than the 384 operators that fit. Those read before the limit are kept, and the
    // error flag is set.
    const std::vector<std::string> many_ops = Repeated("{", "SYMM x,y,z", 390, "MATOM A Fe 0 0 0");
    // 200 operators fit, but the centre of the lattice would double them to 400, past 384. The
    // doubling is refused as a whole, which leaves 200.
    std::vector<std::string> doubled = Repeated("{", "SYMM x,y,z", 200, "MATOM A Fe 0 0 0");
    // Placed directly after the opening brace, so the lattice is known before the first operator
    // is read.
    doubled.insert(doubled.begin() + 1, "LATTICE -P");
    std::vector<std::string> msym = Repeated("{", "MSYM u,v,w,0", 30, "MATOM A Fe 0 0 0");
    // The MSYM lines belong to the operator above them, so one SYMM line has to come first. Of the
    // 30 that follow, 24 are kept.
    msym.insert(msym.begin() + 1, "SYMM x,y,z");
    const std::vector<std::string> k = Repeated("{", "K 0.5 0 0", 30, "MATOM A Fe 0 0 0");
    const std::vector<Row> rows = {
        {"operators", many_ops, 384, 0, 0},
        {"centric doubling", doubled, 200, 0, 0},
        {"MSYM", msym, 1, 24, 0},
        {"k", k, 0, 0, 24},
    };
    for (const Row& r : rows) {
        viewer_tests::Fresh_Viewer();
        Read_VSR_Lines(r.lines);
        EXPECT_TRUE(VSR_Error) << r.what;
        const auto& s = Magnetic_Symmetry();
        EXPECT_EQ(s.Operators.size(), r.operators) << r.what;
        // Rows that expect no MSYM skip this check; the "k" row has no operator at all, so there
        // would be no first entry to look at.
        if (r.msym) {
            EXPECT_EQ(s.Msym[0].size(), r.msym) << r.what;
        }
        EXPECT_EQ(s.Propagation_Vectors.size(), r.vectors) << r.what;
    }
}

TEST(StructureFile, EdgeCasesOfTheReader) {
    struct Row {
        const char* what;
        std::vector<std::string> lines;
        // Called after the row's lines are read, with the view they gave. The rest is taken from
        // the viewer's shared state at that moment.
        std::function<bool(const Quaternion&)> holds;
    };
    // A function, not a number, because it must count the atoms after each read. The rows capture
    // it by reference, so it has to outlive the table.
    const auto atoms = [] { return Atom_List().Atoms.size(); };
    const auto group = [] { return Trimmed(std::string_view(Viewer_SpaceGroup().HM_Symbol)); };
    // The values are chosen so that a wrong reading shows. In the TITLE row b is 8 from the CELL
    // line, but would be 5 from the title's text. A first box limit of -0.15 or a cell edge of 10
    // is the default that replaces a line that does not read. The two GENR lines are twofold axes:
    // with their product and the identity they make the multiplicity 4. ROTXYZ 90 0 0 turns about
    // x, and the cosine and sine of half of 90 degrees are both 0.7071.
    const std::vector<Row> rows = {
        {"an empty file gives P 1", {}, [&](const Quaternion&) { return group() == "P 1" && atoms() == 0; }},
        {"a TITLE's text is no keyword: its cell is no CELL line",
         {"TITLE an excellent cell 4 5 6 90 90 90", "CELL 7 8 9 90 90 90"},
         [](const Quaternion&) { return Scene().Cell && Scene().Cell->b == 8.0f; }},
        {"a keyword is a whole word: exCELLent and Box1 are none",
         {"CELL 7 8 9 90 90 90 excellent", "ATOM Box1 Fe 0.1 0.2 0.3"},
         [](const Quaternion&) { return Scene().Cell && Scene().Cell->b == 8.0f && (*Scene().Box_Limits)[0] == -0.15f; }},
        {"a CELL line with deviations reads the bare values",
         {"CELL 5.431(2) 5.431(2) 5.431(2) 90 90 90"},
         [](const Quaternion&) { return Scene().Cell && Scene().Cell->a == 5.431f; }},
        {"a CELL line that does not read gives the default cell",
         {"CELL 5 x"},
         [](const Quaternion&) { return Scene().Cell && Scene().Cell->a == 10.0f; }},
        {"SPACEG wins over SPGR on one line",
         {"SPGR F m -3 m SPACEG P n m a"},
         [&](const Quaternion&) { return group() == "P n m a"; }},
        {"after SPACEG, GENR lines are ignored",
         {"SPACEG P -1", "GENR -x,-y,z"},
         [&](const Quaternion&) { return group() == "P -1"; }},
        {"GENR lines build the group and the next line is read again",
         {"GENR -x,-y,z", "GENR -x,y,-z", "CELL 5 6 7 90 90 90"},
         [](const Quaternion&) { return Viewer_SpaceGroup().Multiplicity == 4 && Scene().Cell && Viewer_Generators().size() == 2; }},
        {"a MATOM line outside the block is an ATOM line",
         {"CELL 5 5 5 90 90 90", "MATOM Fe1 Fe 0.1 0.2 0.3"},
         [&](const Quaternion&) { return atoms() == 1 && Magnetic_Atoms().Atoms.empty(); }},
        {"a vector line begins with K: an atom of species K inside the block is an atom",
         {"CELL 5 5 5 90 90 90", "{", "LATTICE P", "MATOM K1 K 0 0 0"},
         [&](const Quaternion&) { return Magnetic_Symmetry().Propagation_Vectors.empty() && atoms() == 1; }},
        {"ATOM lines are ignored inside the block",
         {"CELL 5 5 5 90 90 90", "{", "ATOM Fe1 Fe 0 0 0", "}"},
         [&](const Quaternion&) { return atoms() == 0; }},
        {"ROTXYZ 90 0 0", {"ROTXYZ 90 0 0"},
         [](const Quaternion& q) { return std::abs(q[0] - 0.70710677f) < 1e-6f && std::abs(q[1] - 0.70710677f) < 1e-6f; }},
        {"VIEW 0 0 1 keeps the identity", {"VIEW 0 0 1"},
         [](const Quaternion& q) { return q == Quaternion{1, 0, 0, 0}; }},
        {"ROTAX angle and axis", {"ROTAX 180 0 0 1"},
         [](const Quaternion& q) { return std::abs(q[0]) < 1e-6f && std::abs(q[3] - 1.0f) < 1e-6f; }},
        {"a BOX that does not read gives the default box", {"BOX 0 1 0 1 0"},
         [](const Quaternion&) { return Scene().Box_Limits && (*Scene().Box_Limits)[0] == -0.15f; }},
        {"a BOX past -50 .. 50 is refused", {"BOX -1e9 1e9 0 1 0 1"},
         [](const Quaternion&) { return Scene().Box_Limits && (*Scene().Box_Limits)[1] == 1.15f; }},
        {"NODISPLAY hides the atom and the cell",
         {"CELL 5 5 5 90 90 90 NODISPLAY", "ATOM Na1 Na 0 0 0 NODISPLAY"},
         [](const Quaternion&) { return Scene().Cell->Hide_Cell && Atom_List().Atoms[0].Hidden; }},
        {"molecule mode sets the box to the atoms",
         {"MOLECULE", "CELL 5 5 5 90 90 90", "ATOM A C 0.1 0.2 0.3", "ATOM B C 0.4 0.5 0.6"},
         [](const Quaternion&) { return (*Scene().Box_Limits)[0] == 0.1f && (*Scene().Box_Limits)[5] == 0.6f; }},
        {"an unclosed parenthesis on an ATOM line", {"CELL 5 5 5 90 90 90", "ATOM A C 0.1(1 0.2 0.3"},
         [&](const Quaternion&) { return atoms() == 0; }},
        {"a CONN line enlarges the longest bond", {"CELL 5 5 5 90 90 90", "ATOM A Na 0 0 0", "CONN Na Na 0 3.6"},
         [](const Quaternion&) { return Settings().Max_Conn_Distance == 3.6f && Bond_Rules().Rules.size() == 1; }},
    };
    for (const Row& r : rows) {
        // Rows must not see each other's cell, group or settings, and several of them test
        // defaults.
        viewer_tests::Fresh_Viewer();
        std::vector<std::string> lines;
        // An entry may hold several lines joined by line ends. An empty entry would vanish here,
        // since Split gives no part for it.
        for (const std::string& l : r.lines)
            for (const std::string& part : Split(l, '\n')) lines.push_back(part);
        Quaternion view{};
        Read_VSR_Lines(lines, &view);
        // The group is added to the message because it tells how far the reader got.
        EXPECT_TRUE(r.holds(view)) << r.what << " " << Trimmed(std::string_view(Viewer_SpaceGroup().HM_Symbol));
    }
}

// A file that is no structure file, or whose numbers would draw another picture, leaves the
// model, group included, as it was and says why, naming the file (and the line).
TEST(StructureFile, AFileThatIsNoStructureLeavesTheModelAndSaysWhy) {
    // The good model is loaded once and kept through all the cases, so a faulty file that altered
    // it would fail its own check and those after it.
    viewer_tests::Fresh_Viewer();
    // An empty string means the file was read, and any fault comes back as text. Asserted with the
    // atom count, since "unchanged" needs a known model to start from.
    ASSERT_EQ(Read_VSR_File(Fixture("cscl1.vsr")), "");
    ASSERT_EQ(Atom_List().Atoms.size(), 2u);
    // The folder can be set through the environment and is /tmp otherwise. Creating it again when
    // it exists is no error.
    const std::filesystem::path dir = std::filesystem::path(std::getenv("BREMTOK_TEST_TMP") ? std::getenv("BREMTOK_TEST_TMP") : "/tmp") /
                                      "vistrom_faults";
    std::filesystem::create_directories(dir);
    const auto write = [&](const std::string& name, const std::string& bytes) {
        // Binary mode writes the bytes as given. The unnamed stream is closed at the end of this
        // statement, so the file is complete before the reader opens it.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    };
    // This path is never written, so the name must stay unused by the files below.
    const std::string missing = (dir / "no_such_file.vsr").string();
    const std::string empty = write("empty.vsr", "");
    const std::string binary = write("binary.vsr", std::string("CELL 5 5 5 90 90 90\n\x00\x01\x02\xff ATOM", 30));
    // The BOX line can be read, but a box and a remark do not make a structure without a cell or
    // an atom.
    const std::string bare = write("bare.vsr", "! only a remark\nBOX 0 1 0 1 0 1\n");
    // Items are counted after the keyword: label, species, x, y, so the bad y is item 4.
    const std::string nan_atom = write("nan.vsr", "CELL 8.48 5.398 6.958 90 90 90\nATOM Pb Pb 0.18769 NaN 0.16753\n");
    const std::string huge_cell = write("huge.vsr", "! PbSO4\nCELL 1e308 5.398 6.958 90 90 90\nATOM Pb Pb 0.18769 0.25 0.16753\n");
    const std::string flat_cell = write("flat.vsr", "CELL 8.48 5.398 6.958 90 180 90\n");
    // The keyword is indented and in small letters and is still recognised, so the fault found is
    // the z of 75.
    const std::string far_atom = write("far.vsr", "CELL 5 5 5 90 90 90\n  atom Fe Fe 0.1 0.2 75\n");
    // The words in a CELL field, a coordinate half a number, a file cut inside an ATOM line.
    const std::string word_cell = write("word.vsr", "CELL abc 5.64 5.64 90 90 90\nATOM Na Na 0 0 0\n");
    // In this and the next two files a good number starts the field. A reader that stopped at the
    // first odd character would accept 5.64 or 0.5.
    const std::string two_points = write("points.vsr", "CELL 5.64.0 5.64 5.64 90 90 90\nATOM Na Na 0 0 0\n");
    const std::string glued = write("glued.vsr", "CELL 5.64x197 5.64 5.64 90 90 90\nATOM Na Na 0 0 0\n");
    // The second atom is good, but one bad line refuses the whole file and no part of it is taken.
    const std::string half_x = write("half.vsr", "CELL 5.64 5.64 5.64 90 90 90\nATOM Na Na 0.5x 0 0\nATOM Cl Cl 0.5 0.5 0.5\n");
    // The last line has neither its z nor a line end, so the message has two parts: the missing
    // item, and that the file was cut.
    const std::string cut = write("cut.vsr", "CELL 5.64 5.64 5.64 90 90 90\nATOM Na Na 0 0 0\nATOM Cl Cl 0.5 0");
    // Five numbers where six are needed. Taken in order, the first 90 would become the length c,
    // so the item reported missing is the sixth, gamma.
    const std::string short_cell = write("short.vsr", "CELL 5.64 5.64 90 90 90\nATOM Na Na 0 0 0\n");
    // The label has 23 characters, three more than fit, and is refused, not shortened.
    const std::string long_label = write("label.vsr", "CELL 5 5 5 90 90 90\nATOM Na_in_a_long_named_site Na 0 0 0\n");
    // The SKP line refers to the third propagation vector, but a single K line stands before it.
    const std::string bad_skp = write("skp.vsr", "CELL 5 6 7 90 90 90\n{\nK 0 0 0\nSYMM x,y,z\nMSYM u,v,w,0.0\n"
                                                 "MATOM Co1 Co 0.1 0.2 0.3\nSKP 3 1 1 0 0 0 0 0 0.0\n}\n");
    // The symbol without its last letter is a good one, so the text after it must not be passed
    // over.
    const std::string bad_group = write("group.vsr", "SPACEG P m -3 x\nCELL 5 5 5 90 90 90\n");
    // The expected messages are built from the paths, because the folder depends on the
    // environment.
    const std::pair<std::string, std::string> cases[] = {
        {nan_atom, "ATOM: " + nan_atom + ", line 2, item 4 (y): \"NaN\" is not a finite number"},
        {huge_cell, "CELL: " + huge_cell + ", line 2, item 1 (a): \"1e308\" is past the range of a real"},
        {flat_cell, "CELL: " + flat_cell + ", line 1, item 5 (beta): \"180\" is outside its range above 0 and below 180 degrees"},
        {far_atom, "ATOM: " + far_atom + ", line 2, item 5 (z): \"75\" is outside its range -50 to 50"},
        {word_cell, "CELL: " + word_cell + ", line 1, item 1 (a): \"abc\" is not a number"},
        {two_points, "CELL: " + two_points + ", line 1, item 1 (a): \"5.64.0\" is not a number"},
        {glued, "CELL: " + glued + ", line 1, item 1 (a): \"5.64x197\" is not a number"},
        {half_x, "ATOM: " + half_x + ", line 2, item 3 (x): \"0.5x\" is not a number"},
        {cut, "ATOM: " + cut + ", line 3: \"Cl Cl 0.5 0\" ends before item 5 (z)\nThe file " + cut +
                  " ends inside its line 3, \"ATOM Cl Cl 0.5 0\", which has no line end: the file was cut"},
        {short_cell, "CELL: " + short_cell + ", line 1: \"5.64 5.64 90 90 90\" ends before item 6 (gamma)"},
        {long_label, "ATOM: " + long_label + ", line 2: the label \"Na_in_a_long_named_site\" is longer than the 20 characters it may have"},
        {bad_skp, "SKP: " + bad_skp + ", line 7, item 1 (k index): \"3\" names none of the 1 propagation vectors given"},
        {bad_group, "SPACEG: " + bad_group + ", line 1: the space group \"P m -3 x\" does not read (Set_SpaceGroup: P m -3 x "
                    "is neither a Hermann-Mauguin symbol nor a Hall symbol)"},
        {missing, "The file " + missing + " does not exist"},
        {empty, "The file " + empty + " contains nothing"},
        {binary, "The file " + binary + " is not a text file (line 2 holds the byte 0x00, of no text)"},
        {bare, "The file " + bare + " holds no structure: no CELL and no ATOM line"},
    };
    for (const auto& [file, fault] : cases) {
        // The whole message is compared, so keyword, file, line, item and reason must all be
        // right.
        EXPECT_EQ(Read_VSR_File(file, nullptr, true), fault);
        EXPECT_EQ(Atom_List().Atoms.size(), 2u) << file;
        // The group set by the first file must survive, even where the faulty file fails after
        // naming or building another.
        EXPECT_EQ(Trimmed(std::string_view(Viewer_SpaceGroup().HM_Symbol)), "P m -3 m") << file;
    }
}

}  // namespace
