// The structure-file reader.
#include "viewer/structure_file.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <thread>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/vector3d.h"
#include "halvane/base/words.h"
#include "halvane/symmetry/operator_text.h"
#include "viewer/atoms.h"
#include "viewer/bonds.h"
#include "viewer/element_defaults.h"
#include "viewer/magnetic.h"
#include "viewer/model.h"
#include "viewer/polyhedra.h"
#include "viewer/scene.h"

namespace bremtok::vistrom {

bool VSR_Error = false;
halvane::Error_Message VSR_Error_Message;

namespace io = halvane::io;
namespace strings = halvane::strings;
namespace sym = halvane::symmetry;
using math3d::Vec3_SP;

halvane::cells::Cell_Type& VSR_Cell() {
    static halvane::cells::Cell_Type c;
    return c;
}

std::string& VSR_Title() {
    static std::string title;
    return title;
}

std::vector<std::string>& Viewer_Generators() {
    static std::vector<std::string> g;
    return g;
}

std::string Blank_Parentheses(std::string_view text) {
    std::string t(text);
    std::size_t from = 0;
    while ((from = t.find('(', from)) != std::string::npos) {
        // The ")" is looked for after the "(", so a ")" before it cannot stop the blanking.
        std::size_t to = t.find(')', from);
        if (to == std::string::npos) to = t.size() - 1;
        std::fill(t.begin() + static_cast<std::ptrdiff_t>(from), t.begin() + static_cast<std::ptrdiff_t>(to) + 1, ' ');
        from = to + 1;
    }
    return t;
}

namespace {

constexpr std::size_t Line_Length = 256;
constexpr std::size_t Value_Length = 132;
// Coordinates and box limits past this would make the loops over cells endless in practice.
constexpr float Max_Fraction = 50.0f;
constexpr float Max_Cell_Length = 1000.0f;

void Refuse(std::string_view why) { halvane::Set_Error(VSR_Error, VSR_Error_Message, why); }

std::string Left(std::string_view s) {
    const std::size_t i = s.find_first_not_of(' ');
    return i == std::string_view::npos ? std::string() : std::string(s.substr(i));
}

std::string Trim(std::string_view s) {
    std::string t = Left(s);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

bool Has(const std::string& upper, std::string_view key) { return upper.find(key) != std::string::npos; }

// The text after the first occurrence of key, from the line as read.
std::string After(const std::string& line, const std::string& upper, std::string_view key) {
    const std::size_t at = upper.find(key);
    return at == std::string::npos ? std::string() : line.substr(at + key.size());
}

std::string Values_Of(const std::string& line, const std::string& upper, std::string_view key) {
    return Blank_Parentheses(After(line, upper, key).substr(0, Value_Length));
}

// Reals read free-format into out; the values that read stay even when a later one fails.
bool Read_Reals(std::string_view text, std::span<float> out) {
    if (!strings::First_Non_Finite_Word(text).empty()) return false;
    std::vector<float> v(out.begin(), out.end());
    std::vector<io::In_Item> items;
    for (float& x : v) items.emplace_back(x);
    const int status = io::Read_List_Internal(text, std::span<const io::In_Item>(items));
    std::copy(v.begin(), v.end(), out.begin());
    return status == 0;
}

bool Read_Real(std::string_view text, float& x) { return Read_Reals(text, std::span<float>(&x, 1)); }

struct Reader {
    Reader(const std::vector<std::string>& l, Quaternion* v) : lines(l), view(v) {}
    const std::vector<std::string>& lines;
    std::size_t next = 0;
    Quaternion* view;
    std::string line, upper;

    // The next line, left-adjusted, with its upper-case copy; false at the end.
    bool Read() {
        if (next >= lines.size()) return false;
        line = Left(std::string_view(lines[next]).substr(0, std::min(lines[next].size(), Line_Length)));
        upper = strings::U_Case(line);
        ++next;
        return true;
    }
    void Step_Back() { --next; }
    static bool Comment(const std::string& l) { return !l.empty() && (l[0] == '!' || l[0] == '#'); }

    // Reader state.
    std::optional<float> current_radius;
    float scale = 1.0f;
    bool group = false, spherical = false, in_block = false, list_mode = false, centric = false;
    bool group_given = false, generators_allowed = true, operators_allowed = true;
    bool after_symm = false, stored = false, list_read = false;
    int atoms_read = 0;
    std::string lattice;
    std::vector<Vec3_SP> k;
    std::vector<std::string> ops;
    std::vector<std::vector<std::string>> msym;
    // The pending magnetic atom.
    bool pending = false;
    std::string m_label, m_species;
    Vec3_SP m_pos{}, last_pos{};
    Envelope_Options m_env;

    void Run();
    void Line_Keywords();
    void View_Keywords();
    void Collect_Group(std::string_view key, bool fixed);
    void Bond_Line(std::string_view key, std::size_t width, bool hidden, const std::optional<Rgba>& colour);
    void Atom_Line(std::string_view key);
    void Vectors(std::string_view first_key, std::string_view next_key);
    void Operator_List();
    void Matom();
    void Skp();
    bool Components_Of(std::vector<Moment_Component_Input>& out);
};

std::vector<std::string> Words_Of(std::string_view text, int& count) {
    std::vector<std::string> w(10, std::string(50, ' '));
    strings::Split_Words(text, w, count);
    count = std::min(count, 10);
    return w;
}

void Reader::Atom_Line(std::string_view key) {
    int n = 0;
    const auto w = Words_Of(Values_Of(line, upper, key), n);
    const std::string label = n >= 1 ? Trim(w[0]).substr(0, 10) : "";
    const std::string species = n >= 2 ? Trim(w[1]).substr(0, 2) : "";
    bool z_read = false;
    for (int i = 0; i < 3; ++i)
        if (n >= 3 + i) {
            float x = last_pos[i];
            const bool ok = Read_Real(w[static_cast<std::size_t>(2 + i)], x);
            if (ok) last_pos[i] = x;
            if (i == 2) z_read = ok;
        }
    if (key == "MATOM") {
        m_label = label;
        m_species = species;
    }
    if (!z_read) return;
    for (float c : last_pos)
        if (std::abs(c) > Max_Fraction) {
            Refuse(" A coordinate outside -50 .. 50 refused: " + Trim(line).substr(0, 100));
            return;
        }
    if (key == "MATOM") {
        m_pos = last_pos;
        pending = true;
        if (atoms_read > 0) return;
    } else {
        ++atoms_read;
    }
    Viewer_Settings& s = Settings();
    for (int i = 0; i < 3; ++i) {
        s.Atom_Extent_Min[i] = std::min(s.Atom_Extent_Min[i], last_pos[i]);
        s.Atom_Extent_Max[i] = std::max(s.Atom_Extent_Max[i], last_pos[i]);
    }
    float radius = Default_Element_Radius(species);
    if (Has(upper, "RADIUS")) Read_Real(After(line, upper, "RADIUS"), radius);
    std::optional<Rgba> colour;
    if (Has(upper, "COLOR")) colour = s.Current_Colour;
    Add_Atom(label, species, last_pos, 0.5f, radius, Has(upper, "NODISPLAY"), colour);
}

void Reader::View_Keywords() {
    if (!view) return;
    constexpr float deg = 0.017453292519943295f;
    if (Has(upper, "VIEW")) {
        float v[3];
        if (Read_Reals(After(line, upper, "VIEW"), v)) {
            const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            if (len > 1e-5f) {
                Vec3_SP axis{-v[1] / len, v[0] / len, 0.0f};
                const float al = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1]);
                if (al > 1e-5f) {
                    axis = {axis[0] / al, axis[1] / al, 0.0f};
                    *view = Quaternion_From_Angle_Axis(std::acos(std::clamp(v[2] / len, -1.0f, 1.0f)) / deg, axis);
                }
            }
        }
    }
    if (Has(upper, "ROTXYZ")) {
        float a[3];
        if (Read_Reals(After(line, upper, "ROTXYZ"), a))
            *view = Quaternion_Product(Quaternion_From_Angle_Axis(a[2], {0, 0, 1}),
                                       Quaternion_Product(Quaternion_From_Angle_Axis(a[1], {0, 1, 0}),
                                                          Quaternion_From_Angle_Axis(a[0], {1, 0, 0})));
    }
    if (Has(upper, "ROTAX")) {
        float a[4];
        if (Read_Reals(After(line, upper, "ROTAX"), a)) *view = Quaternion_From_Angle_Axis(a[0], {a[1], a[2], a[3]});
    }
    if (Has(upper, "SPHER")) {
        float a[2];
        if (Read_Reals(After(line, upper, "SPHER"), a)) {
            const float phi = a[0] * deg, theta = a[1] * deg;
            Vec3_SP axis{-std::sin(theta) * std::sin(phi), std::sin(theta) * std::cos(phi), 0.0f};
            const float al = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1]);
            if (al > 1e-5f) *view = Quaternion_From_Angle_Axis(a[1], {axis[0] / al, axis[1] / al, 0.0f});
        }
    }
}

