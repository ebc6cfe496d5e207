// The structure-file reader.
#include "viewer/structure_file.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <thread>

#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/vector3d.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_state.h"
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
namespace reading = halvane::reading;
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

// The fields' ranges: a coordinate or box limit past 50 cells would make the loops over cells
// endless in practice; a colour's parts are shares of full intensity.
constexpr reading::Range Cell_Length{0x1p-126, 1000.0, "above 0, at most 1000 A"};
constexpr reading::Range Cell_Angle{0x1p-126, 179.999, "above 0 and below 180 degrees"};
constexpr reading::Range Fraction{-50.0, 50.0, "-50 to 50"};
constexpr reading::Range Colour_Part{0.0, 1.0, "0 to 1"};
constexpr reading::Range Radius{0.0, 10.0, "0 to 10 A"};
constexpr reading::Range Distance{0.0, 100.0, "0 to 100 A"};
constexpr reading::Range Degrees{-3600.0, 3600.0, "-3600 to 3600 degrees"};
constexpr reading::Range K_Component{-100.0, 100.0, "-100 to 100"};
constexpr reading::Range Moment{-1000.0, 1000.0, "-1000 to 1000"};
// Labels and species as the model holds them: a longer label is refused, never cut (two atoms
// cut to one label would take each other's bonds); a species is its first two letters.
constexpr std::size_t Label_Length = 20;
constexpr std::size_t Species_Length = 2;

std::string Trim(std::string_view s) {
    const std::size_t i = s.find_first_not_of(' ');
    if (i == std::string_view::npos) return {};
    return std::string(s.substr(i, s.find_last_not_of(' ') - i + 1));
}

// The file is read twice: a check that touches nothing, which refuses the file at the first
// value that does not read, then the read that builds the model from what the check passed.
// Both run the same reader, so that a line is judged in the context it is read in (inside the
// magnetic block or not, after its MATOM or not).
struct Reader {
    Reader(const reading::Text_File& f, bool b, Quaternion* v) : file(f), building(b), view(v) {}
    const reading::Text_File& file;
    const bool building;
    Quaternion* view;
    std::string refusal;  // the check's: the first value that does not read
    std::size_t next = 0;
    std::string line, upper;
    std::vector<reading::Word> words;  // of upper: a keyword is one of them, whole

    int Line_Number() const { return static_cast<int>(next); }
    // The next line, left-adjusted, with its upper-case copy and words; false at the end.
    bool Read() {
        if (next >= file.lines.size()) return false;
        const std::string& l = file.lines[next];
        const std::size_t first = l.find_first_not_of(" \t");
        Take(first == std::string::npos ? std::string() : l.substr(first));
        ++next;
        return true;
    }
    // The line as the current one (a line read ahead is so given back).
    void Take(std::string l) {
        line = std::move(l);
        upper = strings::U_Case(line);
        reading::Split(upper, {.commas = false}, words);
    }
    void Step_Back() { --next; }
    bool Failed() const { return !refusal.empty(); }
    // The check stops at its refusal; a read of lines no check passed goes on past them.
    bool Stop() const { return !building && Failed(); }
    static bool Comment(const std::string& l) { return !l.empty() && (l[0] == '!' || l[0] == '#'); }

    const reading::Word* Key(std::string_view key) const {
        for (const reading::Word& w : words)
            if (w.text == key) return &w;
        return nullptr;
    }
    bool Has(std::string_view key) const { return Key(key) != nullptr; }
    // The line as read after the keyword word.
    std::string_view After(std::string_view key) const {
        const reading::Word* w = Key(key);
        if (!w) return {};
        return std::string_view(line).substr(static_cast<std::size_t>(w->column - 1) + w->text.size());
    }
    // The values after the keyword into the items; false, the first refusal kept, when one is
    // missing or no number of its field. groups: values may carry "(...)" deviations.
    bool Values(std::string_view key, std::initializer_list<reading::Item> items, bool groups = false,
                const reading::Word_Rules& rules = {}) {
        const std::string text = groups ? Blank_Parentheses(After(key)) : std::string(After(key));
        return Check(key, reading::Read_Items({file.name, Line_Number(), text}, items, rules));
    }
    bool Check(std::string_view key, const std::string& why) {
        if (why.empty()) return true;
        if (refusal.empty()) refusal = std::string(key) + ": " + why;
        return false;
    }
    // A buffer's limit: the check refuses the file, the read (of lines no check passed) stops
    // storing and says so.
    void Limit(std::string_view what) {
        const std::string why = reading::Where(file.name, Line_Number()) + ": " + std::string(what);
        if (!building && refusal.empty()) refusal = why;
        if (building) halvane::Set_Error(VSR_Error, VSR_Error_Message, " " + why + ": the line is refused");
    }

