// Wyckoff positions derived from the operators of a group, without the Wyckoff tables, and the
// two tools that write them beside the tabulated ones.
#include "tools/keltam/wyckoff_tools.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_set>

#include "halvane/base/fixed_text.h"
#include "halvane/base/small_solvers.h"
#include "halvane/base/tolerance.h"
#include "halvane/base/units.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_listing.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "halvane/symmetry/symbolic_orbits.h"
#include "halvane/symmetry/symmetry_elements.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "tools/keltam/menus.h"

namespace bremtok::keltam {

namespace io = halvane::io;
namespace text = halvane::text;
namespace sym = halvane::symmetry;
namespace m3 = halvane::math3d;
namespace mg = halvane::mathgen;

namespace {

float Frac(float v)
{
    const float s = v + 10.0f;
    return s - std::floor(s);
}

int Free_Count(const Location& loc)
{
    return static_cast<int>(std::count_if(loc.f.begin(), loc.f.end(), [](int k) { return k != 0; }));
}

bool Same_Free_Mask(const m3::Vec3_I& a, const m3::Vec3_I& b)
{
    for (std::size_t i = 0; i < 3; ++i)
        if ((a[i] != 0) != (b[i] != 0)) return false;
    return true;
}

int Parameter_Count(const m3::Vec3_I& f)
{
    int n = 0;
    for (int k = 1; k <= 3; ++k) n += std::find(f.begin(), f.end(), k) != f.end();
    return n;
}

// A stored text with its split, made once instead of at every comparison.
struct Stored_Text {
    std::string text;
    Location split;
};

class Derivation {
public:
    explicit Derivation(const sym::Space_Group_Type& spg) : spg_(spg) {}

    std::vector<Derived_Orbit> Run()
    {
        Main_Pass();
        Line_Pass();
        return std::move(orbits_);
    }

private:
    const sym::Space_Group_Type& spg_;
    std::vector<Derived_Orbit> orbits_;
    std::vector<Stored_Text> stored_;
    std::unordered_set<std::string> texts_;

    int Operators() const { return std::min<int>(spg_.Multiplicity, static_cast<int>(spg_.Ops.size())); }
    int Centrings() const
    {
        return std::clamp<int>(spg_.Num_Centring, 0, static_cast<int>(spg_.Centring_Vectors.size()));
    }

    bool Is_Stored(const std::string& t) const { return texts_.count(t) != 0; }

    Location Shifted(const Location& loc, const m3::Vec3_SP& c, bool negated) const
    {
        Location l = loc;
        for (std::size_t i = 0; i < 3; ++i) l.p[i] = Frac(negated ? c[i] - loc.p[i] : loc.p[i] + c[i]);
        return l;
    }

    bool Structure_Match(const Location& l) const
    {
        for (const Stored_Text& s : stored_) {
            if (mg::Is_Equal_Vector_I(l.f, s.split.f, 3)) {
                m3::Vec3_SP p = s.split.p;
                for (std::size_t i = 0; i < 3; ++i)
                    if (l.f[i] != 0) p[i] = 0.0f;
                if (mg::Is_Equal_Vector_R(l.p, p, 3)) return true;
            } else if (Same_Free_Mask(l.f, s.split.f) && Parameter_Count(l.f) == Parameter_Count(s.split.f) &&
                       mg::Is_Equal_Vector_R(l.p, s.split.p, 3)) {
                // A line such as x,x,0 frees the coordinates of the plane x,y,0 but is not that plane.
                return true;
            }
        }
        return false;
    }

    bool Rejected(const Location& cand, const std::string& t) const
    {
        if (Is_Stored(t)) return true;
        const int free = Free_Count(cand);
        for (int n = 0; n < Centrings(); ++n) {
            const m3::Vec3_SP& c = spg_.Centring_Vectors[static_cast<std::size_t>(n)];
            Location plus = Shifted(cand, c, false);
            Normalise_Location(plus);
            if (Is_Stored(Location_Text(plus))) return true;
            if (free >= 1) {
                Location minus = Shifted(cand, c, true);
                Location negated = minus;
                for (float& v : negated.c) v = -v;
                if (Is_Stored(Location_Text(negated))) return true;
                if (free == 1) {
                    Normalise_Location(minus);
                    if (Is_Stored(Location_Text(minus))) return true;
                }
            }
            if ((free == 1 || free == 2) && Structure_Match(plus)) return true;
        }
        return false;
    }

