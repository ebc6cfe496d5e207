// The structure-file writer and the moment listing.
#include "viewer/structure_writer.h"

#include <cmath>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "viewer/atoms.h"
#include "viewer/bonds.h"
#include "viewer/magnetic.h"
#include "viewer/model.h"
#include "viewer/polyhedra.h"
#include "viewer/scene.h"
#include "viewer/structure_file.h"

namespace bremtok::vistrom {

// Turns the scene held in memory into keyword lines on an open unit and prints a listing of
// magnetic moments. Write_VSR_File opens the unit, writes title, background, cell, box, view and
// group itself, then passes the same unit to the atom, bond, magnetic and polyhedra writers before
// closing it. The data come from shared stores such as Scene, Bond_Rules and Magnetic_Symmetry, so
// the output is whatever they hold at the call. The section writers and Write_Moment_List need a
// unit that is already open.
bool VSR_Write_Error = false;
halvane::text::Fixed_Text<1024> VSR_Write_Message;

namespace io = halvane::io;
using math3d::Vec3_SP;

namespace {

std::string Trim(std::string_view s) {
    // Only blanks are stripped, not tabs. A text of blanks alone has to return here, because
    // substr with npos as its start would throw.
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// A label or species in its column, padded to n, never cut: a label that fills its column or
// is longer is written whole, with a blank after it, so that the next word stays apart.
std::string Text(std::string_view s, std::size_t n, bool apart = true) {
    std::string t(text::Trimmed(s));
    // With n = 10, "Fe1" is padded to 10 characters, while a label of exactly 10 becomes 11, the
    // last one a blank. With apart false a full column gets no extra blank.
    t.resize(std::max(n, t.size() + (apart && t.size() >= n ? 1 : 0)), ' ');
    return t;
}

}  // namespace

void Write_Bond_Rules(int unit) {
    for (const Bond_Rule_Type& r : Bond_Rules().Rules) {
        // The keyword records how the two names are to be matched: CONN for species, BOND for atom
        // labels.
        const std::string key = r.By_Species ? "CONN " : "BOND ";
        const std::string l1 = Text(std::string_view(r.Label1), 10), l2 = Text(std::string_view(r.Label2), 10);
        // Both tails are ten characters wide, so the line has the same length whether the rule is
        // hidden or shown.
        const std::string tail = r.Hidden ? " NODISPLAY" : "          ";
        if (r.Colour_Given) {
            // A rule that found no bond keeps no colour: white, as a new rule starts.
            const Rgba c = r.Bonds.empty() ? Rgba{1, 1, 1, 1} : r.Bonds.front().Colour1;
            // The list has to follow the format item by item: three texts, two distances, a text,
            // the radius, a text, four colour components and the tail. A value added to one needs
            // its place in the other.
            io::Write_Formatted(unit, "(3a,2f7.3,a,f7.3,a,4f6.3,a)",
                                {key, l1, l2, r.Dmin, r.Dmax, " RADIUS", r.Radius, " COLOR", c[0], c[1], c[2], c[3], tail});
        } else {
            io::Write_Formatted(unit, "(3a,2f6.3,a,f6.3,a)", {key, l1, l2, r.Dmin, r.Dmax, " RADIUS", r.Radius, tail});
        }
    }
}

void Write_Magnetic_Section(int unit) {
    // A single blank as the lattice stands for "none set"; the tests below and in
    // Write_Moment_List rely on that value.
    const Magnetic_Symmetry_Store& m = Magnetic_Symmetry();
    // A structure with nothing magnetic has no block.
    if (std::string_view(m.Lattice) == " " && m.Propagation_Vectors.empty() && m.Operators.empty() &&
        Magnetic_Atoms().Atoms.empty())
        return;
    io::Write_Formatted(unit, "(a)", {"{"});
    if (std::string_view(m.Lattice) != " ") io::Write_Formatted(unit, "(2a)", {"LATTICE ", std::string_view(m.Lattice)});
    for (const Vec3_SP& k : m.Propagation_Vectors) io::Write_Formatted(unit, "(a,3f8.4)", {"K ", k[0], k[1], k[2]});
    // Each SYMM line is followed directly by its own MSYM lines, so the order of lines is what
    // ties a moment operator to its symmetry operator.
    if (!m.Operators.empty() && !m.Msym.empty())
        for (std::size_t i = 0; i < m.Operators.size(); ++i) {
            io::Write_Formatted(unit, "(2a)", {"SYMM ", std::string_view(m.Operators[i])});
            // Msym may be shorter than Operators: with 4 operators and 2 entries, the last two
            // SYMM lines go out without MSYM lines.
            if (i < m.Msym.size())
                for (const auto& t : m.Msym[i]) io::Write_Formatted(unit, "(2a)", {"MSYM ", std::string_view(t)});
        }
    for (const Mag_Atom_Type& a : Magnetic_Atoms().Atoms) {
        // The line is collected in memory because its envelope and edge parts are optional, and
        // written in one go once complete. The species gets no extra blank; a position such as
        // 0.25000 leaves two blanks of its nine columns in front.
        std::string line = io::Format("(2a,a,3f9.5,a,f5.2,a)",
                                      {"MATOM ", Text(std::string_view(a.Label), 10), Text(std::string_view(a.Species), 2, false),
                                       a.Position[0], a.Position[1], a.Position[2], " SCALE ", a.Scale,
                                       a.Group ? " GROUP" : "      "});
        if (a.Envelope) {
            const Rgba& e = a.Envelope_Colour;
            line += io::Format("(a,4f5.2)", {" ENVELOP ENVELOPCOL ", e[0], e[1], e[2], e[3]});
            // The edge is nested in the envelope: its colour and radius are written only for an
            // atom whose envelope is written too.
            if (a.Edge) {
                const Rgba& g = a.Edge_Colour;
                line += io::Format("(a,4f5.2,a,f5.2)", {" EDGE EDGECOL ", g[0], g[1], g[2], g[3], " RADIUS ", a.Radius});
            }
        }
        line += a.Hidden ? " NODISPLAY" : "          ";
        io::Write_Formatted(unit, "(a)", {line});
        // The SKP lines belong to the MATOM line just above them. The seven f9.3 values are the
        // three real parts, the three imaginary parts and then the phase.
        for (const Moment_Component_Type& c : a.Components) {
            const auto& z = c.Coefficient;
            io::Write_Formatted(unit, "(a,2i3,7f9.3,a,4f6.3)",
                                {"SKP ", c.K_Index, c.Msym_Index, z[0].real(), z[1].real(), z[2].real(), z[0].imag(),
                                 z[1].imag(), z[2].imag(), c.Phase, " COLOR ", c.Colour[0], c.Colour[1], c.Colour[2],
                                 c.Colour[3]});
        }
    }
    io::Write_Formatted(unit, "(a)", {"}"});
}

void Write_Moment_List(int unit) {
    const auto& atoms = Magnetic_Atoms().Atoms;
    if (atoms.empty()) {
        io::Write_Formatted(unit, "(a)", {"No moments found"});
        return;
    }
    const Magnetic_Symmetry_Store& m = Magnetic_Symmetry();
    if (std::string_view(m.Lattice) != " ") {
        io::Write_Formatted(unit, "(2a)", {" Magnetic lattice type : ", std::string_view(m.Lattice)});
        io::Write_Formatted(unit, "(a)", {" "});
    }
    if (!m.Propagation_Vectors.empty()) {
        io::Write_Formatted(unit, "(a)", {" Magnetic k-vectors :"});
        for (const Vec3_SP& k : m.Propagation_Vectors) io::Write_Formatted(unit, "(3f8.3)", {k[0], k[1], k[2]});
        io::Write_Formatted(unit, "(a)", {" "});
    }
    if (!m.Operators.empty() && !m.Msym.empty()) {
        io::Write_Formatted(unit, "(a)", {" Symmetry operations :"});
        for (std::size_t i = 0; i < m.Operators.size(); ++i) {
            io::Write_Formatted(unit, "(2a)", {"SYMM ", std::string_view(m.Operators[i])});
            if (i < m.Msym.size())
                for (const auto& t : m.Msym[i]) io::Write_Formatted(unit, "(a)", {std::string_view(t)});
        }
        io::Write_Formatted(unit, "(a)", {" "});
    }
    // Limits are stored in pairs, lower then upper, for x, y and z in turn.
    const auto& box = *Scene().Box_Limits;
    // Without a cell the identity is used, so the components are then taken as lying along
    // perpendicular axes.
    const math3d::Mat3_SP unit_axes =
        Scene().Cell ? Scene().Cell->Unit_Axes : math3d::Mat3_SP{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    for (const Mag_Atom_Type& a : atoms) {
        io::Write_Formatted(unit, "(3a)", {"Atom : ", Text(std::string_view(a.Label), 10), Text(std::string_view(a.Species), 2, false)});
        io::Write_Formatted(unit, "(a)", {std::string(84, '-')});
        io::Write_Formatted(unit, "(a)", {"        x        y        z        Translation    k MSYM     m(a)     m(b)     m(c)     Mtot"});
        for (std::size_t p = 0; p < a.Orbit.size(); ++p) {
            const Vec3_SP& x = a.Orbit[p];
            io::Write_Formatted(unit, "(3f9.3)", {x[0], x[1], x[2]});
            // The loops go one cell past Box_Cell of each limit, and Is_Inside_Box makes the real
            // choice. If Box_Cell gives 0 and 1 on each axis, i, j and k run from -1 to 2, which
            // makes 64 translations to test.
            for (int i = Box_Cell(box[0]) - 1; i <= Box_Cell(box[1]) + 1; ++i)
                for (int j = Box_Cell(box[2]) - 1; j <= Box_Cell(box[3]) + 1; ++j)
                    for (int k = Box_Cell(box[4]) - 1; k <= Box_Cell(box[5]) + 1; ++k) {
                        const Vec3_SP t{static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)};
                        if (!Is_Inside_Box({x[0] + t[0], x[1] + t[1], x[2] + t[2]})) continue;
                        const std::string cell = io::Format("(a,i4,a,i4,a,i4,a)", {"(", i, ",", j, ",", k, ")"});
                        io::Write_Formatted(unit, "(2a)", {std::string(30, ' '), Text(cell, 80)});
                        // One line per component comes first; the line under the dashes then gives
                        // the moment at the same place with no single component picked out.
                        for (std::size_t c = 0; c < a.Components.size(); ++c) {
                            const Vec3_SP mc = Moment_At(a, p, t, c);
                            io::Write_Formatted(unit, "(a,2i5,3f9.3)",
                                                {std::string(46, ' '), a.Components[c].K_Index,
                                                 a.Components[c].Msym_Index, mc[0], mc[1], mc[2]});
                        }
                        io::Write_Formatted(unit, "(2a)", {std::string(56, ' '), std::string(36, '-')});
                        const Vec3_SP sum = Moment_At(a, p, t);
                        // The components lie along the cell axes, which need not be perpendicular,
                        // so they are turned by the unit axes before the length is taken. With
                        // axes at 120 degrees, (1, 1, 0) has the length 1, not 1.414.
                        const Vec3_SP w = math3d::Matrix_Times_Vector_SP(unit_axes, sum);
                        const float total = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
                        io::Write_Formatted(unit, "(a,4f9.3)", {std::string(56, ' '), sum[0], sum[1], sum[2], total});
                    }
        }
    }
}

void Write_VSR_File(std::string_view name, const Quaternion& view, std::optional<std::string_view> edited) {
    // Both names are trimmed before they are compared, so blanks padding either one do not hide a
    // match.
    const std::string file = Trim(name);
    if (edited && Trim(*edited) == file) {
        VSR_Write_Error = true;
        VSR_Write_Message = " The file is being edited! Please close the file before saving!";
        return;
    }
    // A number still negative after the call means that no unit was free; it is reported like a
    // file that cannot be opened.
    int unit = -1;
    halvane::strings::Get_Free_Unit(unit);
    if (unit < 0 || io::Open_Whole_File(unit, file) != 0) {
        VSR_Write_Error = true;
        VSR_Write_Message = " " + io::Write_Failure_Message(file);
        return;
    }
    bool ok = true;
    // The write is an argument, so it runs before ok is looked at: later lines are still attempted
    // after a failure, and ok never turns true again.
    const auto put = [&](int status) { ok = ok && status == 0; };
    if (!VSR_Title().empty()) put(io::Write_Formatted(unit, "(3a)", {VSR_Title_Key, " ", VSR_Title()}));
    const Rgba& bg = Settings().Background_Colour;
    put(io::Write_Formatted(unit, "(a,4f7.3)", {"BKG", bg[0], bg[1], bg[2], bg[3]}));
    // The lengths with the six decimals a refinement gives them.
    if (const auto& c = Scene().Cell)
        put(io::Write_Formatted(unit, "(a,3f12.6,3f10.4,a,4f7.3,2a)",
                                {"CELL ", c->a, c->b, c->c, c->alpha, c->beta, c->gamma, " COLOR", c->Cell_Colour[0],
                                 c->Cell_Colour[1], c->Cell_Colour[2], c->Cell_Colour[3],
                                 c->Multiple_Cells ? " MULTIPLE" : "         ", c->Hide_Cell ? " NODISPLAY" : "          "}));
    if (const auto& b = Scene().Box_Limits)
        put(io::Write_Formatted(unit, "(a,6f8.3)", {"BOX", (*b)[0], (*b)[1], (*b)[2], (*b)[3], (*b)[4], (*b)[5]}));
    // The view is kept as one angle and an axis, taken from the quaternion the caller hands in,
    // not from the scene.
    float angle = 0;
    Vec3_SP axis{};
    Quaternion_To_Angle_Axis(view, angle, axis);
    put(io::Write_Formatted(unit, "(a,f9.3,3f9.5)", {"ROTAX ", angle, axis[0], axis[1], axis[2]}));
    if (Scene().Viewer_SpaceGroup) {
        // Generator texts take precedence over the symbol, so a group built from them is written
        // as one GENR line per text and not under a symbol.
        if (!Viewer_Generators().empty())
            for (const std::string& g : Viewer_Generators()) put(io::Write_Formatted(unit, "(a)", {"GENR " + Trim(g)}));
        else
            put(io::Write_Formatted(unit, "(2a)", {"SPACEG ", std::string_view(Scene().Viewer_SpaceGroup->HM_Symbol)}));
    }
    // These three return no status, so a failed write inside them can only show up through the
    // result of Close_Unit.
    Write_Atoms(unit);
    Write_Bond_Rules(unit);
    Write_Magnetic_Section(unit);
    put(Write_Poly_Lines(unit));
    // Every write reaches the stream; the close reports the first that failed and then drops the file.
    if (io::Close_Unit(unit, !ok) != 0 || !ok) {
        // Reached when the close fails or when any status passed to put was not zero; the message
        // is the same for both.
        VSR_Write_Error = true;
        VSR_Write_Message = " " + io::Write_Failure_Message(file);
    }
}

}  // namespace bremtok::vistrom
