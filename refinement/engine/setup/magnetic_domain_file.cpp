// Head of the magnetic-domain contribution file.
#include "refinement/engine/setup/magnetic_domain_file.h"

#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/setup_lines.h"

namespace bremtok::engine {

namespace io = halvane::io;
using namespace setup_lines;

// Builds the head of the domain table from top to bottom on one unit: notes, then for each domain
// its populations, codes and 3x3 matrix, then a ruled title and the column heading. A failed open
// is reported through Set_Pcr_Error and ends the function before a line is written. Two values
// steer the rest: the chirality flag picks the formats, the title and the extra columns, and the
// clamped domain count is shared by the domain loops, so the matrices listed and the columns
// headed agree.
void Open_Magnetic_Domain_File(Integer ph, const Magnetic_Domain_Type& dom)
{
    constexpr int U = Magnetic_Domain_Unit;
    const std::string name = std::string(Job().Patterns.Data_File_Name(0).trimmed()) + "_mdom.hkl";
    // An earlier call leaves this unit open, so it is closed before it is opened again.
    io::Close_Unit(U);
    if (io::Open_Unit(U, name, {io::Open_Status::Replace, io::Open_Action::Readwrite}) != 0) {
        Set_Pcr_Error({" => Error opening file: " + name + " Unit:" + I_Text(U, "(i2)") + Phase_Tag(ph)});
        return;
    }
    const bool chir = dom.Chir;
    // The count indexes the per-domain arrays, so it is held to 0..N_Domain_Max: a negative count
    // gives a head without domains, a larger one stops at the limit.
    const Integer nd = dom.nd < 0 ? 0 : (dom.nd > N_Domain_Max ? N_Domain_Max : dom.nd);
    Write(U, "(a,i2)",
          {" => Contributions to the square of Magnetic interaction vector of Magnetic Domains for phase:", ph});
    Line(U, " => Calculations displayed only for the first cycle");
    if (chir) Line(U, "  => Chirality domains are included for this phase");
    const std::string_view title =
        chir ? "  = h      k      l      F2mag      F2-for each domain + F2-for each chirality domain ="
             : "  = h      k      l      F2mag                  F2-for each domain                    =";
    for (Integer d = 1; d <= nd; ++d) {
        const std::size_t k = static_cast<std::size_t>(d - 1);
        if (chir)
            Write(U, "(a,i2,2(a,2f12.4))",
                  {"      Matrix of Magnetic Domain #:", d, " -> Populations: ", dom.Pop[k][0], dom.Pop[k][1], "  Codes:",
                   dom.Mpop[k][0], dom.Mpop[k][1]});
        else
            Write(U, "(a,i2,2(a,f12.4))",
                  {"      Matrix of Magnetic Domain #:", d, " -> Population: ", dom.Pop[k][0], "  Code:", dom.Mpop[k][0]});
        for (std::size_t r = 0; r < 3; ++r) {
            const auto& row = dom.Dom_Rot[k][r];
            // The translation has one component per matrix row, printed as the fourth number of
            // row r.
            if (dom.Trans)
                Write(U, "(a,3i4,f8.4)", {"                    ", row[0], row[1], row[2], dom.Dom_Trans[k][r]});
            else
                Write(U, "(a,3i4)", {"                    ", row[0], row[1], row[2]});
        }
    }
    const std::string rule = "  " + std::string(85, '=');
    Line(U, "   ");
    Line(U, rule);
    Line(U, halvane::text::Trimmed(title));
    Line(U, rule);
    // A column per domain and per chirality partner: wider than a 132-character record past
    // ten columns, so the text grows with the domains.
    std::string heading(31, ' ');
    // An entry takes 10 characters, 8 of text and 2 of number, after the 31 blanks: 3 domains with
    // chirality give 31 + 6 * 10 = 91.
    for (Integer d = 1; d <= nd; ++d) io::Format_Append(heading, "(a,i2)", {"      D:", d});
    if (chir)
        for (Integer d = 1; d <= nd; ++d) io::Format_Append(heading, "(a,i2)", {"     Ch:", d});
    Line(U, halvane::text::Trimmed(heading));
}

}  // namespace bremtok::engine