    void Add(const std::string& t)
    {
        std::vector<std::string> orbit(sym::Max_Orbit_Positions, std::string(40, ' '));
        int n = 0;
        sym::Get_Symbolic_Orbit(spg_, t, n, orbit);
        sym::Symmetry_Error = false;
        Derived_Orbit o;
        o.Positions.assign(orbit.begin(), orbit.begin() + n);
        for (std::string& s : o.Positions) s = std::string(text::Trimmed(s));
        o.Multp = spg_.Num_Centring * n;
        for (const std::string& s : o.Positions) {
            stored_.push_back({s, Split_Position_Text(s)});
            texts_.insert(s);
        }
        orbits_.push_back(std::move(o));
    }

    void Main_Pass()
    {
        for (int i = 2; i <= Operators(); ++i) {
            const sym::Symmetry_Operator_Type& op = spg_.Ops[static_cast<std::size_t>(i - 1)];
            std::string symbol(40, ' ');
            sym::Get_Symmetry_Symbol_Operator(op, symbol);
            symbol = text::Adjust_Left(symbol);
            if (std::string_view("tabcdng").find(symbol[0]) != std::string_view::npos) continue;
            if (symbol.find('(') != std::string::npos) continue;
            m3::Mat3_I w = op.Rot;
            for (std::size_t k = 0; k < 3; ++k) w[k][k] -= 1;
            for (int s = 0; s < 8; ++s) {
                const m3::Vec3_SP shift{float(s / 4), float(s / 2 % 2), float(s % 2)};
                m3::Vec3_SP b{};
                for (std::size_t k = 0; k < 3; ++k) b[k] = -(op.Tr[k] + shift[k]);
                Location cand;
                m3::Solve_Linear_System_3x3(w, b, cand.p, cand.c, cand.f);
                for (float& v : cand.p) v = Frac(v);
                Normalise_Location(cand);
                const std::string t = Location_Text(cand);
                if (!orbits_.empty() && Rejected(cand, t)) continue;
                Add(t);
            }
        }
    }

