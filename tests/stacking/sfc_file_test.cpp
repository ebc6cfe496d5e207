// The scattering-factor file: data.sfc against cctbx, atom types by first appearance, the column
// layout by radiation, the limit of 20 types and the listing of legal labels.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "stacking/sfc_file.h"

namespace {

namespace st = bremtok::stacking;
namespace io = halvane::io;

// The build supplies BREMTOK_SOURCE, so the tests read the file in the source tree and not an
// installed copy.
const std::string Shipped = std::string(BREMTOK_SOURCE) + "/resources/data.sfc";

// A model of the given layers (labels per fundamental layer) reading the file at path.
st::Stacking_Model& Layers(const std::vector<std::vector<std::string>>& layers, int rad, const std::string& path)
{
    st::Stacking_Model& m = st::Model();
    st::Reset_Stacking_Model(m);
    m.n_layers = m.n_unique_layers = static_cast<int>(layers.size());
    m.rad_type = rad;
    m.sfc_path = path;
    for (int f = 1; f <= m.n_layers; ++f) {
        m.fund_layer(f) = f;
        const auto& labels = layers[static_cast<std::size_t>(f - 1)];
        m.n_layer_atoms(f) = static_cast<int>(labels.size());
        for (std::size_t k = 0; k < labels.size(); ++k) {
            std::string name = labels[k];
            // Names are four characters wide, padded with blanks; a longer label would be cut.
            name.resize(4, ' ');
            m.atom_name(static_cast<int>(k + 1), f) = name;
        }
    }
    return m;
}

bool Read(st::Stacking_Model& m, std::string* console_text = nullptr)
{
    bremtok_test::Console_Capture console;
    // The file is read only if it could be opened. Whatever the outcome, the unit must be closed
    // again; the check below covers the failures too.
    bool ok = st::Open_Scattering_Factor_File(m) && st::READ_SFC_FILE(m);
    if (console_text) *console_text = console.text();
    EXPECT_FALSE(io::Is_Unit_Open(st::SFC_UNIT));
    return ok;
}

// A data line in the file's columns.
std::string Sfc_Line(std::string label, double first, double b, int z)
{
    label.resize(4, ' ');
    // Counting from 0, the label takes columns 0 to 3, the nine coefficients 4 to 102, b 103 to
    // 113 and z 114 to 116. The tests that damage a field rely on these positions.
    return io::Format("(a4,9f11.6,f11.6,i3)", {label, first, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 0.5, b, z}) + "\n";
}

double Form_Factor(const st::Stacking_Model& m, int t, double s)
{
    // Coefficients alternate amplitude and exponent in four pairs, with the constant ninth: f = c
    // + sum of a * exp(-b * s^2). At s = 0 this is the plain sum of the amplitudes and c.
    double f = m.xray_coef(9, t);
    for (int k = 0; k < 4; ++k) f += m.xray_coef(2 * k + 1, t) * std::exp(-m.xray_coef(2 * k + 2, t) * s * s);
    return f;
}

TEST(StackingSfcFile, ShippedFileMatchesCctbx)
{
    const auto rows = bremtok_test::Fixture_Words("sfc_cctbx.txt", 212);
    for (const auto& w : rows) {
        st::Stacking_Model& m = Layers({{w[0]}}, st::X_RAY, Shipped);
        ASSERT_TRUE(Read(m)) << w[0];
        // Words 1 to 3 of a row are the form factor at s = 0, 0.5 and 1; word 5 is the atomic
        // number used for electrons.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(Form_Factor(m, 1, 0.5 * k), std::stod(w[static_cast<std::size_t>(1 + k)]), 1e-3) << w[0] << " s " << 0.5 * k;
        // Layers returns the shared model that m already refers to, so the assignment changes
        // nothing by itself; the call resets and refills the model for electrons.
        m = Layers({{w[0]}}, st::ELECTRON, Shipped);
        ASSERT_TRUE(Read(m)) << w[0];
        EXPECT_EQ(m.electron_z(1), std::stoi(w[5])) << w[0];
    }
}

TEST(StackingSfcFile, InstalledBesideTheSuiteAndFoundThroughBremtok)
{
    EXPECT_EQ(st::Scattering_Factor_Path(BREMTOK_SUITE), std::string(BREMTOK_SUITE) + "/data.sfc");
    st::Stacking_Model& m = Layers({{"Si", "o"}}, st::NEUTRON, st::Scattering_Factor_Path(BREMTOK_SUITE));
    ASSERT_TRUE(Read(m));
    // Sears (Neutron News 1992): Si 4.1491 fm, O 5.803 fm; the file in 1e-12 cm.
    EXPECT_NEAR(m.neutron_b(1), 0.41491, 2e-5);
    EXPECT_NEAR(m.neutron_b(2), 0.5803, 2e-5);
}

TEST(StackingSfcFile, PathAndWordLength)
{
    // An empty directory gives the bare name, and a slash already at the end is not doubled.
    const std::vector<std::pair<std::string, std::string>> paths = {
        {"", "data.sfc"}, {"/opt/bremtok", "/opt/bremtok/data.sfc"}, {"/opt/bremtok/", "/opt/bremtok/data.sfc"}};
    for (const auto& [dir, path] : paths) EXPECT_EQ(st::Scattering_Factor_Path(dir), path) << dir;
    // The word ends at the first blank, so a leading blank gives 0.
    const std::vector<std::pair<std::string, int>> words = {{"data.sfc   ", 8}, {" data", 0}, {"a b", 1}, {"abc", 3}, {"", 0}};
    for (const auto& [text, n] : words) EXPECT_EQ(st::Word_Length(text), n) << "'" << text << "'";
}

TEST(StackingSfcFile, MissingFileIsAMessage)
{
    bremtok_test::Work_Dir dir("sfc_missing");
    // The directory does not exist, so the open must fail; the reading step and its messages are
    // then skipped.
    st::Stacking_Model& m = Layers({{"Fe"}}, st::X_RAY, (dir.path() / "nowhere" / "data.sfc").string());
    std::string out;
    EXPECT_FALSE(Read(m, &out));
    EXPECT_EQ(out, " => ERROR: Unable to open scattering factor file '" + m.sfc_path + "'.\n");
}

TEST(StackingSfcFile, TypesByFirstAppearanceWithoutCase)
{
    bremtok_test::Work_Dir dir("sfc_types");
    bremtok_test::Write_File("t.sfc", "! header\n" + Sfc_Line("H", 0.1, -0.37, 1) + Sfc_Line("O", 3.0, 0.58, 8) +
                                          Sfc_Line("Fe", 11.0, 0.95, 26) + Sfc_Line("Fe", 99.0, 9.9, 99));
    // The model meets Fe, O, H while the file lists H, O, Fe, so numbers 1, 2 and 3 show that the
    // model sets the order. fe, Fe and FE are one type.
    st::Stacking_Model& m = Layers({{"fe", "O", "Fe"}, {"o", "FE", "h"}}, st::X_RAY, "t.sfc");
    std::string out;
    ASSERT_TRUE(Read(m, &out));
    EXPECT_EQ(out, " => Reading scattering factor datafile't.sfc'. . .\n => Scattering factor data read in.\n");
    EXPECT_EQ(m.n_atom_types, 3);
    EXPECT_EQ(m.type_name(1), "FE  ");
    EXPECT_EQ(m.type_name(2), "O   ");
    EXPECT_EQ(m.type_name(3), "H   ");
    const std::vector<std::vector<int>> types = {{1, 2, 1}, {2, 1, 3}};
    for (int f = 1; f <= 2; ++f)
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(m.atom_type(k, f), types[static_cast<std::size_t>(f - 1)][static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(m.atom_name(1, 1), "fe  ");            // the labels keep their case
    EXPECT_EQ(m.xray_coef(1, 1), 11.0);              // the first Fe line wins
    EXPECT_EQ(m.xray_coef(9, 1), 0.5);
}

struct Radiation_Case {
    const char* what;
    int rad;
    std::string line;
    bool ok;
};

TEST(StackingSfcFile, ColumnsReadByRadiation)
{
    bremtok_test::Work_Dir dir("sfc_radiation");
    const std::string good = Sfc_Line("C", 2.31, 0.6646, 6);
    std::string bad_xray = good;
    // Falls inside the first coefficient, in columns 4 to 14, and turns 2.310000 into 2.3x.y.z.
    bad_xray.replace(10, 5, "x.y.z");
    std::string bad_neutron = good;
    // Falls inside the neutron field, columns 103 to 113.
    bad_neutron.replace(106, 4, "?!?!");
    // Damage matters only in a field the radiation needs: neutrons skip the coefficients and
    // X-rays skip the neutron field. Electrons also fail on a damaged neutron field, which stands
    // before the atomic number. A line that ends early is accepted.
    const std::vector<Radiation_Case> cases = {
        {"neutron, X-ray fields damaged", st::NEUTRON, bad_xray, true},
        {"x-ray, X-ray fields damaged", st::X_RAY, bad_xray, false},
        {"electron, neutron field damaged", st::ELECTRON, bad_neutron, false},
        {"x-ray, neutron field damaged", st::X_RAY, bad_neutron, true},
        {"electron, short line", st::ELECTRON, "C      1.5\n", true},
    };
    for (const auto& c : cases) {
        bremtok_test::Write_File("r.sfc", Sfc_Line("H", 0.5, -0.37, 1) + c.line);
        st::Stacking_Model& m = Layers({{"c"}}, c.rad, "r.sfc");
        std::string out;
        EXPECT_EQ(Read(m, &out), c.ok) << c.what << "\n" << out;
        if (!c.ok) {
            EXPECT_NE(out.find(" => ERROR reading scattering factor data: "), std::string::npos) << c.what;
        }
    }
    st::Stacking_Model& m = Layers({{"c"}}, st::ELECTRON, "r.sfc");
    bremtok_test::Write_File("r.sfc", good);
    ASSERT_TRUE(Read(m));
    EXPECT_EQ(m.xray_coef(1, 1), 2.31);
    EXPECT_EQ(m.xray_coef(2, 1), 1.0);
    EXPECT_EQ(m.electron_z(1), 6);
    m = Layers({{"c"}}, st::NEUTRON, "r.sfc");
    ASSERT_TRUE(Read(m));
    EXPECT_EQ(m.neutron_b(1), 0.6646);
    // Layers has reset the model, so 0 shows that neutron reading leaves the coefficients alone.
    EXPECT_EQ(m.xray_coef(1, 1), 0.0);
}

std::vector<std::string> Labels(int n, int from = 0)
{
    std::vector<std::string> v;
    // Letter from the tens, digit from the units: k = 0 gives A0, 12 gives B2 and 23 gives C3.
    for (int k = from; k < from + n; ++k) v.push_back(std::string(1, static_cast<char>('A' + k / 10)) + static_cast<char>('0' + k % 10));
    return v;
}

TEST(StackingSfcFile, TwentyTypesAndNoMore)
{
    bremtok_test::Work_Dir dir("sfc_limit");
    std::string file = Sfc_Line("H", 0.5, -0.37, 1);
    for (const auto& l : Labels(21)) file += Sfc_Line(l, 1.0, 0.1, 5);
    bremtok_test::Write_File("l.sfc", file);
    std::vector<std::string> twenty = Labels(20);
    // Twelve labels in the first layer and eight in the second: the limit of 20 is on the whole
    // model, not on a layer.
    st::Stacking_Model& m = Layers({std::vector<std::string>(twenty.begin(), twenty.begin() + 12),
                                    std::vector<std::string>(twenty.begin() + 12, twenty.end())},
                                   st::X_RAY, "l.sfc");
    EXPECT_TRUE(Read(m));
    EXPECT_EQ(m.n_atom_types, 20);

    // Labels(9, 12) runs from B2 to C0. C0 is the twenty-first type, so the failure names layer 2
    // and lists the twenty before it.
    m = Layers({std::vector<std::string>(twenty.begin(), twenty.begin() + 12), Labels(9, 12)}, st::X_RAY, "l.sfc");
    std::string out;
    EXPECT_FALSE(Read(m, &out));
    std::string expected = " => Reading scattering factor datafile'l.sfc'. . .\n => There are too many types of atoms in layer  2\n"
                           " => Atoms recorded so far are:\n";
    for (int t = 1; t <= 20; ++t) expected += io::Format("(a,i2,3x,a)", {"        Atom type ", t, Labels(20)[static_cast<std::size_t>(t - 1)] + "  "}) + "\n";
    expected += " => Maximum number of types allowed is 20\n";
    EXPECT_EQ(out, expected);
}

TEST(StackingSfcFile, ListingOfLegalLabels)
{
    bremtok_test::Work_Dir dir("sfc_listing");
    std::string file = "! header\n";
    file += Sfc_Line("H", 0.5, -0.37, 1);
    for (const auto& l : Labels(24)) file += Sfc_Line(l, 1.0, 0.1, 5);
    bremtok_test::Write_File("s.sfc", file);

    std::string listing = " Legal atom types are: \n  'H   ' ";
    const auto labels = Labels(24);
    for (std::size_t k = 0; k < labels.size(); ++k) {
        listing += "'" + labels[k] + "  ' ";
        // Ten labels go on a line. H is the first, so the breaks follow the ninth and nineteenth
        // of the others, k = 8 and 18; the last line holds five.
        if (k == 8 || k == 18) listing += "\n  ";
    }
    listing += "\n";
    {
        st::Stacking_Model& m = Layers({}, st::X_RAY, "s.sfc");
        bremtok_test::Console_Capture console;
        st::LIST_SFC_TYPES(m);
        EXPECT_EQ(console.text(), listing);
        EXPECT_FALSE(io::Is_Unit_Open(st::SFC_UNIT));
    }
    // Three missing types: each its error line and the whole listing.
    st::Stacking_Model& m = Layers({{"A0", "Zz", "Yy"}, {"xX", "h"}}, st::X_RAY, "s.sfc");
    std::string out;
    EXPECT_FALSE(Read(m, &out));
    std::string expected = " => Reading scattering factor datafile's.sfc'. . .\n";
    // A0 and h are found. The others are reported in upper case and in order of first appearance,
    // and the search goes on after a missing one.
    for (const char* t : {"ZZ  ", "YY  ", "XX  "})
        expected += std::string(" => ERROR: Data for atom '") + t + "' NOT FOUND IN FILE 's.sfc'\n" + listing;
    EXPECT_EQ(out, expected);
}

TEST(StackingSfcFile, RefusesAModelBeyondItsTables)
{
    st::Stacking_Model& m = Layers({{"Fe"}}, st::X_RAY, Shipped);
    // Only the count is raised, to 201; no names are added. The model has to be refused before
    // that count is used to index the tables.
    m.n_layer_atoms(1) = st::MAX_A + 1;
    std::string out;
    EXPECT_FALSE(Read(m, &out));
    EXPECT_NE(out.find(" => ERROR: The stacking model exceeds its tables: number of atoms in a layer = 201, at most 200"),
              std::string::npos)
        << out;
}

}  // namespace
