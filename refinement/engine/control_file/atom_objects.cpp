// The form-factor object block of an atom: its object lines, the spherical-harmonic terms of a
// SASH object and the local frame of an orbital or multipole object.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "refinement/engine/control_file/atom_lines.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// The index buffer in Read_Sash_Terms has 36 places, 12 terms of three indices, and must grow with
// this limit.
constexpr int Max_Sash_Terms = 12;

// Object types followed by a local frame. The comparison is exact, on the four characters that
// Read_Object_Block cuts from Typ.
bool Is_Frame_Object(std::string_view typ)
{
    return typ == "MULT" || typ == "DIPO" || typ == "QUAD" || typ == "HXAP" || typ == "DISP";
}

// Seven values and their seven codes per line, from slot 19 on.
bool Read_Object_Lines(int atom, int lines)
{
    for (int j = 1; j <= lines; ++j) {
        std::vector<int> slots;
        // Line pair 1 fills slots 19 to 25, pair 2 slots 26 to 32, pair 5 slots 47 to 53.
        for (int s = 19 + 7 * (j - 1); s <= 25 + 7 * (j - 1); ++s) slots.push_back(s);
        if (!Read_Slots(atom, "fffffff", slots, false) || !Read_Slots(atom, "fffffff", slots, true)) return false;
    }
    return true;
}

bool Read_Sash_Terms(int ph, int atom)
{
    Phase_Atoms& at = Job().Atoms;
    // Tested before the count is raised, so the record number stays within the table. The count
    // runs over the whole job, not one atom or phase.
    if (at.N_Sash >= N_Sash_Max) {
        Set_Atom_Error(ph, atom, io::Format("(a,i3)", {"more SASH objects in the job than the table holds:", N_Sash_Max}));
        return false;
    }
    const int record = ++at.N_Sash;
    // Spc now links the atom to its record, replacing the number read on the position line.
    at.Spc(atom) = record;
    Sash_Term& t = at.Sash_Terms(record);
    auto& mx = t.Matrix;
    if (!Read_Pcr_Values("4ifffffffff", {t.Type, t.N, mx[0][0], mx[0][1], mx[0][2], mx[1][0], mx[1][1], mx[1][2],
                                         mx[2][0], mx[2][1], mx[2][2]},
                         {.names = "Type N M11 M12 M13 M21 M22 M23 M31 M32 M33"}))
        return false;
    float sum = 0.0f;
    for (const auto& column : mx)
        for (float v : column) sum += std::fabs(v);
    // The sum is cut to an integer, so a matrix whose absolute values add up to less than 1 counts
    // as not given and becomes the identity: all zeros do, and so does a sum of 0.9.
    if (static_cast<int>(sum) == 0)
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) mx[c][r] = c == r ? 1.0f : 0.0f;
    // A klj term fills two indices, so its third one stays 0.
    for (auto& term : t.Indices) term = {0, 0, 0};
    // Lower case before the comparison, so "YLMP" is accepted too.
    t.Type = halvane::strings::L_Case(t.Type.value);
    const bool ylmp = t.Type == "ylmp";
    if (!ylmp && t.Type != "klj") {
        Set_Pcr_Error({" Error in the type of SASH! allowed types: ylmp or klj ! "});
        return false;
    }
    if (t.N > Max_Sash_Terms) {
        Set_Atom_Error(ph, atom, io::Format("(a,i6,a,i3)", {"the SASH object has", t.N, " terms, at most", Max_Sash_Terms}));
        return false;
    }
    std::array<Integer, 36> n{};
    std::vector<io::In_Item> items(n.begin(), n.end());
    const int per_term = ylmp ? 3 : 2;
    // Only the indices the terms need are required: 5 klj terms need 10 numbers. A negative N
    // requires none and skips the copy below.
    if (!Read_Pcr_Values(std::string(36, 'i'), items, {.required = std::max(t.N, 0) * per_term})) return false;
    // The indices lie one term after another: the second klj term takes n[2] and n[3].
    for (int k = 0; k < t.N; ++k)
        for (int i = 0; i < per_term; ++i) t.Indices[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] = n[static_cast<std::size_t>(k * per_term + i)];
    return true;
}

bool Read_Local_Frame(int ph, int atom)
{
    Job_Model& job = Job();
    Phase_Atoms& at = job.Atoms;
    // The same scheme as for the SASH records: room is tested first, then the record is numbered
    // and stored in Spc.
    if (at.N_Local_Frame >= N_Local_Frame_Max) {
        Set_Atom_Error(ph, atom,
                       io::Format("(a,i3)", {"more local frames in the job than the table holds:", N_Local_Frame_Max}));
        return false;
    }
    const int record = ++at.N_Local_Frame;
    at.Spc(atom) = record;
    Local_Frame& f = at.Local_Frames(record);
    auto& e = f.Exponents;
    if (!Read_Pcr_Values("iiiiii", {e[0], e[1], e[2], e[3], e[4], e[5]})) return false;
    // The frame by an angle and an axis, or by atoms: two integers and four labels.
    if (Read_Pcr_Values("ffff", {f.Angle, f.Axis[0], f.Axis[1], f.Axis[2]})) {
        f.Form = 0;
    } else {
        // At the end of the file there is no line to read again, so the error stands.
        if (job.Error.Read_Error_Code == -1) return false;  // the end of the file
        // Failing as four numbers is expected for a frame given by atoms, so that error is
        // withdrawn before the same line is tried in the other layout.
        Clear_Pcr_Error();
        // These values serve to check the layout and are then dropped; the frame keeps the line
        // itself as text, with Form -1.
        Integer ia = 0, ip = 0;
        Text<6> a1, a2, a3, a4;
        if (!Reread_Pcr_Line_Values("ii6666", {ia, ip, a1, a2, a3, a4})) return false;
        f.Form = -1;
        f.Text_Line = text::Trimmed(job.Flags.FMT_Line.value);
    }
    // An axis of practically zero length has no direction, so it is replaced by the third axis.
    if (std::fabs(f.Axis[0]) + std::fabs(f.Axis[1]) + std::fabs(f.Axis[2]) <= 1.0e-7f) f.Axis = {0.0f, 0.0f, 1.0f};
    return true;
}

}  // namespace

// The object lines come first for every type; what follows depends on reader and type. A SASH
// object has its terms read except in a modulated phase, and a local frame is read in the
// nuclear-magnetic case alone.
bool Read_Object_Block(int ph, int atom, Object_Reader reader)
{
    const std::string typ(Job().Atoms.Typ(atom).value.substr(0, 4));
    // Counts pairs of a value and a code line: 2 pairs fill slots 19 to 32, the 3 of HXAP reach
    // slot 39 and the 5 of MULT slot 53.
    int lines = 2;
    if (reader == Object_Reader::Nuclear_Magnetic) {
        if (typ == "HXAP") lines = 3;
        if (typ == "MULT") lines = 5;
    }
    if (!Read_Object_Lines(atom, lines)) return false;
    if (reader != Object_Reader::Modulated && typ == "SASH") return Read_Sash_Terms(ph, atom);
    if (reader == Object_Reader::Nuclear_Magnetic && Is_Frame_Object(typ)) return Read_Local_Frame(ph, atom);
    return true;
}

}  // namespace bremtok::engine