    // Reader state.
    std::optional<float> current_radius;
    float scale = 1.0f;
    bool group = false, spherical = false, in_block = false, list_mode = false, centric = false;
    bool group_given = false, generators_allowed = true, operators_allowed = true;
    bool after_symm = false, stored = false, list_read = false;
    bool structure = false;  // a CELL, ATOM or MATOM line was met
    int atoms_read = 0;
    std::string lattice;
    std::vector<Vec3_SP> k;
    std::vector<std::string> ops;
    std::vector<std::vector<std::string>> msym;
    // The lists stored at the first MATOM, which its SKP indices name.
    std::size_t stored_k = 0;
    std::vector<std::size_t> stored_msym;
    // The pending magnetic atom.
    bool pending = false;
    std::string m_label, m_species;
    Vec3_SP m_pos{};
    Envelope_Options m_env;

    void Run();
    void Line_Keywords();
    void View_Keywords();
    bool Group_Builds(std::string_view key, std::string_view symbol, std::span<const std::string> texts, bool fixed);
    void Collect_Group(std::string_view key, bool fixed);
    void Bond_Line(std::string_view key, bool hidden, const std::optional<Rgba>& colour);
    bool Atom_Line(std::string_view key, std::string& label, std::string& species, Vec3_SP& position);
    void Vectors(std::string_view key);
    void Operator_List();
    void Matom();
    void Skp();
    bool Component(Moment_Component_Input& c);
    bool Colour(std::string_view key, Rgba& colour);
};

// r g b a: all four, so that a part left out is never taken from the next.
bool Reader::Colour(std::string_view key, Rgba& colour) {
    return Values(key, {{colour[0], "red", Colour_Part},
                        {colour[1], "green", Colour_Part},
                        {colour[2], "blue", Colour_Part},
                        {colour[3], "alpha", Colour_Part}});
}

// label species x y z: the words after the keyword (a quoted label kept whole), the
// coordinates with their deviations in brackets blanked.
bool Reader::Atom_Line(std::string_view key, std::string& label, std::string& species, Vec3_SP& position) {
    const std::string text = Blank_Parentheses(After(key));
    const reading::Record r{file.name, Line_Number(), text};
    label.clear();
    species.clear();
    Vec3_SP x{};
    if (!Check(key, reading::Read_Items(r, {{label, "label"}, {species, "species"}, {x[0], "x", Fraction},
                                            {x[1], "y", Fraction}, {x[2], "z", Fraction}},
                                        {.commas = false, .quotes = true})))
        return false;
    if (!Check(key, reading::Name_Problem(r, "label", label, Label_Length))) return false;
    species = species.substr(0, Species_Length);
    position = x;
    return true;
}

void Reader::View_Keywords() {
    constexpr float deg = 0.017453292519943295f;
    if (Has("VIEW")) {
        float v[3] = {0, 0, 1};
        if (Values("VIEW", {{v[0], "vx"}, {v[1], "vy"}, {v[2], "vz"}}) && view && building) {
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
    if (Has("ROTXYZ")) {
        float a[3] = {0, 0, 0};
        if (Values("ROTXYZ", {{a[0], "ax", Degrees}, {a[1], "ay", Degrees}, {a[2], "az", Degrees}}) && view && building)
            *view = Quaternion_Product(Quaternion_From_Angle_Axis(a[2], {0, 0, 1}),
                                       Quaternion_Product(Quaternion_From_Angle_Axis(a[1], {0, 1, 0}),
                                                          Quaternion_From_Angle_Axis(a[0], {1, 0, 0})));
    }
    if (Has("ROTAX")) {
        float a[4] = {0, 0, 0, 1};
        if (Values("ROTAX", {{a[0], "angle", Degrees}, {a[1], "ax"}, {a[2], "ay"}, {a[3], "az"}}) && view && building)
            *view = Quaternion_From_Angle_Axis(a[0], {a[1], a[2], a[3]});
    }
    if (Has("SPHER")) {
        float a[2] = {0, 0};
        if (Values("SPHER", {{a[0], "phi", Degrees}, {a[1], "theta", Degrees}}) && view && building) {
            const float phi = a[0] * deg, theta = a[1] * deg;
            Vec3_SP axis{-std::sin(theta) * std::sin(phi), std::sin(theta) * std::cos(phi), 0.0f};
            const float al = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1]);
            if (al > 1e-5f) *view = Quaternion_From_Angle_Axis(a[1], {axis[0] / al, axis[1] / al, 0.0f});
        }
    }
}

