// The Geometry menu, the current cell, the direction tools, the Euler frame and the basis change.
#include "tools/keltam/geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/fractions.h"
#include "halvane/base/math3d.h"
#include "halvane/base/string_error.h"
#include "halvane/base/trig.h"
#include "halvane/base/vector3d.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/crystal/cell_transformations.h"
#include "halvane/crystal/cell_vectors.h"
#include "halvane/structure/rotations.h"
#include "tools/keltam/atomistics.h"
#include "tools/keltam/menus.h"

namespace bremtok::keltam {

namespace io = halvane::io;
namespace text = halvane::text;
namespace cells = halvane::cells;
namespace mg = halvane::mathgen;
namespace m3 = halvane::math3d;
using m3::Mat3_SP;
using m3::Vec3_SP;

namespace {

// Runs the geometry tools as question loops around one shared current cell. A tool draws its
// screen, reads a line, refuses bad input with a message and a pause, prints its result and starts
// again until a blank line leaves it. The conversion and angle tools are tables of texts and flags
// handed to Run_Conversion and Run_Angle, which carry the vectors to Cartesian axes through the
// current cell to get lengths and angles. The cell therefore has to be typed, or taken from the
// loaded structure, before those tools compute anything.
constexpr std::string_view Calculator_Title = "        GENERAL CRYSTALLOGRAPHY CALCULATOR ";

// The common screen of the direction tools, the basis change: title and rule.
void Tool_Screen(Console& con, std::string_view title, std::string_view rule)
{
    const std::array<std::string_view, 7> screen{" ", Calculator_Title, " ", title, rule, " ", " "};
    Show_Screen(con, screen);
}

float Length(const Vec3_SP& v) { return m3::Norm_SP(v); }

// Divides without a check, so callers first refuse any vector whose length is below 1.0e-5.
Vec3_SP Scaled(const Vec3_SP& v, float d) { return {v[0] / d, v[1] / d, v[2] / d}; }

// Rounding can bring the cosine of two parallel vectors slightly above 1, for instance to
// 1.0000001, where the arc cosine is not a number; the clamp turns that into 0 degrees.
float Clamped_Angle(float c) { return mg::Acosd_SP(std::clamp(c, -1.0f, 1.0f)); }

// One direction of a tool: nothing for a blank line (leave), false in ok for a bad line.
std::optional<Vec3_SP> Ask_Direction(Console& con, std::string_view prompt, bool& ok)
{
    // A blank line leaves ok true and a bad line still returns a vector, so callers test the
    // optional first and ok second, and use the vector only after both.
    ok = true;
    const auto line = Ask_Line(con, prompt);
    if (!line) return std::nullopt;
    Vec3_SP v{};
    ok = Read_Numbers(*line, v);
    return v;
}

std::string Triple(std::string_view format, const Vec3_SP& v) { return io::Format(format, {v[0], v[1], v[2]}); }

Vec3_SP Cartesian(bool reciprocal, const Vec3_SP& v) { return cells::Get_Cartesian_Vector(reciprocal ? "R" : "D", v, Current_Cell); }

// Multiplying by a metric tensor rewrites the same vector on the axes of the other space: GR takes
// reciprocal components to direct ones, GD direct to reciprocal. With a cubic cell of edge 4, GD
// has 16 on its diagonal, so [1 1 0] becomes (16 16 0) on the reciprocal axes.
Vec3_SP Other_Components(bool reciprocal, const Vec3_SP& v)
{
    return m3::Matrix_Times_Vector_SP(reciprocal ? Current_Cell.GR : Current_Cell.GD, v);
}

// The texts of one conversion tool, with first, second and third opening the three result lines in
// that order. The flag reciprocal names the space of the typed indices; the result is given in the
// other one.
struct Conversion_Tool {
    std::string_view title, prompt, first, second, third, closing;
    bool reciprocal;
};

void Run_Conversion(Console& con, const Conversion_Tool& t)
{
    static constexpr std::string_view rule = " ===========================================================================";
    for (;;) {
        Tool_Screen(con, t.title, rule);
        if (!Cell_Is_Given(con)) return;
        bool ok = true;
        const auto v = Ask_Direction(con, t.prompt, ok);
        if (!v) return;
        if (!ok) {
            Refuse(con, " -> Error in the indices ... retry!");
            continue;
        }
        const Vec3_SP vc = Cartesian(t.reciprocal, *v);
        const float n = Length(vc);
        // Written as a negated comparison so that a length that is not a number is refused as well
        // as a zero one; both would spoil the divisions below.
        if (!(n >= 1.0e-5f)) {
            Refuse(con, " -> The directions is [0 0 0] ... retry!");
            continue;
        }
        const Vec3_SP w = Other_Components(t.reciprocal, *v);
        // The components in w belong to the opposite space, hence the negated flag. It is still
        // the same vector, so nw equals n apart from rounding.
        const float nw = Length(Cartesian(!t.reciprocal, w));
        // Dividing the indices by the Cartesian length gives a vector of length 1, not indices
        // whose squares add up to 1. In a cubic cell of edge 4, [1 1 0] has length 5.657 and
        // prints as 0.1768 0.1768 0.0000; its reciprocal form (16 16 0) prints as 2.8284 2.8284
        // 0.0000.
        con.Line(std::string(t.first) + Triple("(3f9.4)", *v) + "]  -> Unit vector: [" + Triple("(3f9.4)", Scaled(*v, n)) + "]");
        con.Line(std::string(t.second) + Triple("(3f9.4)", Scaled(vc, n)) + "]");
        con.Line(std::string(t.third) + Triple("(3f9.4)", Scaled(w, nw)) + std::string(t.closing));
        con.Line("");
        con.Pause();
    }
}

// The texts of one angle tool and the space of each of its two directions. The heading must agree
// with the flags, because Direction_Line orders its columns by them: direct components come first
// only when both flags are false.
struct Angle_Tool {
    std::string_view title, rule, first_prompt, second_prompt, heading, first_label, second_label, angle_text;
    bool first_reciprocal, second_reciprocal;
};

// The three triples of a direction in the order of the heading: reciprocal, Cartesian, direct;
// for two direct directions direct, Cartesian, reciprocal.
std::string Direction_Line(std::string_view label, const Vec3_SP& v, bool reciprocal, bool direct_heading)
{
    const Vec3_SP c = Cartesian(reciprocal, v), o = Other_Components(reciprocal, v);
    // The typed components go first when their space is the one the heading starts with. A
    // reciprocal vector under the reciprocal heading and a direct one under the direct heading
    // keep v first; a direct vector under the reciprocal heading puts the converted components
    // first and v last.
    const Vec3_SP& first = (reciprocal != direct_heading) ? v : o;
    const Vec3_SP& last = (reciprocal != direct_heading) ? o : v;
    const std::string_view format = direct_heading ? "(a,3f8.4,2x,3f8.4,2x,3f9.3)" : "(a,3(3f8.4,2x))";
    return io::Format(format, {label, first[0], first[1], first[2], c[0], c[1], c[2], last[0], last[1], last[2]});
}

void Run_Angle(Console& con, const Angle_Tool& t)
{
    // Decided once for both lines, so that the two directions share the same column order even
    // when they come from different spaces.
    const bool direct_heading = !t.first_reciprocal && !t.second_reciprocal;
    for (;;) {
        Tool_Screen(con, t.title, t.rule);
        if (!Cell_Is_Given(con)) return;
        bool ok = true;
        const auto v1 = Ask_Direction(con, t.first_prompt, ok);
        if (!v1) return;
        if (!ok) {
            Refuse(con, " -> Error in the indices ... retry!");
            continue;
        }
        const auto v2 = Ask_Direction(con, t.second_prompt, ok);
        // A blank second direction leaves the tool, it does not go back to the first question.
        if (!v2) return;
        if (!ok) {
            Refuse(con, " -> Error in the indices ... retry!");
            continue;
        }
        const Vec3_SP c1 = Cartesian(t.first_reciprocal, *v1), c2 = Cartesian(t.second_reciprocal, *v2);
        const float n1 = Length(c1), n2 = Length(c2);
        // Both lengths divide the dot product below, so either one being zero, or not a number,
        // refuses the pair.
        if (!(n1 >= 1.0e-5f) || !(n2 >= 1.0e-5f)) {
            Refuse(con, " -> One of the directions is [0 0 0] ... retry!");
            continue;
        }
        // A reciprocal and a direct vector: their plain dot product is exact.
        const float dot = t.first_reciprocal != t.second_reciprocal ? m3::Dot_Product_SP(*v1, *v2) : m3::Dot_Product_SP(c1, c2);
        // The lengths are Cartesian in every case, which also suits the mixed product, since
        // direct and reciprocal axes are dual to each other. In a cubic cell of edge 4, (1 1 0)*
        // with [1 0 0] gives a product of 1 and lengths 0.3536 and 4, so the cosine is 0.7071 and
        // the angle 45 degrees.
        const float angle = Clamped_Angle(dot / n1 / n2);
        con.Line(t.heading);
        con.Line(Direction_Line(t.first_label, *v1, t.first_reciprocal, direct_heading));
        con.Line(Direction_Line(t.second_label, *v2, t.second_reciprocal, direct_heading));
        con.Line(io::Format("(a,f10.5,a,f10.5)", {"     Angle:", angle, t.angle_text, 180.0f - angle}));
        con.Line("");
        con.Pause();
    }
}

constexpr std::string_view Reciprocal_Heading =
    "             Reciprocal space[A*]      Cartesian components[e]     Direct Components[A]";

}  // namespace

bool Cell_Is_Given(Console& con)
{
    if (Cell_Given) return true;
    // The pause inside Refuse keeps the message readable: callers return to a menu that clears the
    // screen at once.
    Refuse(con, " -> The unit cell must be given first !");
    return false;
}

std::optional<std::string> Ask_Line(Console& con, std::string_view prompt)
{
    // Characters typed beyond the 80th are dropped, and an empty line arrives as 80 blanks, which
    // the next test takes as the wish to leave.
    const std::string line = con.Ask_Text(prompt, 80);
    if (text::Is_Blank(line)) return std::nullopt;
    return text::Adjust_Left(line);
}

namespace {
// Each item refers to one element of the span, so the free-format reader stores straight into the
// caller's array. The items are built at run time because the number of values is only known from
// the span. After a false result the array must not be used as an answer.
template <class T>
bool Read_Values(std::string_view line, std::span<T> values)
{
    std::vector<io::In_Item> items;
    items.reserve(values.size());
    for (T& v : values) items.emplace_back(v);
    return io::Read_List_Internal(line, std::span<const io::In_Item>(items)) == 0;
}
}  // namespace

bool Read_Numbers(std::string_view line, std::span<float> values) { return Read_Values(line, values); }
bool Read_Numbers(std::string_view line, std::span<int> values) { return Read_Values(line, values); }

void Refuse(Console& con, std::string_view message)
{
    con.Line(message);
    con.Pause();
}

void Geometry_Menu(Console& con)
{
    // Tested at each entry to the menu, but only while no cell is given: a cell typed earlier, or
    // already taken from a structure, is not replaced when another structure is loaded.
    if (Structure_Loaded && !Cell_Given) {
        Current_Cell = Structure.Atomistic_Cell;
        Cell_Given = true;
    }
    static constexpr std::array<std::string_view, 22> screen{
        " ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ", "       Geometrical Calculations Menu ",
        "   ======================================", " ", " ", "  [0] Back...", "  ",
        "  [1] Enter unit cell parameters (or show current cell)", "  [2] Zone axis common to two planes",
        "  [3] Angle between two directions in direct space", "  [4] Angle between two directions in reciprocal space",
        "  [5] Angle between two directions one reciprocal space and the other in direct space",
        "  [6] Direction in direct space => unitary direction in reciprocal space",
        "  [7] Direction in reciprocal space => unitary direction in direct space",
        "  [8] Basis change matrix => get new unit cell parameters",
        "  [9] Zone axis: list of zone planes and angles,... special angles", " [10] Indexing edges of a trapezoidal plane",
        " [11] List of planes intersecting a given one at a particular Zone Axis",
        " [12] Get a new Cartesian system <u,v,w> entering Euler angles Chi, Phi, Theta", " "};
    // Run_Menu runs the entry at position i for the answer i + 1, so this order must follow the
    // numbers on the screen above. A tool inserted in the middle renumbers the ones after it.
    static constexpr std::array<Menu_Tool, 12> tools{
        Enter_Current_Cell, Zone_Axis_Of_Two_Planes, Angle_Two_Direct_Directions, Angle_Two_Reciprocal_Directions,
        Angle_Reciprocal_Direct_Directions, Direct_To_Reciprocal_Unit_Direction, Reciprocal_To_Direct_Unit_Direction,
        Basis_Change_New_Cell, Zone_Planes_And_Special_Angles, Index_Trapezoid_Edges, List_Planes_In_Zone_Range,
        Euler_Frame_Angles};
    Run_Menu(con, screen, tools);
}

void Enter_Current_Cell(Console& con)
{
    static constexpr std::array<std::string_view, 8> screen{
        " ", "     GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ", " [0] Back...", " ", " [1] Enter unit cell parameters ",
        " [2] Show current Cell type", " "};
    for (;;) {
        Show_Screen(con, screen);
        const std::string answer = con.Ask_Text(" OPTION: ", 1);
        // An empty line is padded to one blank, so Enter alone leaves just as 0 does.
        if (answer == " " || answer == "0") return;
        if (answer == "1") {
            const std::string frame = con.Ask_Text(" => Cartesian System choice (A-> x//a, C-> z//c), enter A or C: ", 1);
            // Either case of A or C is kept as typed; anything else, a blank included, becomes
            // 'C'. Reading frame[0] needs no length test because Ask_Text pads the answer to one
            // character.
            Frame_Choice = std::string_view("AaCc").find(frame[0]) == std::string_view::npos ? 'C' : frame[0];
            const auto line = Ask_Line(con, " => Enter a,b,c,alpha,beta,gamma: ");
            if (!line) return;
            std::array<float, 6> p{};
            if (!Read_Numbers(*line, p)) {
                Refuse(con, " -> Error in the unit cell parameters ... retry!");
                continue;
            }
            // A refused cell would leave zero tensors for every tool to divide by: the previous
            // cell stays.
            cells::Cell_Type cell;
            // The view covers exactly one character, since Frame_Choice is a single char with no
            // terminator behind it.
            cells::Set_Crystal_Cell({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, cell, std::string_view(&Frame_Choice, 1));
            if (cells::Cell_Error) {
                con.Line(cells::Cell_Error_Message.trimmed());
            } else {
                // Cell_Given is raised only on this path, after the cell was accepted, so the
                // tools that test it never start from a refused one.
                Current_Cell = cell;
                cells::Write_Crystal_Cell(Current_Cell);
                Cell_Given = true;
            }
        } else if (answer == "2") {
            if (Cell_Given) cells::Write_Crystal_Cell(Current_Cell);
            else con.Line(" -> You have to provide first the cell parameters!");
        }
        // Reached after a result, after a message and after an unknown answer alike, so the text
        // stays on view until Enter, before the loop clears the screen.
        con.Free(" ");
        con.Pause();
    }
}

void Angle_Two_Direct_Directions(Console& con)
{
    // Both flags are false, which selects the layout with direct components first; the heading
    // passed here names its columns in that order.
    Run_Angle(con, {"     Angle between two directions in direct space",
                    " ====================================================",
                    " => Enter the [uvw] indices of the  first direction (<cr> for exit): ",
                    " => Enter the [uvw] indices of the second direction (<cr> for exit): ",
                    "               Direct space[A]         Cartesian components[e]    Reciprocal Components[A*]",
                    "     First:", "    Second:", " degrees  or  180-Angle:", false, false});
}

void Angle_Two_Reciprocal_Directions(Console& con)
{
    Run_Angle(con, {"     Angle between two directions in reciprocal space",
                    " =======================================================",
                    " => Enter the [hkl]* indices of the  first direction (<cr> for exit): ",
                    " => Enter the [hkl]* indices of the second direction (<cr> for exit): ", Reciprocal_Heading,
                    "     First:", "    Second:", " degrees  or  180-Angle: ", true, true});
}

void Angle_Reciprocal_Direct_Directions(Console& con)
{
    // Angle_Tool holds only views, so the built string must outlive the call; being static, it is
    // also made just once.
    static const std::string rule = " " + std::string(91, '=');
    Run_Angle(con, {"     Angle between two directions one in reciprocal space and the other in direct space", rule,
                    " => Enter the [hkl]* indices of the reciprocal direction (<cr> for exit): ",
                    " => Enter the [uvw]  indices of the   direct   direction (<cr> for exit): ", Reciprocal_Heading,
                    "  h- First:", "  u-Second:", " degrees  or 180-Angle:", true, false});
}

void Direct_To_Reciprocal_Unit_Direction(Console& con)
{
    Run_Conversion(con, {"     Direction in direct space => unitary direction in reciprocal space",
                         " => Enter the [uvw] indices of direction (<cr> for exit): ", "                        [uvw] : [",
                         "   Cartesian Unit vector[uvw]c: [", "  Reciprocal Unit vector[hkl]*: [", "]*", false});
}

void Reciprocal_To_Direct_Unit_Direction(Console& con)
{
    // The true flag means that the typed indices are reciprocal, so GR gives the direct components
    // and their length is taken with the direct axes.
    Run_Conversion(con, {"     Direction in reciprocal space => unitary direction in direct space",
                         " => Enter the [hkl]* indices of direction (<cr> for exit): ", "                        [hkl]*: [",
                         "   Cartesian Unit vector[hkl]c: [", "      Direct Unit vector[uvw] : [", "]", true});
}

void Basis_Change_New_Cell(Console& con)
{
    for (;;) {
        Tool_Screen(con, "     Basis change matrix => get new unit cell parameters",
                    " ==========================================================");
        if (!Cell_Is_Given(con)) return;
        std::string line = con.Ask_Text(" => Enter the transformation (<cr> for exit), e.g. 2a+b,c,-b: ", 80);
        if (text::Is_Blank(line)) return;
        line = text::Adjust_Left(line);
        // The parser is told that the axes are called "abc", so capitals are lowered first and
        // "2A+B,C,-B" reads like "2a+b,c,-b".
        std::transform(line.begin(), line.end(), line.begin(), [](char c) { return text::To_Lower(c); });
        mg::Matrix<float> m;
        halvane::strings::Get_Matrix_From_Triple(line, m, "abc");
        // The error flag is tested before m is touched, because the loops below index it as a full
        // 3 by 3 matrix.
        if (halvane::strings::String_Error) {
            Refuse(con, " => " + std::string(halvane::strings::String_Error_Message.trimmed()));
            continue;
        }
        Mat3_SP t{};
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) t[i][j] = m(i, j);
        con.Line(" => Matrix corresponding to trasformation: " + std::string(text::Trimmed(line)));
        for (const auto& row : t) con.Line(io::Format("(9x,3f9.5)", {row[0], row[1], row[2]}));
        // A singular matrix gives no cell: it is refused rather than listed as a degenerate one.
        if (std::fabs(m3::Determinant_3x3_R(t)) < 1.0e-5f) {
            // For example a,b,a+b has determinant 0 and is refused here, while 2a+b,c,-b has
            // determinant 2 and passes. The absolute value lets a change of handedness through.
            Refuse(con, " -> The transformation matrix is singular ... retry!");
            continue;
        }
        cells::Cell_Type new_cell;
        // The result goes to a local cell and Current_Cell is left alone, so a second
        // transformation starts again from the given cell and not from the last result.
        cells::Transform_Cell(Current_Cell, t, new_cell);
        if (cells::Cell_Error) {
            Refuse(con, " => " + std::string(cells::Cell_Error_Message.trimmed()));
            continue;
        }
        con.Line("");
        con.Line(" ============================");
        con.Line(" => New metric information <=");
        con.Line(" ============================");
        cells::Write_Crystal_Cell(new_cell);
        con.Line("");
        con.Pause();
    }
}

void Euler_Frame_Angles(Console& con)
{
    static constexpr std::array<std::string_view, 8> screen{
        " ", "                  GENERAL CRYSTALLOGRAPHY CALCULATOR ", " ",
        "           Enter Euler angles to get new Cartesian system u,v,w",
        "    Calculate the angles of u,v,w with a direct and a reciprocal directions",
        "    =======================================================================", " ", " "};
    for (;;) {
        Show_Screen(con, screen);
        const auto line = Ask_Line(con, " => Enter the Angles Chi, Phi, Theta (<cr> for exit): ");
        if (!line) return;
        Vec3_SP a{};
        if (!Read_Numbers(*line, a)) {
            Refuse(con, " -> Error in the angles ... retry!");
            continue;
        }
        // The angles are typed as Chi, Phi, Theta but passed as Phi, Theta, Chi, hence the indices
        // 1, 2, 0.
        const Mat3_SP r = halvane::geometry::Matrix_From_PhiTheChi(a[1], a[2], a[0], "D");
        // The axes u, v and w are the columns of the matrix, so the first index runs within each
        // triple.
        const std::array<Vec3_SP, 3> axes{{{r[0][0], r[1][0], r[2][0]}, {r[0][1], r[1][1], r[2][1]}, {r[0][2], r[1][2], r[2][2]}}};
        con.Line(" => The unit vectors of the reference system <u,v,w>,");
        con.Line("    given in the Standard Cartesian system, are:");
        static constexpr std::array<std::string_view, 3> names{" => u =(", " => v =(", " => w =("};
        for (std::size_t k = 0; k < 3; ++k) con.Line(std::string(names[k]) + Triple("(3f10.5)", axes[k]) + ")");
        struct Question {
            std::string_view prompt, code, closing;
        };
        static constexpr std::array<Question, 2> questions{
            {{" => Enter the components of a direct space vector (<cr> for exit): ", "D", "] with vectors u,v & w are:"},
             {" => Enter the components of a reciprocal space vector (<cr> for exit): ", "R", "]* with vectors u,v & w are:"}}};
        // The direct question comes first, then the reciprocal one. A refused answer repeats the
        // same question through the inner loop, and a blank line leaves the whole tool, even when
        // the direct vector has already been answered.
        for (const Question& q : questions) {
            for (;;) {
                const auto vline = Ask_Line(con, q.prompt);
                if (!vline) return;
                Vec3_SP v{};
                if (!Read_Numbers(*vline, v)) {
                    Refuse(con, " -> Error in the components ... retry!");
                    continue;
                }
                const Vec3_SP c = cells::Get_Cartesian_Vector(q.code, v, Current_Cell);
                const float n = Length(c);
                // No direction to take angles with (a zero vector, or no cell yet).
                if (!(n >= 1.0e-5f)) {
                    Refuse(con, " -> The directions is [0 0 0] ... retry!");
                    continue;
                }
                const Vec3_SP e = Scaled(c, n);
                con.Line(" => The angles of the direction [" + Triple("(3f10.5)", v) + std::string(q.closing));
                static constexpr std::array<std::string_view, 3> labels{"    Angle(u,h) =", "    Angle(v,h) =", "    Angle(w,h) ="};
                for (std::size_t k = 0; k < 3; ++k) {
                    // The axes and e all have length 1, so the dot product is already the cosine
                    // and needs no division.
                    const float angle = Clamped_Angle(m3::Dot_Product_SP(axes[k], e));
                    con.Line(io::Format("(a,f10.5,a,f10.5)", {labels[k], angle, " Complementary:", 180.0f - angle}));
                }
                // Leaves only the inner loop, which moves on to the next question.
                break;
            }
        }
        con.Line("");
        con.Pause();
    }
}

}  // namespace bremtok::keltam
