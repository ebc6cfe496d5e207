// The set-up's lines after the profile parameters of a phase in a pattern: the extra shape
// parameters, the multi-axial orientation table, the profile codewords and the size and strain
// models.
#include <array>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/setup_lines.h"
#include "refinement/engine/names/profile_codewords.h"
#include "refinement/engine/setup/microstructure_notes.h"
#include "refinement/engine/setup/setup_phase.h"

namespace bremtok::engine {

namespace io = halvane::io;
using namespace setup_lines;

namespace {

// Lists the shape parameters, orientation axes, and size and strain models of a phase in a
// pattern, reading numbered slots of the shared parameter table. List_Shape_And_Microstructure
// fixes the order of the blocks and decides which are skipped. What a slot means depends on the
// profile function or model in force, so slots 41 and 42, for example, appear under different
// headings. One step also changes data: negative X and Y values are replaced in the table.
constexpr int L = Listing_Unit;
// Each axis uses two slots from 85 on, so five axes take slots 85 to 94.
constexpr Integer Max_Orientation_Axes = 5;

// Returns a reference so that Extra_Shape_Lines can overwrite a stored value; Code below hands out
// a copy.
Real& Par(Integer ph, Integer s, Integer p) { return Job().Phase_Params.Phase_Par(ph, s, p); }
Real Code(Integer ph, Integer s, Integer p) { return Job().Phase_Params.Phase_Par_Code(ph, s, p); }

// Prints slots first to last, both included, so the format needs a text field and one number field
// per slot.
void Slots_Line(std::string_view text, std::string_view format, Integer ph, Integer p, Integer first, Integer last)
{
    std::vector<io::Out_Item> items{text};
    for (Integer s = first; s <= last; ++s) items.emplace_back(Par(ph, s, p));
    Write(L, format, std::span<const io::Out_Item>(items));
}

void Extra_Shape_Lines(Integer ph, Integer p)
{
    const Job_Model& m = Job();
    const Integer npr = m.Phases.Npr(ph, p);
    if (m.Patterns.Ratio_Negative(p) == 1) Slots_Line(" => U2,V2,W2 for lambda(2) :", "(a,3f10.5)", ph, p, 43, 45);
    if (npr == 11) {
        Slots_Line(" => Split pV right halfwidth parameters Ur,Vr,Wr: ", "(a,3f10.5)", ph, p, 46, 48);
        Slots_Line(" => Split pV right EtaR0 and Xr parameters: ", "(a,2f10.5)", ph, p, 49, 50);
        Slots_Line(" => Left and right Par (FWHM ~ Par/tanT):", "(a,2f10.5)", ph, p, 41, 42);
    }
    if (npr == 4) Slots_Line(" => Further shape parameters :", "(a,2f10.5)", ph, p, 41, 42);
    if (npr == 12 || (npr == 7 && m.Patterns.Uni(p) == 0)) {
        Slots_Line(" => Further shape parameters (S_L and D_L):", "(a,2f10.5)", ph, p, 41, 42);
        Line(L, "    S_L is source width/detector distance");
        Line(L, "    D_L is detector width/detector distance");
    }
    if (npr == 7 && (Par(ph, 15, p) < 0.0f || Par(ph, 16, p) < 0.0f)) {
        Write_Message(" Input X and/or Y parameters negative!");
        Write_Message("                (value fixed at 0.001)");
        // Each value is replaced on its own: X = -0.02 and Y = 0.1 become 0.001 and 0.1.
        // Set_Phase_Instrument_Terms copies slots 15 and 16 for function 7, so the replacement
        // shows up there only if that copy is made afterwards.
        for (Integer s : {15, 16})
            if (Par(ph, s, p) < 0.0f) Par(ph, s, p) = 0.001f;
    }
}

// False means that an error was recorded. A pattern whose Nor is neither 2 nor 3 has no table and
// returns true with nothing printed.
bool Orientation_Table(Integer ph, Integer p)
{
    const Job_Model& m = Job();
    const Integer nor = m.Patterns.Nor(p);
    if (nor != 2 && nor != 3) return true;
    const Phase_Pattern_Params& pp = m.Phase_Params;
    const Integer naxes = pp.PO_Naxes(ph, p);
    if (naxes < 0 || naxes > Max_Orientation_Axes) {
        Set_Pcr_Error({" => Number of preferred-orientation axes:" + I_Text(naxes, "(i6)") + "  (0 to 5)" +
                           Phase_Tag(ph) + Pattern_Tag(p),
                       " => The job cannot be set up"});
        return false;
    }
    Write(L, "(a,2i6)", {" =>  March-Dollase multi-axial model for preferred orientation (naxes, NOrstp)", naxes,
                         pp.PO_Int_Steps(ph, p)});
    Line(L, "!    Pref-hkl           MD-r   Code(MD-r)    Fraction  Code(Fract.)");
    // Axis j has its March-Dollase coefficient in slot 83 + 2j and its fraction in the next one:
    // axis 1 uses 85 and 86, axis 3 uses 89 and 90.
    for (Integer j = 1; j <= naxes; ++j)
        Write(L, "(3f6.2,2(f12.4,f9.3))",
              {pp.PO_Direction(1, j, ph, p), pp.PO_Direction(2, j, ph, p), pp.PO_Direction(3, j, ph, p),
               Par(ph, 83 + 2 * j, p), Code(ph, 83 + 2 * j, p), Par(ph, 84 + 2 * j, p), Code(ph, 84 + 2 * j, p)});
    return true;
}

// The harmonics of the anisotropic size models |S| = 15 to 22: their title line and, per line of
// names, the names and how many coefficients they cover.
struct Harmonics_Layout {
    Integer magnitude;
    std::string_view title;
    std::array<std::string_view, 2> names;
    // A count of 0 marks an unused second line. The counts add up to the slots read: model 15 has
    // 6 and 3, which are slots 51 to 59.
    std::array<Integer, 2> counts;
};

constexpr std::array<Harmonics_Layout, 8> Harmonics_Layouts{{
    {22, "    broadening for a triclinic lattice ",
     {"    Y00        Y20         Y21+       Y21-        Y22+      Y22-", ""}, {6, 0}},
    {21, "    broadening for a tetragonal lattice ",
     {"    Y00        Y20         Y40        Y44+        Y44-      Y60", "    Y64+       Y64-"}, {6, 2}},
    {20, "    broadening for a trigonal lattice (hexagonal setting)",
     {"    Y00        Y20         Y40        Y43+        Y43- ", ""}, {5, 0}},
    {19, "    broadening for a hexagonal lattice ",
     {"    Y00        Y20         Y40        Y60         Y66+      Y66-", ""}, {6, 0}},
    {18, "    broadening for an orthorhombic lattice ",
     {"    Y00        Y20         Y22+       Y40         Y42+      Y44+", ""}, {6, 0}},
    {17, "    broadening for a cubic lattice", {"    K00        K41         K61        K62         K81 ", ""}, {5, 0}},
    {16, "    broadening for a trigonal lattice (hexagonal setting)",
     {"    Y00        Y20         Y40        Y43-        Y60       Y63       Y66+", ""}, {7, 0}},
    {15, "    broadening for a monoclinic lattice (b-unique)",
     {"    Y00        Y22+        Y22-       Y20         Y44+      Y44-", "    Y42+       Y42-        Y40"}, {6, 3}},
}};

void Harmonics_Block(Integer ph, Integer p, Integer magnitude)
{
    for (const Harmonics_Layout& h : Harmonics_Layouts) {
        if (h.magnitude != magnitude) continue;
        Line(L, magnitude == 17 ? " => Coefficients of Cubic Harmonics for anisotropic size "
                                : " => Coefficients of Spherical Harmonics for anisotropic size ");
        Line(L, h.title);
        Integer slot = 51;
        // Stops at the first count of 0. The slot number runs on from one line of names to the
        // next: model 21 prints slots 51 to 56, then 57 and 58.
        for (std::size_t k = 0; k < h.names.size() && h.counts[k] > 0; ++k) {
            const Integer n = h.counts[k];
            Line(L, h.names[k]);
            std::vector<io::Out_Item> values, codes;
            for (Integer s = slot; s < slot + n; ++s) {
                values.emplace_back(Par(ph, s, p));
                codes.emplace_back(Code(ph, s, p));
            }
            const std::string count = std::to_string(n);
            Write(L, "(" + count + "f11.6)", std::span<const io::Out_Item>(values));
            Write(L, "(" + count + "f11.4)", std::span<const io::Out_Item>(codes));
            slot += n;
        }
        return;
    }
}

// Notes are requested for every nonzero model, but details follow for three groups only: 1 and -1,
// -2 to -9, and magnitudes 15 to 22. Model 10, for example, gets nothing beyond the call for its
// notes.
void Size_Lines(Integer ph, Integer p)
{
    const Phase_Pattern_Params& pp = Job().Phase_Params;
    const Integer size = pp.Size_Model(ph);
    if (size == 0) return;
    Write(L, "(a,i2,a,/)", {" => The ", size, "th model for size is used"});
    Write_Size_Model_Notes(size);
    if (Abs_Is(size, 1)) {
        Write(L, "(a,3f8.4,/)", {" => Platelet(1) or Needle(-1) axis: ", pp.Platelet_Vector(1, ph),
                                 pp.Platelet_Vector(2, ph), pp.Platelet_Vector(3, ph)});
    } else if (size >= -9 && size <= -2) {
        Line(L, " => Size-Broadening hkl-conditions and corresponding size parameter (p=1000/D): ");
        // The magnitude of the model is also its number of conditions, so -3 prints three rows,
        // with size parameters in slots 51 to 53.
        for (Integer c = 1; c <= -size; ++c) {
            auto x = [&pp, c, ph](int i) { return pp.Size_Condition_Real(i, c, ph); };
            auto n = [&pp, c, ph](int i) { return pp.Size_Condition_Int(i, c, ph); };
            Write(L, "(3x,5(f6.2,a),a,f12.5,a,f10.3,a,3i3)",
                  {x(1), " H + ", x(2), " K + ", x(3), " L = ", x(4), " n +/- ", x(5), " ; ", "   Size-param:",
                   Par(ph, 50 + c, p), "  Code: ", Code(ph, 50 + c, p), "  Additional condition:", n(1), n(2), n(3)});
        }
    } else if (!Abs_Above(size, 22) && !(size > -15 && size < 15)) {
        Harmonics_Block(ph, p, size < 0 ? -size : size);
    }
}

void Strain_Lines(Integer ph)
{
    const Phase_Pattern_Params& pp = Job().Phase_Params;
    const Integer strain = pp.Strain_Model(ph);
    // A nonzero Str suppresses the strain lines whatever the strain model is.
    if (Job().Phases.Str(ph) != 0 || strain == 0) return;
    Write(L, "(a,i2,a,/)", {" => The ", strain, "th model for strain is used"});
    Write_Strain_Model_Notes(strain);
    if (strain == 7)
        Write(L, "(a,3f8.4,/)",
              {" => Microstrain axis: ", pp.Strain_Axis(1, ph), pp.Strain_Axis(2, ph), pp.Strain_Axis(3, ph)});
}

}  // namespace

// The order matters at two points: an orientation error ends the routine before the codewords, and
// Str above 1 ends it before both models. With Str 1 the size lines can still appear, but
// Strain_Lines prints nothing.
void List_Shape_And_Microstructure(Integer ph, Integer p)
{
    if (Job().Phases.Contributes(ph, p) == 0) return;
    Extra_Shape_Lines(ph, p);
    if (!Orientation_Table(ph, p)) return;
    Write_Profile_Codewords(ph, p);
    if (Job().Phases.Str(ph) > 1) return;
    Size_Lines(ph, p);
    Strain_Lines(ph);
}

}  // namespace bremtok::engine