void Reader::Bond_Line(std::string_view key, bool hidden, const std::optional<Rgba>& colour) {
    std::string a, b;
    float dmin = 0, dmax = 0;
    const bool by_species = key == "CONN";
    if (!Values(key, {{a, by_species ? "species 1" : "label 1"}, {b, by_species ? "species 2" : "label 2"},
                      {dmin, "dmin", Distance}, {dmax, "dmax", Distance}}))
        return;
    const reading::Record r{file.name, Line_Number(), line};
    for (const std::string* l : {&a, &b})
        if (!Check(key, reading::Name_Problem(r, by_species ? "species" : "label", *l, by_species ? Species_Length : Label_Length)))
            return;
    float radius = 1.0f;
    if (Has("RADIUS") && !Values("RADIUS", {{radius, "radius", Radius}})) return;
    if (!building) return;
    if (by_species) Add_Bond_Rule_By_Species(a, b, dmin, dmax, radius, hidden, colour);
    else Add_Bond_Rule_By_Labels(a, b, dmin, dmax, radius, hidden, colour);
    // A BOND line's too: else the polyhedra of bonds by labels past 1.9 A (NaCl's octahedra)
    // would find no ligand.
    Settings().Max_Conn_Distance = std::max(Settings().Max_Conn_Distance, dmax);
}

// Whether the group of a symbol, or of generators or operators, builds: the check builds it
// aside and refuses the line that gives it; the read builds the viewer's.
bool Reader::Group_Builds(std::string_view key, std::string_view symbol, std::span<const std::string> texts, bool fixed) {
    const bool listed = !texts.empty();
    if (building)
        return listed ? Set_Viewer_SpaceGroup(symbol, texts, fixed ? std::optional<bool>(true) : std::nullopt)
                      : Set_Viewer_SpaceGroup(symbol);
    sym::Space_Group_Type g;
    sym::Clear_Symmetry_Error();
    if (listed)
        sym::Set_SpaceGroup(symbol, g, texts, static_cast<int>(texts.size()), fixed ? std::string_view("FIX") : std::string_view("GEN"));
    else
        sym::Set_SpaceGroup(symbol, g);
    if (!sym::Symmetry_Error) return true;
    const std::string given = listed ? "the " + std::string(key) + " lines give no group" : "the space group \"" + std::string(symbol) + "\" does not read";
    Check(key, reading::Where(file.name, Line_Number()) + ": " + given + " (" + Trim(sym::Symmetry_Error_Message.str()) + ")");
    return false;
}

// This line's and the directly following lines' texts after key, the group built from them.
void Reader::Collect_Group(std::string_view key, bool fixed) {
    const std::string kept_line = line;
    std::vector<std::string> texts{Trim(After(key))};
    while (Read()) {
        if (!Has(key)) {
            Step_Back();
            break;
        }
        if (static_cast<int>(texts.size()) >= Max_VSR_Operators) {
            Limit("more than 384 " + std::string(key) + " lines");
            continue;
        }
        texts.push_back(Trim(After(key)));
    }
    if (Group_Builds(key, fixed ? "P" : "", texts, fixed) && building) Viewer_Generators() = texts;
    Take(kept_line);
}

void Reader::Vectors(std::string_view key) {
    do {
        if (!reading::Is_Keyword(line, key)) {
            Step_Back();
            return;
        }
        if (static_cast<int>(k.size()) >= Max_VSR_Vectors) {
            Limit("more than 24 propagation vectors");
        } else {
            float v[3] = {0, 0, 0};
            if (!Values(key, {{v[0], "kx", K_Component}, {v[1], "ky", K_Component}, {v[2], "kz", K_Component}}, true)) return;
            k.push_back({v[0], v[1], v[2]});
        }
    } while (Read());
}

