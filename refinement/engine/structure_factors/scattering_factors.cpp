// Scattering-factor tables of a job: species assignment per phase and pattern, the completion of
// user entries, and the interpolation of tabulated form factors.
#include "refinement/engine/structure_factors/scattering_factors.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/crystal/dispersion_curves.h"
#include "halvane/crystal/elements.h"
#include "halvane/crystal/magnetic_form_factors.h"
#include "halvane/crystal/xray_form_factors.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace sc = halvane::scattering;
using halvane::strings::L_Case;
using halvane::strings::U_Case;

namespace {

// Unit of the job listing. Listing_Line is the one routine here that writes to it, so a change of
// destination needs no other edit.
constexpr int Listing = 7;

// Plain range test instead of std::isdigit, so the result does not depend on the locale and a
// negative char is harmless.
bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// Four characters, cut or blank-padded.
std::string Four(std::string_view s) { return text::Pad(s, 4); }

// Characters 2 and 3 of a magnetic type followed by two blanks, a digit in second place blanked.
std::string Element_Of_Magnetic_Type(std::string_view typ)
{
    // Padding to four first makes the substring valid for a type of any length. "MFE3" gives "FE
    // "; "MV3" gives "V3" and then, with the digit blanked, "V   ".
    std::string t = Four(typ);
    std::string key = t.substr(1, 2) + "  ";
    if (Is_Digit(key[1])) key[1] = ' ';
    return key;
}

// First element row (1-based) whose symbol equals the two characters; 0 when none.
std::size_t Find_Element(std::string_view two)
{
    // The table is built on first use, so callers need no set-up call. Rows count from 1, which
    // leaves 0 free to mean not found.
    if (!sc::Element_Table_Allocated()) sc::Set_Element_Table();
    const std::string key = text::Pad(two, 2);
    for (std::size_t r = 1; r <= sc::Element_Table.size(); ++r)
        if (sc::Element_Row(r).Symbol.value == key) return r;
    return 0;
}

// Row of the X-ray table for the key, with the table built on first use. The callers pass the key
// in lower case and take 0 as not found.
std::size_t Find_Xray(std::string_view key)
{
    if (!sc::Xray_Coeff_Table_Allocated()) sc::Set_Xray_Form_Factor_Table();
    return sc::Find_Xray_Coeff_Row(key);
}

// Row of the <j0> table, counted from 1, with 0 for not found. The magnetic tables are set
// together on first use, so the <j2>, <j4> and <j6> rows may be read once this has returned a row.
std::size_t Find_J0(std::string_view key)
{
    if (!sc::Magnetic_Tables_Allocated()) sc::Set_Magnetic_Form_Factor_Tables();
    return sc::Find_Magnetic_J0_Row(key);
}

void Listing_Line(std::string_view line) { io::Write_Record(Listing, line); }

// A failure: the line to the listing and as a message, then the stop (which ends the run).
void Not_Found_Stop(std::string_view line, std::string_view stop)
{
    // At most 80 characters are kept, and the same cut text goes to the listing and to the
    // message.
    const std::string l(text::Trimmed(line.substr(0, std::min<std::size_t>(line.size(), 80))));
    Listing_Line(l);
    Write_Message(l);
    Error_Stop(stop, true);
}

// The pattern's species search, its running count and the limit.
struct Species_List {
    // A reference, so species are written straight into the job's tables; the count n, however, is
    // a copy that Set_Scattering_Factors has to store back at the end.
    Scattering_Tables& t;
    Integer pattern;
    Integer n;
    Integer nsc;

    // Lifts the count to the number of user entries, so that slots 1..nsc are searched and never
    // handed out as new. With n = 0 and nsc = 2 the next new species is number 3. Repeating the
    // call for every atom does no harm, as n never goes down.
    void Raise() { n = std::max(n, nsc); }

    // First species 1..n named key; 0 when none.
    Integer Find(std::string_view key) const
    {
        // Names are compared on four blank-padded characters with case respected. A key must
        // therefore be in the same case as the stored name, or the species is entered a second
        // time.
        const std::string k = Four(key);
        for (Integer i = 1; i <= n; ++i)
            if (t.Species_Name(i, pattern).value == k) return i;
        return 0;
    }