void Reader::Bond_Line(std::string_view key, std::size_t width, bool hidden, const std::optional<Rgba>& colour) {
    std::string a(width, ' '), b(width, ' ');
    float dmin = 0, dmax = 0;
    const std::string values = After(line, upper, key);
    if (!strings::First_Non_Finite_Word(values).empty()) return;
    if (io::Read_List_Internal(values, {a, b, dmin, dmax}) != 0) return;
    float radius = 1.0f;
    if (Has(upper, "RADIUS")) Read_Real(After(line, upper, "RADIUS"), radius);
    if (key == "CONN") Add_Bond_Rule_By_Species(a, b, dmin, dmax, radius, hidden, colour);
    else Add_Bond_Rule_By_Labels(a, b, dmin, dmax, radius, hidden, colour);
    // A BOND line's too: else the polyhedra of bonds by labels past 1.9 A (NaCl's octahedra)
    // would find no ligand.
    Settings().Max_Conn_Distance = std::max(Settings().Max_Conn_Distance, dmax);
}

// This line's and the directly following lines' texts after key, the group built from them.
void Reader::Collect_Group(std::string_view key, bool fixed) {
    const std::string kept_line = line, kept_upper = upper;
    std::vector<std::string> texts{Trim(After(line, upper, key))};
    while (Read()) {
        if (!Has(upper, key)) {
            Step_Back();
            break;
        }
        if (static_cast<int>(texts.size()) >= Max_VSR_Operators) {
            Refuse(" More than 384 " + std::string(key) + " lines: the line is refused");
            continue;
        }
        texts.push_back(Trim(After(line, upper, key)));
    }
    if (Set_Viewer_SpaceGroup(fixed ? "P" : "", std::span<const std::string>(texts),
                              fixed ? std::optional<bool>(true) : std::nullopt))
        Viewer_Generators() = texts;
    line = kept_line;
    upper = kept_upper;
}