    void Line_Pass()
    {
        const std::size_t main_count = orbits_.size();
        for (std::size_t l = 0; l < main_count; ++l) {
            const int multp = orbits_[l].Multp;
            if (multp == 1 || orbits_[l].Positions.empty()) continue;
            Location y = Split_Position_Text(orbits_[l].Positions[0]);
            if (Free_Count(y) != 1) continue;
            const std::size_t o = static_cast<std::size_t>(std::find_if(y.f.begin(), y.f.end(), [](int k) { return k != 0; }) - y.f.begin());
            for (int f = 0; f < 8; ++f) {
                y.p[o] = static_cast<float>(f) * 0.125f;
                int u = 0;
                for (int i = 1; i <= Operators(); ++i) {
                    m3::Vec3_SP image = sym::Apply_Symmetry_Operator(spg_.Ops[static_cast<std::size_t>(i - 1)], y.p);
                    for (float& v : image) v = Frac(v);
                    if (mg::Is_Equal_Vector_R(image, y.p, 3)) ++u;
                }
                if (u == 0 || spg_.Multiplicity / u >= multp) continue;
                const Location point{y.p, {}, {}};
                const std::string t = Location_Text(point);
                if (Is_Stored(t)) continue;
                bool known = false;
                for (int n = 0; n < Centrings() && !known; ++n)
                    known = Is_Stored(Location_Text(Shifted(point, spg_.Centring_Vectors[static_cast<std::size_t>(n)], false)));
                if (!known) Add(t);
            }
        }
    }
};

}  // namespace

Location Split_Position_Text(std::string_view position)
{
    Location loc;
    m3::Mat3_I a{};
    sym::Read_Xyz_Operator(position, 1, a, &loc.p, false);
    sym::Symmetry_Error = false;
    for (std::size_t col = 0; col < 3; ++col)
        for (std::size_t row = 0; row < 3; ++row)
            if (a[row][col] != 0) {
                loc.f[row] = static_cast<int>(col) + 1;
                loc.c[row] = static_cast<float>(a[row][col]);
            }
    return loc;
}

int Normalise_Location(Location& loc)
{
    const int free = Free_Count(loc);
    for (std::size_t i = 0; i < 3; ++i) {
        if (loc.f[i] == 0) continue;
        loc.c[i] = 1.0f;
        loc.p[i] = 0.0f;
        if (free == 1) loc.f[i] = static_cast<int>(i) + 1;
    }
    return 3 - free;
}

std::string Location_Text(const Location& loc)
{
    std::string t(40, ' ');
    sym::Build_Location_String(loc.p, loc.c, loc.f, t);
    return std::string(text::Trimmed(t));
}

std::vector<Derived_Orbit> Derive_Wyckoff(const sym::Space_Group_Type& spg) { return Derivation(spg).Run(); }

bool Derive_Wyckoff_Positions(const sym::Space_Group_Type& spg, std::string_view file_name)
{
    const std::vector<Derived_Orbit> derived = Derive_Wyckoff(spg);
    const int unit = io::Lowest_Free_Unit();
    io::Open_Options options;
    options.status = io::Open_Status::Replace;
    options.action = io::Open_Action::Write;
    options.atomic_replace = true;
    if (unit < 0 || io::Open_Unit(unit, file_name, options) != 0) return false;
    if (static_cast<int>(derived.size()) != spg.Wyckoff.Num_Orbits) {
        sym::Write_Wyckoff_Positions(spg.Wyckoff, spg.HM_Symbol.str(), unit);
        // A record holds 26 positions: the listing stops there, the count above does not.
        sym::Wyckoff_Type record;
        record.Num_Orbits = std::min<int>(static_cast<int>(derived.size()), sym::Max_Wyckoff_Orbits);
        for (std::size_t k = 0; k < static_cast<std::size_t>(record.Num_Orbits); ++k) {
            record.Orbits[k].Multp = derived[k].Multp;
            record.Orbits[k].Num_Positions = static_cast<int>(derived[k].Positions.size());
            for (std::size_t p = 0; p < derived[k].Positions.size(); ++p) record.Orbits[k].Positions[p] = derived[k].Positions[p];
        }
        sym::Write_Wyckoff_Positions(record, spg.HM_Symbol.str(), unit);
    }
    return io::Close_Unit(unit) == 0;
}

std::optional<std::string> Batch_Symbol(std::string_view line)
{
    const std::string record = text::Pad(line.substr(0, std::min<std::size_t>(line.size(), 40)), 40);
    if (record.compare(0, 4, "SPGR") != 0) return std::nullopt;
    return text::Pad(record.substr(11), 40);
}

namespace {

std::string Output_Name(const Console& con) { return con.output_path ? con.output_path(Wyckoff_File) : std::string(Wyckoff_File); }

// Derives and writes; a file that cannot be written is said so.
void Derive_And_Report(Console& con, const sym::Space_Group_Type& spg)
{
    if (!Derive_Wyckoff_Positions(spg, Output_Name(con)))
        con.Line(" => The file " + std::string(Wyckoff_File) + " cannot be written");
}

}  // namespace

void Wyckoff_Information_Tool(Console& con)
{
    static constexpr std::array<std::string_view, 7> screen{" ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ",
                                                            "             Wyckoff Information ",
                                                            "        ===========================", " ", " "};
    halvane::symtab::Load_SpaceGroup_Table();
    sym::Space_Group_Type spg;
    for (;;) {
        Show_Screen(con, screen);
        const Entry e = Enter_Space_Group(con, " Space Group (HM/Hall/Num): ", 40, spg);
        if (e == Entry::Leave) return;
        if (e == Entry::Again) continue;
        Derive_And_Report(con, spg);
        con.Free(" ");
        con.Pause();
        return;
    }
}

void Wyckoff_Batch_Tool(Console& con)
{
    static constexpr std::array<std::string_view, 7> screen{" ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ",
                                                            "             Wyckoff Information ",
                                                            "         ===========================", " ", " "};
    halvane::symtab::Load_SpaceGroup_Table();
    Show_Screen(con, screen);
    const int unit = io::Lowest_Free_Unit();
    io::Open_Options options;
    options.status = io::Open_Status::Old;
    options.action = io::Open_Action::Read;
    if (unit < 0 || io::Open_Unit(unit, "itgen.spg", options) != 0) {
        con.Line(" ");
        con.Line(" The file ITGEN.SPG is not present or some problems are present");
        con.Line(" ");
        return;
    }
    sym::Space_Group_Type spg;
    for (std::string line; io::Read_Record(unit, line) == 0;) {
        const auto symbol = Batch_Symbol(line);
        if (!symbol) continue;
        con.Line(" Grupo Espacial: " + *symbol);
        sym::Set_SpaceGroup(*symbol, spg);
        // The record of a refused symbol is not a group: it is said so and skipped.
        if (sym::Symmetry_Error) {
            con.Line(sym::Symmetry_Error_Message.trimmed());
            continue;
        }
        Derive_And_Report(con, spg);
    }
    io::Close_Unit(unit);
    con.Free(" ");
    con.Pause();
}

}  // namespace bremtok::keltam
