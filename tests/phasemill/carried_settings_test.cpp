// Phasemill as a process on CIF files of structures on sheared axes about a moved origin (cctbx's
// change of basis, scripts/make_carried_setting_fixtures.py): the note the console and the control
// file give must say how the atoms went. Its change of basis (a'=..., b'=..., c'=...) and origin,
// or the shift of "Atoms moved by", taken as written and applied to the written coordinates, give
// the file's own coordinates back: an origin with its parts in the wrong order or sign does not.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "phasemill/phasemill_files.h"

namespace {

using bremtok_test::Lines_Of;
using bremtok_test::Read_Back;
using bremtok_test::Read_File;
using bremtok_test::Run_Phasemill;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

const std::string Folder = std::string(BREMTOK_SOURCE) + "/tests/phasemill/fixtures/carried/";

using Vec = std::array<double, 3>;

// A number as a note writes it: "1/8", "-3/8", "0", "2".
double Fraction(const std::string& s)
{
    const std::size_t slash = s.find('/');
    return slash == std::string::npos ? std::stod(s) : std::stod(s.substr(0, slash)) / std::stod(s.substr(slash + 1));
}

// "(-3/8,-1/4,0)"
Vec Vector_Of(const std::string& s)
{
    Vec v{};
    std::string body = s.substr(1, s.size() - 2);
    std::istringstream in(body);
    std::string part;
    for (double& x : v) {
        std::getline(in, part, ',');
        x = Fraction(part);
    }
    return v;
}

// The coefficients of a, b, c in an axis as a note writes it: "-a-b", "b+c", "1/2a+b".
Vec Axis_Of(const std::string& s)
{
    Vec v{};
    std::size_t i = 0;
    while (i < s.size()) {
        const double sign = s[i] == '-' ? -1.0 : 1.0;
        if (s[i] == '-' || s[i] == '+') ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != 'a' && s[j] != 'b' && s[j] != 'c') ++j;
        EXPECT_LT(j, s.size()) << s;
        if (j >= s.size()) break;
        v[static_cast<std::size_t>(s[j] - 'a')] += sign * (j > i ? Fraction(s.substr(i, j - i)) : 1.0);
        i = j + 1;
    }
    return v;
}

// x_file = P x_written + origin, P's columns the new axes in the file's.
struct Carry_Words {
    std::array<Vec, 3> axes{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    Vec origin{};
};

Carry_Words Words_Of(const std::string& note)
{
    Carry_Words w;
    const std::string moved = "Atoms moved by ", carried = " by a'=", origin = "  -> Origin: ";
    if (note.starts_with(moved)) {
        const Vec s = Vector_Of(note.substr(moved.size(), note.find(')') + 1 - moved.size()));
        for (std::size_t i = 0; i < 3; ++i) w.origin[i] = -s[i];
        return w;
    }
    const std::size_t by = note.find(carried), at = note.find(origin);
    EXPECT_TRUE(note.starts_with("Cell and atoms carried to ") && by != std::string::npos && at != std::string::npos) << note;
    if (by == std::string::npos || at == std::string::npos) return w;
    // "a'=-a, b'=-a-b, c'=c"
    std::istringstream in(note.substr(by + 4, at - by - 4));
    std::string part;
    for (Vec& axis : w.axes) {
        std::getline(in, part, ',');
        const std::size_t eq = part.find('=');
        axis = Axis_Of(part.substr(eq + 1));
    }
    const std::size_t from = at + origin.size();
    w.origin = Vector_Of(note.substr(from, note.find(')', from) + 1 - from));
    return w;
}

struct Carried_File {
    std::string name;
    std::map<std::string, Vec> sites;
};

std::vector<Carried_File> Files()
{
    std::vector<Carried_File> files;
    for (const std::string& line : Lines_Of(Read_File(Folder + "carried.txt"))) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "FILE") {
            files.emplace_back();
            in >> files.back().name;
        } else if (tag == "SITE") {
            std::string label;
            Vec x{};
            in >> label >> x[0] >> x[1] >> x[2];
            files.back().sites[label] = x;
        }
    }
    return files;
}

TEST(PhasemillCarriedSettings, TheNoteTakesTheWrittenAtomsBackToTheFile)
{
    const std::vector<Carried_File> files = Files();
    ASSERT_EQ(files.size(), 9u);
    int carried = 0;
    for (const Carried_File& f : files) {
        SCOPED_TRACE(f.name);
        Work_Dir dir("phasemill_carried");
        Write_File(f.name, Read_File(Folder + f.name));
        Write_File("list.buf", f.name + "\n");
        const auto p = Run_Phasemill({"list.buf"});
        ASSERT_EQ(p.status, 0) << p.out;
        // The note, on the console and as the control file's comment, the same words.
        std::string note;
        for (const std::string& line : Lines_Of(p.out))
            if (line.starts_with(" =>   ")) note = line.substr(6);
        ASSERT_FALSE(note.empty()) << p.out;
        EXPECT_NE(Read_File("list.pcr").find("\n! " + note + "\n"), std::string::npos);
        carried += note.starts_with("Cell and atoms carried") ? 1 : 0;
        const Carry_Words w = Words_Of(note);
        bool moved = false;
        for (double o : w.origin) moved = moved || o != 0.0;
        EXPECT_TRUE(moved) << note;

        const bremtok::engine::Job_Model& m = Read_Back("list");
        ASSERT_EQ(m.Phases.Nat(1), static_cast<int>(f.sites.size()));
        for (int k = 1; k <= m.Phases.Nat(1); ++k) {
            const std::string label(m.Atoms.Atom(k).trimmed());
            ASSERT_EQ(f.sites.count(label), 1u) << label;
            const Vec& want = f.sites.at(label);
            for (std::size_t i = 0; i < 3; ++i) {
                double x = w.origin[i];
                for (std::size_t j = 0; j < 3; ++j) x += w.axes[j][i] * m.Atoms.Atom_Par(k, static_cast<int>(j) + 1);
                const double d = x - want[i];
                EXPECT_NEAR(d - std::round(d), 0.0, 5e-5) << note << "\n" << label << " coordinate " << i + 1;
            }
        }
    }
    EXPECT_EQ(carried, 8);  // and one setting a table row has, only moved
}

}  // namespace