void Reader::Vectors(std::string_view first_key, std::string_view next_key) {
    std::string_view key = first_key;
    do {
        if (!Has(upper, key)) {
            Step_Back();
            return;
        }
        if (static_cast<int>(k.size()) >= Max_VSR_Vectors) {
            Refuse(" More than 24 propagation vectors: the line is refused");
        } else {
            float v[3] = {0, 0, 0};
            Read_Reals(Blank_Parentheses(After(line, upper, key)), v);
            k.push_back({v[0], v[1], v[2]});
        }
        key = next_key;
    } while (Read());
}

void Reader::Operator_List() {
    const std::string kept_line = line, kept_upper = upper;
    Step_Back();
    bool theta_form = false;
    while (Read()) {
        if (lines[next - 1].find("MATOM") != std::string::npos) {
            Step_Back();
            break;
        }
        if (Comment(line)) continue;
        std::string l = line;
        if (const std::size_t bang = l.find('!', 1); bang != std::string::npos) l.resize(bang);
        int n = 0;
        const auto w = Words_Of(strings::L_Case(l), n);
        if (n < 3) continue;
        if (static_cast<int>(ops.size()) >= Max_VSR_Operators) {
            Refuse(" More than 384 operators: the line is refused");
            continue;
        }
        const std::string op = Trim(w[1]), m = Trim(w[2]);
        std::string moment;
        if (!theta_form && m.find('u') != std::string::npos) {
            moment = m + ",0.0";
        } else if (!theta_form && m.find("mx") != std::string::npos) {
            for (char c : m) {
                if (c == 'm' || c == ' ') continue;
                moment += c == 'x' ? 'u' : c == 'y' ? 'v' : c == 'z' ? 'w' : c;
            }
            moment += ",0.0";
        } else {
            theta_form = true;
            float theta = 0;
            math3d::Mat3_I r{};
            sym::Read_Xyz_Operator(op, 1, r);
            if (sym::Symmetry_Error || !Read_Real(m, theta)) {
                Refuse(" An operator line that does not read is refused: " + Trim(line).substr(0, 90));
                continue;
            }
            const int f = halvane::math3d::Determinant_3x3_I(r) * static_cast<int>(std::lround(theta));
            for (auto& row : r)
                for (auto& e : row) e *= f;
            std::string xyz(80, ' ');
            sym::Build_Xyz_String(r, {0, 0, 0}, xyz);
            for (char& c : xyz) c = c == 'x' ? 'u' : c == 'y' ? 'v' : c == 'z' ? 'w' : c;
            moment = Trim(xyz) + ",0.0";
        }
        ops.push_back(op);
        msym.push_back({moment});
    }
    if (atoms_read == 0 && !ops.empty()) {
        if (Set_Viewer_SpaceGroup("P", std::span<const std::string>(ops), true)) Viewer_Generators() = ops;
    }
    line = kept_line;
    upper = kept_upper;
}