    // Takes the next slot and returns its number, counted from 1. The slot may hold values from
    // before, so callers follow with Clear_Species.
    Integer New_Species()
    {
        // Tested before the count is raised: number N_SPE is still given out, the one after it
        // stops the run.
        if (n + 1 > N_SPE) {
            Write_Message(io::Format("(a,i2)", {" => Maximum number of chemical species: ", N_SPE}));
            Error_Stop(" Too many chemical species", true);
        }
        return ++n;
    }
};

// Form_Coeff(1..11), f' and f'' of species sp from X-ray row r; f' and f'' at lambda, when
// positive, from the dispersion curve of the row's element (whose source the result names).
sc::Dispersion_Value Fill_From_Xray_Row(Scattering_Tables& t, Integer sp, Integer pattern, std::size_t r, Real lambda)
{
    const sc::Xray_Coeff_Type& x = sc::Xray_Coeff_Row(r);
    for (int k = 0; k < 4; ++k) {
        // Amplitudes and exponents alternate: k = 0 fills coefficients 1 and 2, k = 3 fills 7 and
        // 8. Species_Form_Factor reads them in this order.
        t.Form_Coeff(2 * k + 1, sp, pattern) = x.a[k];
        t.Form_Coeff(2 * k + 2, sp, pattern) = x.b[k];
    }
    t.Form_Coeff(9, sp, pattern) = x.c;
    // The name becomes the table's own code, replacing what the slot held. Set_Xray_Form_Factor
    // has to put its key back for this reason.
    t.Species_Name(sp, pattern) = x.Code.value;
    t.Form_Coeff(11, sp, pattern) = static_cast<Real>(x.Z);
    // At s = 0 each exponential is 1, so f(0) is the sum of the four amplitudes and the constant.
    t.Form_Coeff(10, sp, pattern) = x.a[1] + x.a[0] + x.a[2] + x.a[3] + x.c;
    // A lambda of 0 means no dispersion is wanted: the curve is not consulted and f' and f'' take
    // the values of an empty Dispersion_Value.
    const sc::Dispersion_Value d = lambda > 0.0f ? sc::Dispersion_At_Wavelength(x.Z, lambda) : sc::Dispersion_Value{};
    t.Scatt_Real(sp, pattern) = d.Fp;
    t.Scatt_Imag(sp, pattern) = d.Fpp;
    return d;
}

// Which f' and f'' a species took: the wavelength and the table, or the table's end beyond it.
void Write_Dispersion_Source(std::string_view name, Real lambda, const sc::Dispersion_Value& d)
{
    // Nothing is listed when no wavelength was used or no table supplied a value. The negated
    // comparison also turns away a NaN.
    if (!(lambda > 0.0f) || d.Source == sc::Dispersion_Source::None) return;
    std::string line = io::Format("(a,a,a,f8.5,a,a)", {"    Dfp, Dfpp of ", U_Case(Four(name)),  " at lambda =", lambda,
                                                        " A: ", sc::Dispersion_Source_Name(d.Source)});
    // Outside the tables the value comes from the nearer end, so the line quotes the first
    // tabulated wavelength when lambda lies below it and the last one otherwise.
    if (d.Outside)
        line += io::Format("(a,f4.1,a)", {" (beyond the tables: their value at",
                                          lambda < sc::Dispersion_First_Lambda ? sc::Dispersion_First_Lambda
                                                                                : sc::Dispersion_Last_Lambda,
                                          " A)"});
    Listing_Line(line);
}

void Write_Xray_Line(const Scattering_Tables& t, Integer sp, Integer pattern, std::string_view name)
{
    std::vector<io::Out_Item> items;
    const std::string upper = U_Case(Four(name));
    items.emplace_back(upper);
    // Eleven coefficients followed by f' and f'' make the 13 numbers of the format; a change to
    // one needs the other.
    for (Integer i = 1; i <= 11; ++i) items.emplace_back(t.Form_Coeff(i, sp, pattern));
    items.emplace_back(t.Scatt_Real(sp, pattern));
    items.emplace_back(t.Scatt_Imag(sp, pattern));
    Listing_Line(io::Format("(1x,a,1x,13f9.4)", items));
}

// Zeroes the coefficients and the two scattering values of a slot. The fillers write just part of
// the coefficients, so without this a form factor could pick up leftovers in the rest. The name is
// left to the caller.
void Clear_Species(Scattering_Tables& t, Integer sp, Integer pattern)
{
    for (Integer i = 1; i <= N_FORM; ++i) t.Form_Coeff(i, sp, pattern) = 0.0f;
    t.Scatt_Real(sp, pattern) = 0.0f;
    t.Scatt_Imag(sp, pattern) = 0.0f;
}

// The label key of an object in a neutron pattern: two label characters and two blanks, a
// digit in second place blanked, upper case.
std::string Neutron_Label_Key(std::string_view label)
{
    // The label "Fe1" gives "FE  ", and "O12" is cut to "O1" and gives "O   ", so differently
    // numbered atoms of an element share one species.
    std::string key = Four(text::Pad(label, 2).substr(0, 2));
    if (Is_Digit(key[1])) key[1] = ' ';
    return U_Case(key);
}

// An element without a tabulated length would scatter nothing without a word: the run stops,
// naming it and the control file's way to give its length (a scattering-factor line, Nsc).
bool Refuse_Untabulated_Length(std::size_t row, std::string_view key)
{
    // False means the length is tabulated and the caller may go on; true comes after the stop has
    // been called, and callers then return at once.
    if (sc::Neutron_Length_Tabulated(sc::Element_Row(row))) return false;
    const std::string name(text::Trimmed(sc::Element_Row(row).Symbol.value));
    const std::string type(text::Trimmed(key));
    for (const std::string& l : {" => No neutron scattering length is tabulated for * " + name + " *",
                                 " => Give it on a scattering-factor line of the pattern (Nsc >= 1): " + type +
                                     "  b(1e-12 cm)  0.0  0"}) {
        Listing_Line(l);
        Write_Message(l);
    }
    Error_Stop(" Some scattering length NOT FOUND", true);
    return true;
}

void Neutron_Object_Lines(const Job_Model& m, Integer row, Integer k, const std::string& label_key, Integer sp,
                          Integer pattern, bool last_line)
{
    // Keywords from the ninth on stand for magnetic form factors, the first eight for other
    // objects. k counts from 1, hence the k - 1 in the index below.
    const bool magnetic = k >= 9;
    Listing_Line(io::Format("(1x,a,3x,a,1x,a)",
                            {m.Atoms.Atom(row), Object_Keywords[static_cast<std::size_t>(k - 1)],
                             magnetic ? "  User-supplied Refinable Magnetic Form-factor  "
                                      : "  Form-factor of an user-supplied object"}));
    if (last_line)
        Listing_Line(io::Format("(a,a,1x,f9.4)",
                                {magnetic ? " => Associated Fermi length: "
                                          : " => Fermi length of the Chemical Species of the object: ",
                                 label_key, m.Scattering.Scatt_Real(sp, pattern)}));
}

// Phases that hold both nuclear and magnetic scattering: 10 and 15 with either sign, but 6 only
// when negative. The test decides whether both neutron parts run and whether a type is reduced to
// its element.
bool Mixed_Phase(Integer jbt) { return std::abs(jbt) == 10 || std::abs(jbt) == 15 || jbt == -6; }

// Gives each atom of the phase its nuclear species. A type is tried as a known species, then as an
// element, and last as an object keyword, where the element comes from the atom's label.
// Atom_Species is positive for the first two and negative for objects.
void Neutron_Nuclear_Part(Job_Model& m, Species_List& s, Integer phase, Integer offset, Integer nat)
{
    Scattering_Tables& t = m.Scattering;
    const Integer p = s.pattern;
    const Integer jbt = m.Phases.Jbt(phase);
    Listing_Line(" => Scattering lengths:");
    Listing_Line("");
    for (Integer j = 1; j <= nat; ++j) {
        const Integer a = offset + j;
        s.Raise();
        const std::string typ = m.Atoms.Typ(a).value;
        std::string key = typ;
        const Integer nt = m.Atoms.N_t(a);
        // These atoms carry a magnetic type, whose element part names the nucleus: "MFE3" is
        // looked up as "FE  ". The full type stays in use for the magnetic part.
        if (Mixed_Phase(jbt) && (nt == 1 || nt == 3)) key = Element_Of_Magnetic_Type(typ);
        if (const Integer i = s.Find(key); i > 0) {
            t.Atom_Species(a, p) = i;
            continue;
        }
        // The element of an ion of one letter ends before its sign: "O-2" is oxygen.
        const std::string element = key.size() >= 2 && (key[1] == '+' || key[1] == '-') ? key.substr(0, 1) : key.substr(0, 2);
        // Upper case is needed to match the element symbols, and Find_Element pads a single
        // letter, so "O" is compared as "O ".
        if (const std::size_t r = Find_Element(U_Case(element)); r > 0) {
            if (Refuse_Untabulated_Length(r, key)) return;
            const Integer n = s.New_Species();
            Clear_Species(t, n, p);
            t.Atom_Species(a, p) = n;
            t.Scatt_Real(n, p) = sc::Element_Row(r).Scattering_Length;
            // Stored exactly as searched, so the next atom of this type is caught by Find above
            // and takes no new slot.
            t.Species_Name(n, p) = key;
            Listing_Line(io::Format("(1x,a,1x,f8.4)", {t.Species_Name(n, p), t.Scatt_Real(n, p)}));
            continue;
        }
        const std::string label_key = Neutron_Label_Key(m.Atoms.Atom(a).value);
        const Integer k = Object_Keyword_Index(typ);
        if (k == 0) {
            Not_Found_Stop(" => Scattering length NOT FOUND for *" + key + " *", " Some scattering length NOT FOUND");
            return;
        }
        if (const Integer i = s.Find(label_key); i > 0) {
            // The minus sign marks the atom as an object; the magnitude is still the species
            // number.
            t.Atom_Species(a, p) = -i;
            Neutron_Object_Lines(m, a, k, label_key, i, p, true);
            continue;
        }
        const Integer n = s.New_Species();
        Clear_Species(t, n, p);
        const std::size_t r = Find_Element(label_key.substr(0, 2));
        if (r > 0 && Refuse_Untabulated_Length(r, label_key)) return;
        // An object whose label names no element is allowed: its species keeps the cleared, zero
        // length, and the line with the Fermi length is left out.
        if (r > 0) {
            t.Scatt_Real(n, p) = sc::Element_Row(r).Scattering_Length;
            t.Species_Name(n, p) = sc::Element_Row(r).Symbol.value;
        }
        t.Atom_Species(a, p) = -n;
        Neutron_Object_Lines(m, a, k, label_key, n, p, r > 0);
    }
}

// Lists seven consecutive coefficients of a species from first on; the blocks start at 1, 8, 15
// and 22.
void Write_Magnetic_Block(const Scattering_Tables& t, Integer sp, Integer p, std::string_view tag, Integer first)
{
    std::vector<io::Out_Item> items;
    items.emplace_back(t.Species_Name(sp, p));
    items.emplace_back(tag);
    for (Integer i = first; i < first + 7; ++i) items.emplace_back(t.Form_Coeff(i, sp, p));
    Listing_Line(io::Format("(1x,a,1x,a,7f9.4)", items));
}

// Does for magnetic form factors what the nuclear part does for lengths, but records the result in
// Atom_Mag_Species, so an atom of a mixed phase keeps both numbers. The two parts share one
// species list, and the count simply runs on.
void Neutron_Magnetic_Part(Job_Model& m, Species_List& s, Integer offset, Integer nat)
{
    Scattering_Tables& t = m.Scattering;
    const Integer p = s.pattern;
    Listing_Line("");
    Listing_Line(" => Magnetic form-factor coeff. (A,a,B,b,C,c,D)");
    Listing_Line("");
    for (Integer j = 1; j <= nat; ++j) {
        const Integer a = offset + j;
        s.Raise();
        const std::string typ = m.Atoms.Typ(a).value;
        if (const Integer i = s.Find(typ); i > 0) {
            t.Atom_Mag_Species(a, p) = i;
            continue;
        }
        // A type found directly in the table takes the <j0> coefficients alone; the higher orders
        // are loaded only for the object keyword handled below.
        if (const std::size_t r = Find_J0(typ); r > 0) {
            const Integer n = s.New_Species();
            Clear_Species(t, n, p);
            t.Atom_Mag_Species(a, p) = n;
            const sc::Magnetic_Coeff_Type& row = sc::Magnetic_J0_Row(r);
            for (Integer i = 0; i < 7; ++i) t.Form_Coeff(i + 1, n, p) = row.Coeff[static_cast<std::size_t>(i)];
            t.Species_Name(n, p) = row.Code.value;
            std::vector<io::Out_Item> items;
            items.emplace_back(t.Species_Name(n, p));
            for (Integer i = 1; i <= 7; ++i) items.emplace_back(t.Form_Coeff(i, n, p));
            Listing_Line(io::Format("(1x,a,1x,7f9.4)", items));
            continue;
        }
        // The ion name built from the label: "M" and the first three label characters.
        const std::string label = Four(text::Pad(m.Atoms.Atom(a).value, 2).substr(0, 2));
        // With a digit in second place the label is cut after it: "V12" gives the ion "MV1 ".
        // Otherwise three characters are taken, so "Fe3a" gives "MFE3".
        const std::string three = Is_Digit(label[1]) ? label.substr(0, 3) : text::Pad(m.Atoms.Atom(a).value, 3).substr(0, 3);
        const std::string ion = U_Case("M" + three);
        const Integer k = Object_Keyword_Index(typ);
        if (k >= 10) continue;  // orbital form factors: computed from the atom's own parameters
        if (k == 9) {
            if (const Integer i = s.Find(ion); i > 0) {
                // Negative as in the nuclear part: the form factor belongs to a user-supplied
                // object, not to a plain ion type.
                t.Atom_Mag_Species(a, p) = -i;
                Listing_Line(" => Spin component of the magnetic moment <j0> :");
                std::vector<io::Out_Item> items;
                items.emplace_back(t.Species_Name(i, p));
                for (Integer v = 1; v <= 7; ++v) items.emplace_back(t.Form_Coeff(v, i, p));
                Listing_Line(io::Format("(1x,a,1x,11f9.4)", items));
                continue;
            }
            if (const std::size_t r = Find_J0(ion); r > 0) {
                const Integer n = s.New_Species();
                Clear_Species(t, n, p);
                t.Atom_Mag_Species(a, p) = -n;
                // Copies one table row of seven coefficients to the positions from first on. The
                // <j6> block, when present, ends at 28, so the coefficient array must reach that
                // far.
                auto put = [&](const sc::Magnetic_Coeff_Type& row, Integer first) {
                    for (Integer i = 0; i < 7; ++i) t.Form_Coeff(first + i, n, p) = row.Coeff[static_cast<std::size_t>(i)];
                };
                put(sc::Magnetic_J0_Row(r), 1);
                // The <j2> and <j4> tables share the row numbers of <j0> but may end earlier, and
                // <j6> begins after an offset. Both bounds are checked before a row is read; the
                // blocks of absent orders stay zero.
                const bool j24 = r <= sc::Num_Magnetic_J2_Rows;
                const bool j6 = j24 && r > sc::Magnetic_J6_Row_Offset;
                if (j24) {
                    put(sc::Magnetic_J2_Row(r), 8);
                    put(sc::Magnetic_J4_Row(r), 15);
                }
                if (j6) put(sc::Magnetic_J6_Row(r - sc::Magnetic_J6_Row_Offset), 22);
                t.Species_Name(n, p) = sc::Magnetic_J0_Row(r).Code.value;
                Listing_Line(io::Format("(1x,a,1x,a)", {typ, "  Magnetic Form-factor of an user-supplied object"}));
                Write_Magnetic_Block(t, n, p, "<j0>: ", 1);
                if (j24) {
                    Write_Magnetic_Block(t, n, p, "<j2>: ", 8);
                    Write_Magnetic_Block(t, n, p, "<j4>: ", 15);
                }
                if (j6) Write_Magnetic_Block(t, n, p, "<j6>: ", 22);
                continue;
            }
        }
        // Reached when the type is neither a known species, a table row nor a keyword, and also
        // when the ninth keyword's label leads to no known ion.
        Not_Found_Stop(" => Scattering coefficients NOT FOUND for * " + typ + " *",
                       " Some scattering coefficients NOT FOUND");
        return;
    }
}

// Assigns species for X-ray patterns and, with electrons set, for electron ones, which use the
// same coefficients without dispersion. Keys are in lower case here, unlike the neutron parts. The
// order is known species, table row, then object keyword with the element taken from the label.
void Xray_Part(Job_Model& m, Species_List& s, Integer phase, Integer offset, Integer nat, std::optional<Real> lambda,
               bool electrons)
{
    Scattering_Tables& t = m.Scattering;
    const Integer p = s.pattern;
    const Integer jbt = m.Phases.Jbt(phase);
    Listing_Line("");
    Listing_Line(" => X-ray scattering coeff. (A1, B1, A2,...C, f(0), Z, Dfp,Dfpp)");
    Listing_Line("");
    if (electrons) {
        Listing_Line("    These coefficients are used together with the Mott-Bethe formula { fe(s) = 0.023934 * "
                     "(Z-fx(s))/s^2 } ");
        Listing_Line("    for calculating Electron Diffraction Scattering Factors.");
        Listing_Line("    The coefficients {a(i), b(i)} below correspond to the calculation of fx(s)= "
                     "Sum{a(i)exp(-b(i)*s^2)}+c  ");
        Listing_Line("");
    }
    // Electron form factors come from the X-ray ones without dispersion.
    const Real at = electrons || !lambda ? 0.0f : *lambda;
    for (Integer j = 1; j <= nat; ++j) {
        const Integer a = offset + j;
        s.Raise();
        const std::string typ = m.Atoms.Typ(a).value;
        std::string key = L_Case(typ);
        const Integer nt = m.Atoms.N_t(a);
        // Works on the lower-case key as well: "mfe3" becomes "fe  ".
        if (Mixed_Phase(jbt) && (nt == 1 || nt == 3)) key = Element_Of_Magnetic_Type(key);
        if (const Integer i = s.Find(key); i > 0) {
            t.Atom_Species(a, p) = i;
            continue;
        }
        if (const std::size_t r = Find_Xray(key); r > 0) {
            const Integer n = s.New_Species();
            Clear_Species(t, n, p);
            t.Atom_Species(a, p) = n;
            const sc::Dispersion_Value d = Fill_From_Xray_Row(t, n, p, r, at);
            // The name is read back after the fill, which has just set it to the table's code.
            Write_Xray_Line(t, n, p, t.Species_Name(n, p).value);
            Write_Dispersion_Source(t.Species_Name(n, p).value, at, d);
            continue;
        }
        const Integer k = Object_Keyword_Index(typ);
        // Only the first eight keywords describe objects with an X-ray form factor; a magnetic
        // keyword ends here as not found.
        if (k < 1 || k > 8) {
            Not_Found_Stop(" => Scattering coefficients NOT FOUND for * " + typ + " *",
                           " Some scattering coefficients NOT FOUND");
            return;
        }
        const std::string keyword(Object_Keywords[static_cast<std::size_t>(k - 1)]);
        const std::string label_key = L_Case(text::Pad(m.Atoms.Atom(a).value, 2).substr(0, 2)) + "  ";
        if (const Integer i = s.Find(label_key); i > 0) {
            t.Atom_Species(a, p) = -i;
            Listing_Line(io::Format("(1x,a,1x,a)", {keyword, "  Form-factor of an user-supplied object"}));
            Listing_Line(" => X-ray chemical Species form-factor associated to the object:");
            Write_Xray_Line(t, i, p, label_key);
            continue;
        }
        const Integer n = s.New_Species();
        Clear_Species(t, n, p);
        // Survives only when the label has no table row, since the fill overwrites it with f'. All
        // coefficients are then zero, and Species_Form_Factor returns 0 + 1 = 1 for X-rays at
        // every angle.
        t.Scatt_Real(n, p) = 1.0f;
        const std::size_t r = Find_Xray(label_key);
        sc::Dispersion_Value d;
        if (r > 0) d = Fill_From_Xray_Row(t, n, p, r, at);
        t.Atom_Species(a, p) = -n;
        Listing_Line(io::Format("(1x,a,1x,a)", {keyword, "  Form-factor of an user-supplied object"}));
        if (r > 0) {
            Listing_Line(" => X-ray chemical Species form-factor associated to the object:");
            Write_Xray_Line(t, n, p, label_key);
            Write_Dispersion_Source(label_key, at, d);
        }
    }
}

}  // namespace

