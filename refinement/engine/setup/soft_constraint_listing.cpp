// Listing of a phase's soft distance, angle and moment constraints.
#include "refinement/engine/setup/soft_constraint_listing.h"

#include <string>

#include "halvane/base/format.h"
#include "halvane/symmetry/rotation_tables.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/setup_lines.h"

namespace bremtok::engine {

namespace sym = halvane::symmetry;
using namespace setup_lines;

namespace {

constexpr std::string_view See_Output = "    (See output file *.OUT for symmetry details)";
constexpr std::string_view Operator_Header = "    ITnum  Rotation part       Associated Translation";

// Labels are fixed fields of six characters; without their padding the sentences of the listing
// show no gaps inside.
std::string Trimmed(const Text<6>& t) { return std::string(t.trimmed()); }

// The operator line of code c and its translation.
void Operator_Line(Integer code, Real t1, Real t2, Real t3)
{
    // The result of the lookup is not tested, because List_Soft_Constraints has put the distance
    // and angle codes through Codes_In_Range before any line is written. A refused code would
    // print row 0 with a blank operator.
    Integer row = 0;
    std::string_view xyz;
    Soft_Constraint_Operator(code, row, xyz);
    Write(Listing_Unit, "(a,i2,a,a14,a,3f8.4,a)", {"     (", row, ") ", xyz, " + {", t1, t2, t3, "}"});
}

// Reports the constraint by kind and number and returns false, so that Codes_In_Range can hand the
// result straight on.
bool Refuse_Code(Integer ph, std::string_view kind, Integer n, Integer code)
{
    Set_Pcr_Error({" => Symmetry operator code" + I_Text(code, "(i6)") + " of " + std::string(kind) + " constraint no." +
                       I_Text(n) + Phase_Tag(ph),
                   " => Give a code from 1 to 36 or from -1 to -36"});
    return false;
}

bool Codes_In_Range(Integer ph)
{
    const Phase_Setup& s = Job().Phases;
    // The counts come first because they bound the loops below, here and in the listing functions.
    // Moments carry no operator code, so their count is all that is checked.
    for (const Integer count : {s.Dis(ph), s.Ang(ph), s.Mom(ph)})
        if (count > NCONST) {
            Set_Pcr_Error({" => Number of soft constraints:" + I_Text(count, "(i8)") + "  (at most" + I_Text(NCONST, "(i4)") +
                           ")" + Phase_Tag(ph)});
            return false;
        }
    // Required by the lookup but not used here; only its true or false matters.
    Integer row = 0;
    std::string_view xyz;
    for (Integer n = 1; n <= s.Dis(ph); ++n)
        if (!Soft_Constraint_Operator(s.Dis_Rot(ph, n), row, xyz)) return Refuse_Code(ph, "distance", n, s.Dis_Rot(ph, n));
    // An angle has two codes, and either one can refuse the phase.
    for (Integer n = 1; n <= s.Ang(ph); ++n)
        for (Integer k = 1; k <= 2; ++k)
            if (!Soft_Constraint_Operator(s.Ang_Rot(k, ph, n), row, xyz))
                return Refuse_Code(ph, "angle", n, s.Ang_Rot(k, ph, n));
    return true;
}

// The listing sets the heading off with blank lines, the summary takes it as one plain line.
void Heading(std::string_view text, Integer ph)
{
    Write(Listing_Unit, "(/,a,i3,/)", {text, ph});
    Write(Summary_Unit, "(a,i3)", {text, ph});
}

// The operator lines go to the listing alone, which is why the summary section closes with
// See_Output.
void List_Distances(Integer ph)
{
    const Phase_Setup& s = Job().Phases;
    Heading(" => Constraints on distances for phase", ph);
    for (Integer n = 1; n <= s.Dis(ph); ++n) {
        const std::string a = Trimmed(s.Dis_Labels(1, ph, n)), b = Trimmed(s.Dis_Labels(2, ph, n));
        Both("(5a,f9.5,a,f9.5)", {"    Distance between ", a, " and ", b, " is ", s.Dis_Value(ph, n),
                                  " with standard error: ", s.Dis_Sigma(ph, n)});
        Write(Listing_Unit, "(a,/,a)", {" -> The following operation will be applied to the second atom:", Operator_Header});
        Operator_Line(s.Dis_Rot(ph, n), s.Dis_Trans(1, ph, n), s.Dis_Trans(2, ph, n), s.Dis_Trans(3, ph, n));
    }
    Line(Summary_Unit, See_Output);
}

void List_Angles(Integer ph)
{
    const Phase_Setup& s = Job().Phases;
    Heading(" => Constraints on angles for phase", ph);
    for (Integer n = 1; n <= s.Ang(ph); ++n) {
        const std::string a = Trimmed(s.Ang_Labels(1, ph, n)), b = Trimmed(s.Ang_Labels(2, ph, n)),
                          c = Trimmed(s.Ang_Labels(3, ph, n));
        Both("(7a,f9.5,a,f9.5)", {"    Angle between atoms ", a, ", ", b, " and ", c, " is ", s.Ang_Value(ph, n),
                                  " with standard error: ", s.Ang_Sigma(ph, n)});
        Write(Listing_Unit, "(a,/,a)",
              {" -> The following operation will be applied to the second and third atoms:", Operator_Header});
        // The rotation code is indexed by k, phase and constraint, the translation by component
        // first and then the same three. A swap of component and k would still compile.
        for (Integer k = 1; k <= 2; ++k)
            Operator_Line(s.Ang_Rot(k, ph, n), s.Ang_Trans(1, k, ph, n), s.Ang_Trans(2, k, ph, n),
                          s.Ang_Trans(3, k, ph, n));
    }
    Line(Summary_Unit, See_Output);
}

// No operator belongs to a moment, so both units get the same text and the summary needs no
// See_Output line. The "/" in the format leaves a blank line after each moment.
void List_Moments(Integer ph)
{
    const Phase_Setup& s = Job().Phases;
    Heading(" => Constraints on magnetic moments for phase", ph);
    for (Integer n = 1; n <= s.Mom(ph); ++n) {
        const std::string a = Trimmed(s.Mom_Label(ph, n));
        for (const int unit : {Listing_Unit, Summary_Unit}) {
            Write(unit, "(3a,f8.3,a,f8.5,/)",
                  {"    Moment of ", a, " is ", s.Mom_Value(ph, n), " with standard error: ", s.Mom_Sigma(ph, n)});
        }
    }
}

}  // namespace

// Row is 1-based in the table the code selects. Code 5 gives cubic row 5 and -5 gives 29; code 30
// gives hexagonal row 6 and -30 gives 18. The extremes -24 and -36 reach rows 48 and 24.
bool Soft_Constraint_Operator(Integer code, Integer& row, std::string_view& xyz)
{
    // Cleared first, so a refused code leaves row 0 and an empty text rather than values of an
    // earlier call.
    row = 0;
    xyz = {};
    // Tested before the sign is dropped, so the negation below works on small numbers and cannot
    // overflow.
    if (code == 0 || code > 36 || code < -36) return false;
    const Integer a = code < 0 ? -code : code;
    if (a <= 24) {
        row = code > 0 ? a : a + 24;
        xyz = sym::Cubic_Xyz_Forms[static_cast<std::size_t>(row - 1)];
    } else {
        row = code > 0 ? a - 24 : a - 12;
        xyz = sym::Hex_Xyz_Forms[static_cast<std::size_t>(row - 1)];
    }
    return true;
}

// Nothing is returned: a refusal is reported through Set_Pcr_Error, and the caller has to look at
// the job's error state. A kind with no constraints gets no heading.
void List_Soft_Constraints(Integer ph)
{
    const Phase_Setup& s = Job().Phases;
    if (!Codes_In_Range(ph)) return;
    if (s.Dis(ph) > 0) List_Distances(ph);
    if (s.Ang(ph) > 0) List_Angles(ph);
    if (s.Mom(ph) > 0) List_Moments(ph);
}

}  // namespace bremtok::engine