void Reader::Matom() {
    if (!stored) {
        stored = true;
        if (centric) {
            if (2 * ops.size() > static_cast<std::size_t>(Max_VSR_Operators)) {
                Refuse(" More than 384 operators with the centric doubling: the inversion is not added");
            } else {
                const std::size_t n = ops.size();
                for (std::size_t i = 0; i < n; ++i) {
                    math3d::Mat3_I r{};
                    Vec3_SP t{};
                    sym::Read_Xyz_Operator(ops[i], 1, r, &t);
                    if (sym::Symmetry_Error) continue;
                    for (auto& row : r)
                        for (auto& e : row) e = -e;
                    std::string xyz(80, ' ');
                    sym::Build_Xyz_String(r, {-t[0], -t[1], -t[2]}, xyz);
                    ops.push_back(Trim(xyz));
                    msym.push_back(msym[i]);
                }
            }
        }
        Store_Magnetic_Symmetry(lattice, k, ops, msym);
    }
    pending = false;
    Atom_Line("MATOM");
    Viewer_Settings& s = Settings();
    if (!Has(upper, "COLOR")) s.Current_Colour = Default_Element_Colour(m_species);
    m_env = {};
    m_env.Envelope = Has(upper, "ENVELOP");
    m_env.Edge = Has(upper, "EDGE");
    if (Has(upper, "RADIUS")) {
        float r = current_radius.value_or(1.0f);
        Read_Real(After(line, upper, "RADIUS"), r);
        current_radius = r;
    }
    m_env.Radius = current_radius.value_or(1.0f);
    Rgba edge{0, 0, 0, 1};
    if (Has(upper, "EDGECOL")) Read_Reals(After(line, upper, "EDGECOL"), std::span<float>(edge.data(), 3));
    m_env.Edge_Colour = edge;
    if (Has(upper, "ENVELOPCOL")) {
        Rgba c{};
        if (Read_Reals(After(line, upper, "ENVELOPCOL"), c)) m_env.Envelope_Colour = c;
    }
}

bool Read_Component(const std::string& line, const std::string& upper, bool spherical, Moment_Component_Input& c) {
    const std::string v = Values_Of(line, upper, "SKP");
    float re[3] = {0, 0, 0}, im[3] = {0, 0, 0};
    if (!strings::First_Non_Finite_Word(v).empty()) return false;
    io::Read_List_Internal(v, {c.K_Index, c.Msym_Index, re[0], re[1], re[2], im[0], im[1], im[2], c.Phase});
    if (spherical) {
        const auto& cell = VSR_Cell();
        for (float* part : {re, im}) {
            Vec3_SP xyz{};
            halvane::math3d::Get_Cartesian_From_Spherical_SP(part[0], part[2], part[1], xyz, "D");
            const Vec3_SP m = math3d::Matrix_Times_Vector_SP(cell.Orth_Cr_cel, xyz);
            for (int i = 0; i < 3; ++i) part[i] = cell.Cell_Lengths[i] * m[i];
        }
    }
    for (int i = 0; i < 3; ++i) c.Coefficient[i] = {re[i], im[i]};
    c.Colour = Settings().Current_Colour;
    return true;
}