// Position of the type among the object keywords, counted from 1, or 0 when it is none. The match
// is on four characters with case respected, so callers pass the type as given and not a folded
// key.
Integer Object_Keyword_Index(std::string_view typ)
{
    const std::string t = Four(typ);
    for (std::size_t k = 0; k < Object_Keywords.size(); ++k)
        if (t == Object_Keywords[k]) return static_cast<Integer>(k + 1);
    return 0;
}

void Set_User_Scattering_Entries(Integer pattern)
{
    Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    Scattering_Tables& t = m.Scattering;
    // The sign of Nsc is ignored and the count capped at the table size: -3 copies three entries.
    // They fill slots 1..nsc, the range that Species_List::Raise later reserves for them.
    const Integer nsc = std::min(std::abs(ps.Nsc(pattern)), N_SPE);
    for (Integer j = 1; j <= nsc; ++j) {
        t.Species_Name(j, pattern) = ps.Scat_Name(j, pattern).value;
        t.Scatt_Real(j, pattern) = ps.Scat_Value(1, j, pattern);
        t.Scatt_Imag(j, pattern) = ps.Scat_Value(2, j, pattern);
        t.Species_Kind(j, pattern) = ps.Scat_Type(j, pattern);
        t.Form_Table_Count(j, pattern) = ps.Scat_Count(j, pattern);
        for (Integer i = 1; i <= N_FORM; ++i) {
            t.Form_Coeff(i, j, pattern) = ps.Scat_Coef(i, j, pattern);
            t.Form_Table_X(i, j, pattern) = ps.Scat_X(i, j, pattern);
        }
    }
    // These points belong to the pattern and not to a species, so they are copied even when there
    // are no user entries.
    for (Integer i = 1; i <= N_FORM; ++i) {
        t.Form_Points_S(i, pattern) = ps.Scat_Extra_X(i, pattern);
        t.Form_Points_F(i, pattern) = ps.Scat_Extra_Y(i, pattern);
    }
}