void Reader::Operator_List() {
    const std::string kept_line = line;
    Step_Back();
    bool theta_form = false;
    while (Read() && !Stop()) {
        if (file.lines[next - 1].find("MATOM") != std::string::npos) {
            Step_Back();
            break;
        }
        if (Comment(line)) continue;
        std::string l = strings::L_Case(line);
        if (const std::size_t bang = l.find('!', 1); bang != std::string::npos) l.resize(bang);
        const std::vector<reading::Word> w = reading::Words(l, {.commas = false, .quotes = true});
        if (w.size() < 3) continue;
        if (static_cast<int>(ops.size()) >= Max_VSR_Operators) {
            Limit("more than 384 operators");
            continue;
        }
        const std::string op(w[1].text), m(w[2].text);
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
            math3d::Mat3_I r{};
            sym::Read_Xyz_Operator(op, 1, r);
            if (sym::Symmetry_Error) {
                Check("operator list", reading::Where(file.name, Line_Number()) + ": the operator \"" + op + "\" does not read");
                if (building) Limit("an operator that does not read");
                continue;
            }
            int theta = 0;
            if (const std::string why = reading::Number_Problem(m, theta, {-1, 1, "-1 or 1"}); !why.empty()) {
                Check("operator list", reading::Refusal(file.name, Line_Number(), 3, "time reversal", m, why));
                continue;
            }
            const int f = halvane::math3d::Determinant_3x3_I(r) * theta;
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
    if (atoms_read == 0 && !ops.empty() && Group_Builds("operator list", "P", ops, true) && building) Viewer_Generators() = ops;
    Take(kept_line);
}

void Reader::Matom() {
    if (!stored) {
        stored = true;
        if (centric) {
            if (2 * ops.size() > static_cast<std::size_t>(Max_VSR_Operators)) {
                Limit("more than 384 operators with the centric doubling");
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
        stored_k = k.size();
        stored_msym.clear();
        for (const auto& m : msym) stored_msym.push_back(m.size());
        if (building) Store_Magnetic_Symmetry(lattice, k, ops, msym);
    }
    pending = false;
    Vec3_SP x{};
    if (!Atom_Line("MATOM", m_label, m_species, x)) return;
    m_pos = x;
    pending = true;
    const bool hidden = Has("NODISPLAY");
    float radius_given = current_radius.value_or(1.0f);
    if (Has("RADIUS") && !Values("RADIUS", {{radius_given, "radius", Radius}})) return;
    Rgba edge{0, 0, 0, 1};
    if (Has("EDGECOL") && !Values("EDGECOL", {{edge[0], "red", Colour_Part}, {edge[1], "green", Colour_Part}, {edge[2], "blue", Colour_Part}}))
        return;
    Rgba envelope{};
    if (Has("ENVELOPCOL") && !Colour("ENVELOPCOL", envelope)) return;
    if (!building) return;
    Viewer_Settings& s = Settings();
    if (!Has("COLOR")) s.Current_Colour = Default_Element_Colour(m_species);
    // A file without ATOM lines shows its magnetic atoms as atoms too.
    if (atoms_read == 0) {
        for (int i = 0; i < 3; ++i) {
            s.Atom_Extent_Min[i] = std::min(s.Atom_Extent_Min[i], x[i]);
            s.Atom_Extent_Max[i] = std::max(s.Atom_Extent_Max[i], x[i]);
        }
        float radius = Default_Element_Radius(m_species);
        if (Has("RADIUS")) radius = radius_given;
        Add_Atom(m_label, m_species, x, 0.5f, radius, hidden, Has("COLOR") ? std::optional<Rgba>(s.Current_Colour) : std::nullopt);
    }
    m_env = {};
    m_env.Envelope = Has("ENVELOP");
    m_env.Edge = Has("EDGE");
    if (Has("RADIUS")) current_radius = radius_given;
    m_env.Radius = current_radius.value_or(1.0f);
    m_env.Edge_Colour = edge;
    if (Has("ENVELOPCOL")) m_env.Envelope_Colour = envelope;
}

// ik isym Rx Ry Rz Ix Iy Iz phase (the phase may be left out: 0); the indices name a stored
// propagation vector and a moment operator of every operator.
bool Reader::Component(Moment_Component_Input& c) {
    float re[3] = {0, 0, 0}, im[3] = {0, 0, 0};
    if (!Values("SKP", {{c.K_Index, "k index", {1, Max_VSR_Vectors}}, {c.Msym_Index, "MSYM index", {1, Max_VSR_Msym}},
                        {re[0], "Rx", Moment}, {re[1], "Ry", Moment}, {re[2], "Rz", Moment}, {im[0], "Ix", Moment},
                        {im[1], "Iy", Moment}, {im[2], "Iz", Moment}, {c.Phase, "phase", Degrees, true}},
                true))
        return false;
    const reading::Record r{file.name, Line_Number(), line};
    if (c.K_Index > static_cast<int>(stored_k))
        return Check("SKP", reading::Refusal(r, 1, "k index", std::to_string(c.K_Index),
                                             "names none of the " + std::to_string(stored_k) + " propagation vectors given"));
    for (std::size_t m : stored_msym)
        if (c.Msym_Index > static_cast<int>(m))
            return Check("SKP", reading::Refusal(r, 2, "MSYM index", std::to_string(c.Msym_Index),
                                                 "names none of the " + std::to_string(m) + " MSYM lines of an operator"));
    if (!building) return true;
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
            Rgba colour = Settings().Current_Colour;
            if (Has("COLOR") && Colour("COLOR", colour) && building) Settings().Current_Colour = colour;
            if (Stop()) return;
            if (!Has("SKP")) {
                Step_Back();
                break;
            }
        }
        first = false;
        if (static_cast<int>(comps.size()) >= Max_VSR_Components) {
            Limit("more than 24 SKP lines for one magnetic atom");
            continue;
        }
        // A read no check passed skips a component that does not read.
        Moment_Component_Input c;
        if (Component(c)) comps.push_back(c);
        else if (!building) return;
    } while (Read());
    if (building) Add_Magnetic_Atom(m_label, m_species, m_pos, comps, scale, false, group, m_env);
    group = false;
    scale = 1.0f;
    pending = false;
}

void Reader::Line_Keywords() {
    Viewer_Settings& s = Settings();
    const bool hidden = Has("NODISPLAY");
    structure = structure || Has("CELL") || Has("ATOM") || Has("MATOM");
    if (building) {
        if (Has("MOLECULE")) s.Molecule_Mode = true;
        if (Has("ARROW_DISP")) s.Arrow_Displacement = 0.0f;
    }
    if (Has("U,V,W") || Has("MX,MY,MZ") || Has("SHUB")) list_mode = true;
    if (Has("SPHERICAL")) spherical = true;
    if (Has("GROUP")) group = true;
    Rgba colour = s.Current_Colour;
    if (Has("COLOR") && Colour("COLOR", colour) && building) s.Current_Colour = colour;
    if (Has("RADIUS")) {
        float r = current_radius.value_or(1.0f);
        if (Values("RADIUS", {{r, "radius", Radius}})) current_radius = r;
    }
    if (in_block && Has("SCALE")) Values("SCALE", {{scale, "scale", Moment}});
    View_Keywords();
    if (Has("SPACEG") || Has("SPGR")) {
        const std::string_view key = Has("SPACEG") ? "SPACEG" : "SPGR";
        const std::string symbol = Trim(After(key));
        if (Group_Builds(key, symbol, {}, false) && building) Viewer_Generators().clear();
        group_given = true;
    }
    // A group's lines are read ahead; this line's own keywords still follow, and inside the
    // block its SYMM lines are read again as the block's operators.
    if (Has("GENR") && generators_allowed && !group_given) {
        Collect_Group("GENR", false);
        generators_allowed = false;
    }
    if (Has("SYMM") && operators_allowed && !group_given) {
        const std::size_t here = next;
        Collect_Group("SYMM", true);
        operators_allowed = false;
        next = here;
    }
    if (Has("BKG")) {
        Rgba bg = s.Background_Colour;
        if (Colour("BKG", bg) && building) s.Background_Colour = bg;
    }
    if (Has("BOX")) {
        float b[6];
        if (Values("BOX", {{b[0], "xmin", Fraction}, {b[1], "xmax", Fraction}, {b[2], "ymin", Fraction},
                           {b[3], "ymax", Fraction}, {b[4], "zmin", Fraction}, {b[5], "zmax", Fraction}}) &&
            building)
            Set_Box_Limits(b[0], b[1], b[2], b[3], b[4], b[5]);
    }
    if (Has("CELL")) {
        float c[6];
        if (Values("CELL", {{c[0], "a", Cell_Length}, {c[1], "b", Cell_Length}, {c[2], "c", Cell_Length},
                            {c[3], "alpha", Cell_Angle}, {c[4], "beta", Cell_Angle}, {c[5], "gamma", Cell_Angle}},
                   true)) {
            halvane::cells::Cell_Type cell;
            halvane::cells::Set_Crystal_Cell({c[0], c[1], c[2]}, {c[3], c[4], c[5]}, cell);
            if (halvane::cells::Cell_Error) {
                Check("CELL", reading::Where(file.name, Line_Number()) + ": the angles give no cell (" +
                                  Trim(halvane::cells::Cell_Error_Message.str()) + ")");
            } else if (building) {
                VSR_Cell() = cell;
                Set_Scene_Cell({c[0], c[1], c[2]}, {c[3], c[4], c[5]});
                if (Scene().Cell) {
                    Scene().Cell->Hide_Cell = hidden;
                    Scene().Cell->Multiple_Cells = Has("MULTIPLE");
                }
            }
        } else if (building) {
            // Only a read no check passed meets it.
            Set_Scene_Cell({10, 10, 10}, {90, 90, 90});
        }
    }
    // A MATOM line outside the magnetic block is an atom line.
    const std::string_view atom_key = Has("ATOM") ? "ATOM" : Has("MATOM") ? "MATOM" : "";
    std::string label, species;
    Vec3_SP x{};
    if (!in_block && !atom_key.empty() && Atom_Line(atom_key, label, species, x)) {
        float radius = Default_Element_Radius(species);
        if ((!Has("RADIUS") || Values("RADIUS", {{radius, "radius", Radius}})) && building) {
            ++atoms_read;
            for (int i = 0; i < 3; ++i) {
                s.Atom_Extent_Min[i] = std::min(s.Atom_Extent_Min[i], x[i]);
                s.Atom_Extent_Max[i] = std::max(s.Atom_Extent_Max[i], x[i]);
            }
            Add_Atom(label, species, x, 0.5f, radius, hidden, Has("COLOR") ? std::optional<Rgba>(s.Current_Colour) : std::nullopt);
        }
        if (!building) ++atoms_read;
    }
    const std::optional<Rgba> given = Has("COLOR") ? std::optional<Rgba>(colour) : std::nullopt;
    if (Has("BOND")) Bond_Line("BOND", hidden, given);
    if (Has("POLY")) {
        std::string poly;
        if (Values("POLY", {{poly, "label"}}) &&
            Check("POLY", reading::Name_Problem({file.name, Line_Number(), line}, "label", poly, Label_Length))) {
            std::array<float, 3> edge{0, 0, 0};
            if ((!Has("EDGECOL") || Values("EDGECOL", {{edge[0], "red", Colour_Part}, {edge[1], "green", Colour_Part},
                                                       {edge[2], "blue", Colour_Part}})) &&
                building)
                Add_Polyhedron_Group(poly, hidden, given, Has("EDGE"), edge, current_radius.value_or(1.0f));
        }
    }
    if (Has("CONN")) Bond_Line("CONN", hidden, given);
}

void Reader::Run() {
    bool titled = false;
    while (!Stop() && Read()) {
        if (Comment(line)) {
            if (!titled && line.rfind(VSR_Title_Key, 0) == 0) {
                if (building) VSR_Title() = Trim(std::string_view(line).substr(VSR_Title_Key.size()));
                titled = true;
            }
            continue;
        }
        // A title's text is no keyword: "an excellent cell" is no CELL line.
        if (reading::Is_Keyword(line, "TITLE")) continue;
        Line_Keywords();
        if (Has("MAG_STRUCTURE") || (!line.empty() && line[0] == '{')) in_block = true;
        if (Has("END_MAG_STRUCTURE") || (!line.empty() && line[0] == '}')) {
            in_block = false;
            k.clear();
            if (!stored) {
                ops.clear();
                msym.clear();
            }
            after_symm = false;
        }
        if (!in_block || Stop()) continue;
        if (Has("LATTICE")) {
            std::string l = Trim(After("LATTICE")).substr(0, 2);
            if (!l.empty() && l[0] == '-') {
                centric = true;
                l.erase(0, 1);
            }
            lattice = Trim(l).substr(0, 1);
        }
        if (Has("MAGCENT")) centric = true;
        // A propagation vector's line begins with its keyword: an atom labelled K is none.
        if (reading::Is_Keyword(line, "K")) {
            Vectors("K");
            continue;
        }
        if (reading::Is_Keyword(line, "KVECT")) {
            Vectors("KVECT");
            continue;
        }
        if (Has("SYMM")) {
            if (static_cast<int>(ops.size()) >= Max_VSR_Operators) {
                Limit("more than 384 operators");
                after_symm = false;
            } else {
                ops.push_back(Trim(After("SYMM")));
                msym.emplace_back();
                after_symm = true;
            }
        }
        if (Has("MSYM") && after_symm) {
            do {
                if (!Has("MSYM")) {
                    Step_Back();
                    break;
                }
                if (static_cast<int>(msym.back().size()) >= Max_VSR_Msym)
                    Limit("more than 24 MSYM lines for one operator");
                else
                    msym.back().push_back(Trim(After("MSYM")));
            } while (Read());
            after_symm = false;
            continue;
        }
        // Once: a list that found no operator would otherwise start again at its MATOM line.
        if (list_mode && ops.empty() && !list_read) {
            list_read = true;
            Operator_List();
        }
        if (Has("MATOM")) Matom();
        if (pending && Has("SKP")) Skp();
    }
}

// Steps before the file is read: the per-read settings (the view on show kept) and P 1.
void Start_Read() {
    Viewer_Settings& s = Settings();
    const Quaternion kept = s.View_Quaternion;
    Reset_Read_Settings();
    s.View_Quaternion = kept;
    Set_Viewer_SpaceGroup("P 1");
    Viewer_Generators().clear();
}

void Read_Checked(const reading::Text_File& file, Quaternion* view) {
    Start_Read();
    halvane::Clear_Error(VSR_Error, VSR_Error_Message);
    VSR_Title().clear();
    Reset_Box();
    Clear_Atoms();
    Clear_Bond_Rules();
    Clear_Magnetic_Atoms();
    Clear_Polyhedra();
    Clear_Magnetic_Symmetry();
    if (view) *view = {1.0f, 0.0f, 0.0f, 0.0f};
    Reader r(file, true, view);
    r.Run();
    Viewer_Settings& s = Settings();
    // Without an atom the extent is inverted and would give an empty box.
    if (s.Molecule_Mode && s.Atom_Extent_Min[0] <= s.Atom_Extent_Max[0])
        Set_Box_Limits(s.Atom_Extent_Min[0], s.Atom_Extent_Max[0], s.Atom_Extent_Min[1], s.Atom_Extent_Max[1],
                       s.Atom_Extent_Min[2], s.Atom_Extent_Max[2]);
}

reading::Text_File File_Of(const std::vector<std::string>& lines, std::string_view name) {
    reading::Text_File f;
    f.name = std::string(name);
    f.lines = lines;
    return f;
}

// Why the file would show a picture other than its own: a value that does not read, or no
// structure at all; "" when the read may build the model. A file whose last line has no line
// end has the refusal of its cut under it.
std::string Text_Fault(const reading::Text_File& file) {
    if (file.lines.empty()) return io::Nothing_Read_Message(file.name);
    Reader check(file, false, nullptr);
    check.Run();
    std::string refusal = check.refusal;
    if (refusal.empty() && !check.structure) refusal = "The file " + file.name + " holds no structure: no CELL and no ATOM line";
    const std::string cut = refusal.empty() ? "" : reading::Cut_Note(file);
    return refusal + (cut.empty() ? "" : "\n" + cut);
}

}  // namespace

void Read_VSR_Lines(const std::vector<std::string>& lines, Quaternion* view) {
    Read_Checked(File_Of(lines, "lines"), view);
}

std::string VSR_Lines_Fault(const std::vector<std::string>& lines, std::string_view file) {
    return Text_Fault(File_Of(lines, file));
}

std::string Read_VSR_File(std::string_view name, Quaternion* view, std::optional<bool> retry, std::string* warning) {
    const int attempts = retry ? 10 : 1;
    const std::string file = Trim(name);
    reading::Text_File text;
    std::string problem;
    for (int i = 0; i < attempts; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        problem = reading::Read_Text_File(file, text);
        // A file that is there but no text is no file being written: no second try.
        if (problem.empty() || io::File_Reading_Problem(file).empty()) break;
    }
    if (!problem.empty()) return problem;
    if (std::string fault = Text_Fault(text); !fault.empty()) return fault;
    Read_Checked(text, view);
    if (warning) *warning = text.unended ? reading::Unended_Line_Warning(text.name, static_cast<int>(text.lines.size())) : "";
    return {};
}

}  // namespace bremtok::vistrom