void Reader::Skp() {
    std::vector<Moment_Component_Input> comps;
    bool first = true;
    do {
        if (!first) {
            if (Has(upper, "COLOR")) Read_Reals(After(line, upper, "COLOR"), Settings().Current_Colour);
            if (!Has(upper, "SKP")) {
                Step_Back();
                break;
            }
        }
        first = false;
        if (static_cast<int>(comps.size()) >= Max_VSR_Components) {
            Refuse(" More than 24 SKP lines for one magnetic atom: the line is refused");
            continue;
        }
        Moment_Component_Input c;
        if (Read_Component(line, upper, spherical, c)) comps.push_back(c);
    } while (Read());
    // Indices outside the stored lists: that component is skipped.
    const Magnetic_Symmetry_Store& store = Magnetic_Symmetry();
    std::vector<Moment_Component_Input> kept;
    for (const Moment_Component_Input& c : comps) {
        bool ok = c.K_Index >= 1 && c.K_Index <= static_cast<int>(store.Propagation_Vectors.size()) && c.Msym_Index >= 1;
        for (std::size_t i = 0; ok && i < store.Operators.size(); ++i)
            ok = i < store.Msym.size() && c.Msym_Index <= static_cast<int>(store.Msym[i].size());
        if (ok)
            kept.push_back(c);
        else
            Refuse(" SKP component of " + m_label + " skipped: its k or MSYM index is outside the stored lists");
    }
    Add_Magnetic_Atom(m_label, m_species, m_pos, kept, scale, false, group, m_env);
    group = false;
    scale = 1.0f;
    pending = false;
}

void Reader::Line_Keywords() {
    Viewer_Settings& s = Settings();
    if (Has(upper, "MOLECULE")) s.Molecule_Mode = true;
    if (Has(upper, "U,V,W") || Has(upper, "MX,MY,MZ") || Has(upper, "SHUB")) list_mode = true;
    if (Has(upper, "ARROW_DISP")) s.Arrow_Displacement = 0.0f;
    if (Has(upper, "SPHERICAL")) spherical = true;
    if (Has(upper, "GROUP")) group = true;
    const bool hidden = Has(upper, "NODISPLAY");
    if (Has(upper, "COLOR")) Read_Reals(After(line, upper, "COLOR"), s.Current_Colour);
    if (Has(upper, "RADIUS")) {
        float r = current_radius.value_or(1.0f);
        if (Read_Real(After(line, upper, "RADIUS"), r)) current_radius = r;
    }
    if (in_block && Has(upper, "SCALE")) Read_Real(After(line, upper, "SCALE"), scale);
    View_Keywords();
    if (Has(upper, "SPACEG") || Has(upper, "SPGR")) {
        const std::string_view key = Has(upper, "SPACEG") ? "SPACEG" : "SPGR";
        const std::string symbol = Trim(After(line, upper, key)).substr(0, 80);
        if (Set_Viewer_SpaceGroup(symbol)) Viewer_Generators().clear();
        group_given = true;
    }
    // A group's lines are read ahead; this line's own keywords still follow, and inside the
    // block its SYMM lines are read again as the block's operators.
    if (Has(upper, "GENR") && generators_allowed && !group_given) {
        Collect_Group("GENR", false);
        generators_allowed = false;
    }
    if (Has(upper, "SYMM") && operators_allowed && !group_given) {
        const std::size_t here = next;
        Collect_Group("SYMM", true);
        operators_allowed = false;
        next = here;
    }
    if (Has(upper, "BKG")) Read_Reals(After(line, upper, "BKG"), s.Background_Colour);
    if (Has(upper, "BOX")) {
        float b[6];
        bool ok = Read_Reals(After(line, upper, "BOX"), b);
        for (float v : b) ok = ok && std::abs(v) <= Max_Fraction;
        if (ok)
            Set_Box_Limits(b[0], b[1], b[2], b[3], b[4], b[5]);
        else
            Reset_Box();
    }
    if (Has(upper, "CELL")) {
        float c[6];
        if (Read_Reals(Values_Of(line, upper, "CELL"), c)) {
            halvane::cells::Set_Crystal_Cell({c[0], c[1], c[2]}, {c[3], c[4], c[5]}, VSR_Cell());
            Set_Scene_Cell({c[0], c[1], c[2]}, {c[3], c[4], c[5]});
            if (Scene().Cell) {
                Scene().Cell->Hide_Cell = hidden;
                Scene().Cell->Multiple_Cells = Has(upper, "MULTIPLE");
            }
        } else {
            Set_Scene_Cell({10, 10, 10}, {90, 90, 90});
        }
    }
    if (!in_block && Has(upper, "ATOM")) Atom_Line("ATOM");
    const std::optional<Rgba> colour = Has(upper, "COLOR") ? std::optional<Rgba>(s.Current_Colour) : std::nullopt;
    if (Has(upper, "BOND")) Bond_Line("BOND", 10, hidden, colour);
    if (Has(upper, "POLY")) {
        std::string label(10, ' ');
        if (io::Read_List_Internal(After(line, upper, "POLY"), {label}) == 0) {
            std::array<float, 3> edge{0, 0, 0};
            if (Has(upper, "EDGECOL")) Read_Reals(After(line, upper, "EDGECOL"), edge);
            float radius = current_radius.value_or(1.0f);
            Add_Polyhedron_Group(Trim(label), hidden, colour, Has(upper, "EDGE"), edge, radius);
        }
    }
    if (Has(upper, "CONN")) Bond_Line("CONN", 2, hidden, colour);
}

