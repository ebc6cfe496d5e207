// The numerical resolution table (TOF_irf_file.irf) that time-of-flight patterns refined without
// a resolution file leave at the end of a run: one bank per pattern, rows by d-spacing.
#include "refinement/engine/output/tof_resolution_output.h"

#include <algorithm>
#include <array>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// The one table being written. Opening fills it, the bank functions test it before they write, and
// closing the table returns it to these defaults, so a late header, row or close call writes
// nothing.
struct Table_State {
    Integer unit = 0;
    bool bank_open = false;
    Integer rows = 0;
    Real last_d = 0.0f;
    // Entry n - 1 belongs to pattern n.
    std::array<bool, NPATT> requested{};
};

Table_State& State()
{
    static Table_State s;
    return s;
}

}  // namespace

bool Open_TOF_Resolution_Table()
{
    const Job_Model& m = Job();
    Table_State& s = State();
    // Marks and unit of an earlier table must not survive: with unit back at 0, every bank request
    // is refused until the opening below succeeds.
    s = Table_State{};
    bool any = false;
    for (Integer n = 1; n <= std::min<Integer>(m.Flags.N_Patterns, NPATT); ++n) {
        const bool r = m.Flags.Pattern_Flag(n) != 0 && m.Patterns.Res(n) == 0 && m.Patterns.Uni(n) == 1;
        s.requested[static_cast<std::size_t>(n - 1)] = r;
        any = any || r;
    }
    // Without a marked pattern no file is touched, so an older table stays on disk.
    if (!any) return false;
    int u = 0;
    halvane::strings::Get_Free_Unit(u);
    if (u <= 0 || io::Open_Unit(u, TOF_Table_File, {io::Open_Status::Replace, io::Open_Action::Write}) != 0) {
        // The unit is stored only after a successful opening; here it is still 0 and the marks go
        // too.
        s.requested.fill(false);
        Error_Stop(std::string(" => Error opening file: ") + TOF_Table_File, true);
        return false;
    }
    s.unit = u;
    io::Write_Formatted(u, "(A)", {"  Instrumental Resolution Parameters for TOF (numerical look-up table)"});
    io::Write_Formatted(u, "(A)", {"! To be used with function NPROF=9 in Bremtok (Res=5)"});
    return true;
}

bool TOF_Bank_Requested(Integer n)
{
    const Table_State& s = State();
    // The range test stands before the array access, so any n may be asked for.
    return s.unit > 0 && n >= 1 && n <= NPATT && s.requested[static_cast<std::size_t>(n - 1)];
}

void Write_TOF_Bank_Header(Integer n)
{
    Table_State& s = State();
    if (!TOF_Bank_Requested(n)) return;
    // A new header ends the previous bank first, which lets the caller go from pattern to pattern
    // without closing each bank itself.
    if (s.bank_open) Close_TOF_Bank();
    const Job_Model& m = Job();
    const Integer u = s.unit;
    io::Write_Formatted(u, "(A,I2)", {"! ----------------------------------------------------  Bank", n});
    io::Write_Formatted(u, "(A)", {"!  Type of profile function: back-to-back expon * pseudo-Voigt"});
    io::Write_Formatted(u, "(A)", {"NPROF   9"});
    io::Write_Formatted(u, "(A)", {"!       Tof-min(us)       step      Tof-max(us)"});
    io::Write_Formatted(u, "(A,3F14.5)", {"TOFRG", m.Patterns.Thmin(n), m.Patterns.Step(n), m.Patterns.Thmax(n)});
    io::Write_Formatted(u, "(A)", {"!             Zero        Dtt1              Dtt2"});
    io::Write_Formatted(u, "(A,3F14.5)",
                        {"ZD2TOF", m.Globals.Pattern_Par(1, n), m.Patterns.Dtt1_Total(n), m.Patterns.Dtt2_Total(n)});
    io::Write_Formatted(u, "(A)", {"!     TOF-TWOTH of the bank"});
    io::Write_Formatted(u, "(A,F12.3)", {"TWOTH", m.Globals.Pattern_Par(9, n)});
    io::Write_Formatted(u, "(A,I2)", {"!  d-spacing       Sigma^2         Gamma         Alpha          Beta        Shift    for pattern #", n});
    io::Write_Formatted(u, "(A)", {"LIST_SIG_GAM_ALF_BET_SHIFT    NPOINTS <- Put here the number of points by editing NPOINTS below"});
    s.bank_open = true;
    s.rows = 0;
    // Since the spacing test starts from 0, the first row needs d above 0.001.
    s.last_d = 0.0f;
}

void Write_TOF_Bank_Row(Real d, Real sigma2, Real gamma, Real alpha, Real beta, Real shift)
{
    Table_State& s = State();
    // Rows must come with rising d. After a row at 1.5000, d = 1.5005 is dropped and 1.5020 is
    // written; a smaller d is dropped as well. The negated comparison also turns away a NaN.
    if (!s.bank_open || !(d - s.last_d > 0.001f)) return;
    io::Write_Formatted(s.unit, "(F12.5,5F14.5)", {d, sigma2, gamma, alpha, beta, shift});
    // Moves only with a written row, so a run of tiny steps is measured from the last row in the
    // file and cannot be dropped for ever.
    s.last_d = d;
    ++s.rows;
}

void Close_TOF_Bank()
{
    Table_State& s = State();
    if (!s.bank_open) return;
    // The count is known only once the rows are out, hence its place after them.
    io::Write_Formatted(s.unit, "(A,I6,A)",
                        {"NPOINTS", s.rows, "   <- Remove this line and put NPOINTS in the item LIST_SIG_GAM_ALF_BET"});
    io::Write_Formatted(s.unit, "(A)", {"END"});
    // Makes a second close do nothing, which Close_TOF_Resolution_Table relies on when the bank is
    // closed already.
    s.bank_open = false;
}

void Close_TOF_Resolution_Table()
{
    Table_State& s = State();
    if (s.unit <= 0) return;
    // A bank is never left without its NPOINTS line and END, also when the pass ended early.
    Close_TOF_Bank();
    io::Close_Unit(s.unit);
    s = Table_State{};
}

}  // namespace bremtok::engine