// Runs once per phase and pattern, and the phases must come in order from 1: phase 1 starts the
// species count afresh and later ones continue from the count stored by the call before. The kind
// of radiation then selects the neutron or the X-ray part, which extends the species list and
// links the atoms to it.
void Set_Scattering_Factors(Integer pattern, Integer phase, Integer nat, Integer nsc, std::optional<Real> lambda,
                            Integer jtyp)
{
    Job_Model& m = Job();
    Integer offset = 0;
    // Atoms of the phases follow one another in the job's arrays. With 4 and 6 atoms in the first
    // two phases, the offset for phase 3 is 10 and its first atom is number 11.
    for (Integer i = 1; i < phase; ++i) offset += m.Phases.Nat(i);
    Species_List s{m.Scattering, pattern, phase == 1 ? 0 : m.Scattering.Species_Count(pattern), nsc};
    Listing_Line(" => Scattering coefficients from internal table");
    Listing_Line("");
    const Integer jbt = m.Phases.Jbt(phase);
    // Types 1 and 3 take the neutron tables; the others take the X-ray table, with 4 meaning
    // electrons.
    if (jtyp == 1 || jtyp == 3) {
        // Purely magnetic phases need no scattering lengths, so the nuclear part is skipped. A
        // mixed phase runs both, the nuclear part first.
        const bool magnetic_only = std::abs(jbt) == 1 || std::abs(jbt) == 5;
        if (!magnetic_only) Neutron_Nuclear_Part(m, s, phase, offset, nat);
        if (magnetic_only || Mixed_Phase(jbt)) Neutron_Magnetic_Part(m, s, offset, nat);
    } else {
        Xray_Part(m, s, phase, offset, nat, lambda, jtyp == 4);
    }
    // Without this the species added here would be forgotten, and the next phase would hand out
    // their slots again.
    m.Scattering.Species_Count(pattern) = s.n;
}