void Reader::Run() {
    bool titled = false;
    while (Read()) {
        if (Comment(line)) {
            if (!titled && line.rfind(VSR_Title_Key, 0) == 0) {
                VSR_Title() = Trim(std::string_view(line).substr(VSR_Title_Key.size()));
                titled = true;
            }
            continue;
        }
        Line_Keywords();
        if (upper.find("MAG_STRUCTURE") != std::string::npos || (!line.empty() && line[0] == '{')) in_block = true;
        if (upper.find("END_MAG_STRUCTURE") != std::string::npos || (!line.empty() && line[0] == '}')) {
            in_block = false;
            k.clear();
            if (!stored) {
                ops.clear();
                msym.clear();
            }
            after_symm = false;
        }
        if (!in_block) continue;
        if (Has(upper, "LATTICE")) {
            std::string l = Left(After(line, upper, "LATTICE")).substr(0, 2);
            if (!l.empty() && l[0] == '-') {
                centric = true;
                l.erase(0, 1);
            }
            lattice = Trim(l).substr(0, 1);
        }
        if (Has(upper, "MAGCENT")) centric = true;
        if (Has(upper, "K ")) {
            Vectors("K ", "K");
            continue;
        }
        if (Has(upper, "KVECT")) {
            Vectors("KVECT", "KVECT");
            continue;
        }
        if (Has(upper, "SYMM")) {
            if (static_cast<int>(ops.size()) >= Max_VSR_Operators) {
                Refuse(" More than 384 operators: the line is refused");
                after_symm = false;
            } else {
                ops.push_back(Trim(After(line, upper, "SYMM")).substr(0, 80));
                msym.emplace_back();
                after_symm = true;
            }
        }
        if (Has(upper, "MSYM") && after_symm) {
            do {
                if (!Has(upper, "MSYM")) {
                    Step_Back();
                    break;
                }
                if (static_cast<int>(msym.back().size()) >= Max_VSR_Msym)
                    Refuse(" More than 24 MSYM lines for one operator: the line is refused");
                else
                    msym.back().push_back(Trim(After(line, upper, "MSYM")).substr(0, 80));
            } while (Read());
            after_symm = false;
            continue;
        }
        // Once: a list that found no operator would otherwise start again at its MATOM line.
        if (list_mode && ops.empty() && !list_read) {
            list_read = true;
            Operator_List();
        }
        if (Has(upper, "MATOM")) Matom();
        if (pending && Has(upper, "SKP")) Skp();
    }
}

}  // namespace

namespace {

// Steps before the file is opened: the per-read settings (the view on show kept) and P 1.
void Start_Read() {
    Viewer_Settings& s = Settings();
    const Quaternion kept = s.View_Quaternion;
    Reset_Read_Settings();
    s.View_Quaternion = kept;
    Set_Viewer_SpaceGroup("P 1");
    Viewer_Generators().clear();
}

void Read_Opened(const std::vector<std::string>& lines, Quaternion* view) {
    halvane::Clear_Error(VSR_Error, VSR_Error_Message);
    VSR_Title().clear();
    Reset_Box();
    Clear_Atoms();
    Clear_Bond_Rules();
    Clear_Magnetic_Atoms();
    Clear_Polyhedra();
    Clear_Magnetic_Symmetry();
    if (view) *view = {1.0f, 0.0f, 0.0f, 0.0f};
    Reader r(lines, view);
    r.Run();
    Viewer_Settings& s = Settings();
    // Without an atom the extent is inverted and would give an empty box.
    if (s.Molecule_Mode && s.Atom_Extent_Min[0] <= s.Atom_Extent_Max[0])
        Set_Box_Limits(s.Atom_Extent_Min[0], s.Atom_Extent_Max[0], s.Atom_Extent_Min[1], s.Atom_Extent_Max[1],
                       s.Atom_Extent_Min[2], s.Atom_Extent_Max[2]);
}

}  // namespace