// Completes a user entry that gives a name but no coefficients. The coefficients come from the
// X-ray table, while the entry's own f' and f'' are kept.
void Set_Xray_Form_Factor(Integer entry, Integer pattern)
{
    Scattering_Tables& t = Job().Scattering;
    const std::string given = t.Species_Name(entry, pattern).value;
    const std::string key = L_Case(given);
    const std::size_t r = Find_Xray(key);
    if (r == 0) {
        Not_Found_Stop(" => Scattering coefficients NOT FOUND for * " + std::string(text::Trimmed(given)) + " *",
                       " Some scattering coefficients NOT FOUND");
        return;
    }
    // Saved first because the fill overwrites both; the wavelength of 0 passed to it skips the
    // dispersion lookup, whose result would be discarded anyway.
    const Real fp = t.Scatt_Real(entry, pattern), fpp = t.Scatt_Imag(entry, pattern);
    Fill_From_Xray_Row(t, entry, pattern, r, 0.0f);
    // Replaces the table's code by the lower-case key, the form in which Xray_Part searches, so
    // atoms of this type find the entry.
    t.Species_Name(entry, pattern) = key;
    t.Scatt_Real(entry, pattern) = fp;
    t.Scatt_Imag(entry, pattern) = fpp;
}

// Linear interpolation in the species' table, with the end values held outside its range. The X
// values must rise. For points (0.1, 10) and (0.3, 6), x = 0.2 gives 0.1 * (-20) + 10 = 8.
void Interpolate_Form_Factor(Integer pattern, Real x, Integer species, Real& f)
{
    const Scattering_Tables& t = Job().Scattering;
    const Integer m = std::min(t.Form_Table_Count(species, pattern), N_FORM);
    // An empty table leaves f as the caller set it, so the caller must give it a value beforehand.
    if (m < 1) return;
    auto X = [&](Integer i) { return t.Form_Table_X(i, species, pattern); };
    auto F = [&](Integer i) { return t.Form_Coeff(i, species, pattern); };
    if (x <= X(1)) {
        f = F(1);
        return;
    }
    if (x >= X(m)) {
        f = F(m);
        return;
    }
    for (Integer i = 1; i < m; ++i) {
        // Half-open intervals assign each inner point to one segment. Two equal X values can never
        // satisfy the test, so the slope is not formed with a zero divisor.
        if (X(i) <= x && x < X(i + 1)) {
            f = (x - X(i)) * ((F(i + 1) - F(i)) / (X(i + 1) - X(i))) + F(i);
            return;
        }
    }
}

// Sum of four Gaussians, the constant and the real scattering term, as a function of s2; the
// imaginary term is not included and stays with the caller.
Real Species_Form_Factor(Integer pattern, Integer species, Real s2, bool electrons)
{
    const Scattering_Tables& t = Job().Scattering;
    // The pointer steps through the first index, so the coefficients of one species must lie next
    // to each other in memory.
    const Real* const c = &t.Form_Coeff(1, species, pattern);  // c[i - 1] is coefficient i
    Real f = c[8] + t.Scatt_Real(species, pattern);
    for (Integer k = 0; k < 4; ++k) f += c[2 * k] * std::exp(-c[2 * k + 1] * s2);
    // Mott-Bethe conversion, with coefficient 11 as the atomic number Z. The test on s2 keeps the
    // division from zero.
    if (electrons && s2 > 0.0f) f = 0.023934f * (c[10] - f) / s2;
    return f;
}

}  // namespace bremtok::engine