void Read_VSR_Lines(const std::vector<std::string>& lines, Quaternion* view) {
    Start_Read();
    Read_Opened(lines, view);
}

namespace {

// Why the numbers of a CELL or ATOM line would draw a picture other than the file's: a word
// that is no finite number, a cell no crystal has, or a coordinate past the box; "" when none.
std::string Number_Fault(const std::string& line, const std::string& upper) {
    if (Has(upper, "CELL")) {
        const std::string values = Values_Of(line, upper, "CELL");
        if (const std::string w = strings::First_Non_Finite_Word(values); !w.empty()) return "the number " + w + " is no finite real";
        float c[6] = {10, 10, 10, 90, 90, 90};
        if (Read_Reals(values, c)) {
            for (int i = 0; i < 3; ++i)
                if (!(c[i] > 0.0f && c[i] <= Max_Cell_Length) || !(c[i + 3] > 0.0f && c[i + 3] < 180.0f))
                    return "a cell of lengths above 0 and up to 1000 A, and angles between 0 and 180 degrees, is needed";
        }
    }
    for (const std::string_view key : {"MATOM", "ATOM"}) {
        if (!Has(upper, key)) continue;
        int n = 0;
        const auto w = Words_Of(Values_Of(line, upper, key), n);
        for (int i = 2; i < std::min(n, 5); ++i) {
            const std::string word = Trim(w[static_cast<std::size_t>(i)]);
            if (!strings::First_Non_Finite_Word(word).empty()) return "the coordinate " + word + " is no finite number";
            float x = 0.0f;
            if (Read_Real(word, x) && std::abs(x) > Max_Fraction) return "the coordinate " + word + " lies outside -50 .. 50";
        }
        break;
    }
    return {};
}

}  // namespace

std::string VSR_Lines_Fault(const std::vector<std::string>& lines, std::string_view file) {
    const std::string name(file);
    if (lines.empty()) return io::Nothing_Read_Message(file);
    bool structure = false;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& l = lines[n];
        if (io::Holds_Non_Text_Byte(l)) return "The file " + name + " is not a text file";
        const std::string left = Left(std::string_view(l).substr(0, std::min(l.size(), Line_Length)));
        if (left.empty() || left[0] == '!' || left[0] == '#') continue;
        const std::string upper = strings::U_Case(left);
        structure = structure || Has(upper, "CELL") || Has(upper, "ATOM");
        if (const std::string why = Number_Fault(left, upper); !why.empty())
            return "The file " + name + ", line " + std::to_string(n + 1) + ": " + why + " (" + Trim(left).substr(0, 80) + ")";
    }
    if (!structure) return "The file " + name + " holds no structure: no CELL and no ATOM line";
    return {};
}

std::string Read_VSR_File(std::string_view name, Quaternion* view, std::optional<bool> retry) {
    const int attempts = retry ? 10 : 1;
    int unit = -1;
    const std::string file = Trim(name);
    for (int i = 0; i < attempts; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        strings::Get_Free_Unit(unit);
        if (unit < 0) break;
        if (io::Open_Unit(unit, file, {io::Open_Status::Old, io::Open_Action::Read}) == 0) break;
        unit = -1;
    }
    if (unit < 0) {
        const std::string problem = io::File_Reading_Problem(file);
        return problem.empty() ? "The file " + file + " cannot be opened" : problem;
    }
    std::vector<std::string> lines;
    for (std::string rec; io::Read_Record(unit, rec) == 0;) lines.push_back(rec);
    io::Close_Unit(unit);
    if (std::string fault = VSR_Lines_Fault(lines, file); !fault.empty()) return fault;
    Start_Read();
    Read_Opened(lines, view);
    return {};
}

}  // namespace bremtok::vistrom
