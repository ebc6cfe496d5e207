// The naming routines of every kind of place, and the names of every refined parameter of a job
// from the first place that carries each number.
#include "refinement/engine/names/param_names.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "refinement/engine/control_file/codewords.h"

namespace bremtok::engine {

namespace {

namespace tx = halvane::text;

std::string Num(Integer n) { return std::to_string(n); }

// Places text in the field; a text that does not fit keeps its start and takes the marker at the
// end, unless the caller asks for a plain cut.
void Place_Name(std::string& name, std::string_view text, bool marker = true)
{
    // An empty string has no field width to respect, so it takes the whole text and no marker is
    // ever needed.
    if (name.empty()) {
        name = std::string(text);
        return;
    }
    const std::size_t len = name.size();
    if (text.size() <= len || !marker) {
        tx::Assign(name, text);
        return;
    }
    const std::string_view mark = " ..?";
    // The marker takes the last 4 characters: a field of 10 given "Rmom_Fe1_ph1" becomes "Rmom_F
    // ..?". In a field of 4 or less the head is empty and the final substr cuts the marker itself
    // to the field.
    std::string head(text.substr(0, len > mark.size() ? len - mark.size() : 0));
    head = std::string(tx::Trimmed(head));
    tx::Assign(name, (head + std::string(mark)).substr(0, len));
}

std::string Label(Integer atom)
{
    // The range check comes before the table access. An atom out of range gives an empty label,
    // and the name then reads like "X__ph1".
    if (atom < 1 || atom > NATS) return "";
    return std::string(Job().Atoms.Atom(atom).trimmed());
}

// The stem of an atom slot 1 to 18 by the phase's description.
std::string Atom_Stem(Integer slot, Integer phase)
{
    const Phase_Setup& ps = Job().Phases;
    // With a phase out of range no table is read: jbt stays 0 and the flags false, so each slot
    // falls through to the last name of its chain.
    const bool ok = phase >= 1 && phase <= NPHT;
    const Integer jbt = ok ? ps.Jbt(phase) : 0;
    const bool isy2 = ok && ps.Isy(phase) == -2, hel2 = ok && ps.Hel(phase) == 2;
    const bool cart = jbt == 1 || jbt == 10, sph = jbt == -1 || jbt == -10, con = jbt == 5;
    const bool rgb = jbt == 4 || jbt == -4;
    switch (slot) {
        case 1: return "X_";
        case 2: return "Y_";
        case 3: return "Z_";
        case 4: return "Biso_";
        case 5: return "Occ_";
        // The order of the tests sets the priority in slots 6 to 10: Isy = -2 first, then Hel = 2,
        // then the Jbt groups. Slot 11 has no name for Hel = 2 and goes on to the Jbt tests.
        case 6: return isy2 ? "C1_" : hel2 ? "Mr_" : cart ? "Rx_" : "Rmom_";
        case 7: return isy2 ? "C2_" : hel2 ? "Mi_" : cart ? "Ry_" : (sph || con) ? "RPhi_" : "ThRGB_";
        case 8: return isy2 ? "C3_" : hel2 ? "HChi_" : cart ? "Rz_" : sph ? "RThet_" : con ? "Mphas_" : "PhRGB_";
        case 9: return isy2 ? "C4_" : hel2 ? "HPhi_" : cart ? "Ix_" : sph ? "Imon_" : con ? "PhCon_" : "Dm_In_";
        case 10: return isy2 ? "C5_" : hel2 ? "HThet_" : cart ? "Iy_" : sph ? "IPhi_" : con ? "ThCon_" : "TheIn_";
        case 11: return isy2 ? "C6_" : cart ? "Iz_" : sph ? "IThet_" : "PhiIn_";
        // Isy = -2 is not tested here: its C names run over slots 6 to 11 (C1 to C6) and go on at
        // 13 to 15 (C7 to C9).
        case 12: return (cart || sph) ? "Mphas_" : "X_RGB_";
        case 13: return isy2 ? "C7_" : rgb ? "Y_RGB_" : "bet11_";
        case 14: return isy2 ? "C8_" : rgb ? "Z_RGB_" : "bet22_";
        case 15: return isy2 ? "C9_" : rgb ? "ChRGB_" : "bet33_";
        case 16: return "bet12_";
        case 17: return "bet13_";
        case 18: return "bet23_";
        default: return "";
    }
}

// The phase-pattern stem of a slot (with its number where it has one); empty for no name.
// cut: the name is cut to the field without the marker.
std::string Phase_Pattern_Stem(Integer ph, Integer slot, Integer pat, bool& cut)
{
    const Job_Model& m = Job();
    cut = false;
    const bool okp = ph >= 1 && ph <= NPHT, okq = pat >= 1 && pat <= NPATT;
    // Both checks guard the table reads below; with an index out of range the values become 0 or
    // false, and a name is still chosen from those.
    const bool irf4 = okp && okq && m.Phases.Irf(ph, pat) == 4;
    const bool dom = okp && m.Phases.N_Domains(ph) != 0;
    const Integer uni = okq ? m.Patterns.Uni(pat) : 0;
    const bool tof = uni == 1;
    // Energy-dispersive patterns refine the widths and shape under the constant-wavelength names.
    const bool other = uni != 0 && uni != 1 && uni != 2;
    const Integer npr = okp && okq ? m.Phases.Npr(ph, pat) : 0;
    const Integer mods = okp ? m.Phase_Params.ModS(ph) : 0;
    // k is the scale's ordinal. With domains the first scale stays "Scale" and the others count
    // from 1, so k = 2 gives "Dom_x1"; without domains it gives "Scale2".
    auto scale = [&](Integer k) { return dom ? "Dom_x" + Num(k - 1) : "Scale" + Num(k); };
    // Chooses among the three names of a width or shape slot: sig for Uni = 1, none for Uni
    // outside 0 to 2, otherwise left for Npr = 11 and cagl for the rest. The empty result leaves
    // the place unnamed.
    auto width = [&](const char* sig, const char* left, const char* cagl) -> std::string {
        if (tof) return sig;
        if (other) return "";
        return npr == 11 ? left : cagl;
    };
    if (slot <= 0) return "PAR_unknown";
    switch (slot) {
        case 1: return irf4 && !dom ? "Scale1" : "Scale";
        case 2: return irf4 ? scale(2) : "Bover";
        case 3: return irf4 ? scale(3) : width("Sig-2", "U-left", "U-Cagl");
        case 4: return irf4 ? scale(4) : width("Sig-1", "V-left", "V-Cagl");
        case 5: return irf4 ? scale(5) : width("Sig-0", "W-left", "W-Cagl");
        case 6: return "Cell_A";
        case 7: return "Cell_B";
        case 8: return "Cell_C";
        case 9: return "Cell_D";
        case 10: return "Cell_E";
        case 11: return "Cell_F";
        case 12: return irf4 ? scale(6) : "Or1";
        case 13: return irf4 ? "Ext1" : "Or2";
        // Irf = 4 is tested before Uni = 1 here and in most slots that have both names; slot 35
        // tests them the other way round, so reordering either chain changes the names of phases
        // that meet both conditions.
        case 14: return irf4 ? "Ext2" : tof ? "Alpha0" : "Asym1";
        case 15: return irf4 ? "Ext3" : width("XTOF", "X-left", "X-tan");
        case 16: return irf4 ? "Ext4" : width("YTOF", "Y-left", "Y-cos");
        case 17:
            if (irf4) return "Ext5";
            if (tof) return "ExtTOF";
            if (other) return "";
            return (npr == 5 || npr == 12) ? "EtaPV" : npr == 6 ? "MPears" : "";
        case 18: return irf4 ? "Ext6" : "Strain1";
        case 19: return irf4 ? "Ext7" : "Strain2";
        case 33: return irf4 ? scale(20) : "LorStr";
        case 34: return irf4 ? scale(21) : tof ? "Z1" : "G-Size";
        case 35: return tof ? "Beta0" : irf4 ? "x-Lamb1_2" : "Asym2";
        case 36: return irf4 ? scale(22) : tof ? "Alpha1" : "Asym3";
        case 37: return irf4 ? scale(23) : tof ? "Beta1" : "Asym4";
        case 38: return irf4 ? scale(24) : "Shift1";
        case 39: return irf4 ? "Chir_frac" : "Shift2";
        case 40: return irf4 ? "" : "Shift3";
        // From here to slot 94, slot 51 included, the names no longer depend on irf4, except in
        // the range 20 to 32 handled after the switch.
        case 41: return tof ? "TOF_Abs1" : (npr == 7 || npr == 12) ? "SL_asym" : "Shp1";
        case 42: return tof ? "TOF_Abs2" : (npr == 7 || npr == 12) ? "DL_asym" : "Shp2";
        case 43: return "U-Lam2";
        case 44: return "V-Lam2";
        case 45: return "W-Lam2";
        case 46: return tof ? "Gam-2" : "U-Rght";
        case 47: return tof ? "Gam-1" : "V-Rght";
        case 48: return tof ? "Gam-0" : "W-Rght";
        case 49: return tof ? "LStr" : "EtaRght0";
        case 50: return tof ? "LSiz" : "X-Rght";
        case 51: return tof ? "Z0" : "L-Size";
        case 60: return "Alph0t";
        case 61: return "Beta0t";
        case 62: return "Alph1t";
        case 63: return "Beta1t";
        // Slots 95 to 97 and the further parameters are cut to the field without the " ..?"
        // marker; cut passes that on to Place_Name through the caller.
        case 95: cut = true; return "phZero";
        case 96: cut = true; return "phSyCos";
        case 97: cut = true; return "phSySin";
        default: break;
    }
    // Continues two series begun in the switch: with Irf = 4, slot 20 is scale 7 after slot 12's
    // scale 6, and slot 32 is scale 19 before slot 33's scale 20. Otherwise slot 20 is "Strain3",
    // after Strain1 and Strain2 in slots 18 and 19.
    if (slot >= 20 && slot <= 32) return irf4 ? scale(slot - 13) : "Strain" + Num(slot - 17);
    if (slot >= 52 && slot <= 59) return "Size" + Num(slot - 50);
    if (slot >= 64 && slot <= 84) {
        // When |ModS| is 100 or more the 21 slots split into two series: 64 to 69 are D2_Shf1 to
        // D2_Shf6, and 70 to 84 are D4_Shf1 to D4_Shf15.
        if (std::abs(mods) >= 100) return slot <= 69 ? "D2_Shf" + Num(slot - 63) : "D4_Shf" + Num(slot - 69);
        return "Shf" + Num(slot - 63);
    }
    if (slot >= 85 && slot <= 94) {
        const Integer j = slot - 84;
        // The slots come in pairs, odd j first: 85 is "PO_MDol_1", 86 "PO_Frac_1", and 94
        // "PO_Frac_5".
        return j % 2 == 1 ? "PO_MDol_" + Num((j + 1) / 2) : "PO_Frac_" + Num(j / 2);
    }
    // Only slots from 98 on get here, and their names come from tables of the phase, so a phase
    // out of range has to leave first.
    if (!okp) return "";
    const Integer last = m.Phase_Params.Phase_Par_Base(ph);
    // A further parameter must be within the phase's own count and also not above Phase_Par_Base;
    // slots above that base belong to the reflection parameters below.
    if (slot - 97 <= Further_Count(ph) && slot <= last) {
        cut = true;
        return Further_Name(ph, slot - 97);
    }
    const Integer j = slot - last;
    if (okq && m.Phases.Nsp_Ref(ph, pat) > 0 && j > 0) {
        static const char* const special[5] = {"DYG2_ref", "DHG2_ref", "DHLo_ref", "Shft_ref", "DUS1_ref"};
        // The slots above the base go in groups of five, and j % 5 is 0 for the fifth of a group,
        // which is why that stem stands first in the table. j = 1 gives "DHG2_ref1", j = 5 gives
        // "DYG2_ref1" and j = 6 gives "DHG2_ref2".
        return special[j % 5] + Num((j - 1) / 5 + 1);
    }
    return "";
}

}  // namespace

void Set_Name_Format(Integer first, Integer second, std::string& format)
{
    if (first <= 0) return;
    // The widths stop at three digits for first and two for second, so the format holds values up
    // to 999 and 99. With 12 and 3 it becomes "(a,i2,a,i1)".
    const int w1 = first <= 9 ? 1 : first <= 99 ? 2 : 3;
    const int w2 = second <= 9 ? 1 : 2;
    format = "(a,i" + std::to_string(w1) + ",a,i" + std::to_string(w2) + ")";
}

void Atom_Parameter_Name(Integer atom, Integer slot, Integer phase, std::string& name)
{
    tx::Assign(name, "");
    // A slot of 0 or less leaves the name blank, which Parameter_Names takes as no name.
    if (slot <= 0) return;
    const std::string suffix = "_" + Label(atom) + "_ph" + Num(phase);
    if (slot <= 18) {
        std::string stem = Atom_Stem(slot, phase);
        // pop_back needs a stem that is not empty; Atom_Stem gives one for every slot from 1 to
        // 18, the only ones that reach this line. Slot 4 of an atom labelled Fe1 in phase 2
        // becomes "Biso_Fe1_ph2".
        stem.pop_back();  // the stems end in "_", which the suffix brings
        Place_Name(name, stem + suffix);
        return;
    }
    // Slots above 18 are numbered from 1 again, so slot 19 is "FF1".
    Place_Name(name, "FF" + Num(slot - 18) + suffix);
}

void Propagation_Vector_Parameter_Name(Integer phase, Integer vector, Integer component, std::string& name)
{
    tx::Assign(name, "");
    // A component outside 1 to 3 still gives a name that is not blank, built on "PVK_unknown";
    // component 1 of vector 2 in phase 1 gives "Kx_2_ph1".
    const char* stem = component == 1 ? "Kx_" : component == 2 ? "Ky_" : component == 3 ? "Kz_" : "PVK_unknown";
    Place_Name(name, stem + Num(vector) + "_ph" + Num(phase));
}

void Magnetic_Domain_Parameter_Name(Integer phase, Integer member, Integer domain, std::string& name)
{
    tx::Assign(name, "");
    const char* stem = member == 1 ? "Pop_MagD_" : member == 2 ? "Pop_Chir_MagD_" : "PMagD_unknown";
    Place_Name(name, stem + Num(domain) + "_ph" + Num(phase));
}

void Pattern_Parameter_Name(Integer slot, Integer pattern, std::string& name)
{
    tx::Assign(name, "");
    // A pattern out of range is treated as Uni = 0, so it takes its names from the cw table.
    const Integer uni = pattern >= 1 && pattern <= NPATT ? Job().Patterns.Uni(pattern) : 0;
    const std::string suffix = "_pat" + Num(pattern);
    if (uni == 10) {
        if (slot <= 0) return;
        const char* stem = slot <= 12 ? "Laue_DEff_" : slot <= 40 ? "Laue_Abs_" : "Laue_flux_";
        // Each of the three ranges counts from 1: slot 12 is DEff 12, slot 13 is Abs 1, slot 40 is
        // Abs 28 and slot 41 is flux 1.
        const Integer n = slot <= 12 ? slot : slot <= 40 ? slot - 12 : slot - 40;
        std::string format = "(a,i1,a,i1)";
        // n is at least 1 here, so the starting format is always replaced by one whose widths fit
        // n and the pattern; slot 25 of pattern 1 gives "Laue_Abs_13_pat1".
        Set_Name_Format(n, pattern, format);
        Place_Name(name, halvane::io::Format(format, {stem, n, "_pat", pattern}));
        return;
    }
    static const char* const cw[13] = {"Zero",   "SyCos",  "SySin",   "Ztherm",  "Dtt1t",    "Dtt2t",     "Xcross",
                                       "Wcross", "Lambda", "P0_mabs", "Cp_mabs", "Tau_mabs", "Lambda_rat"};
    // Used for every Uni except 0 and 10. It differs from the table above only in entries 2, 3 and
    // 9; both need 13 entries, because slots 1 to 13 index them directly.
    static const char* const other[13] = {"Zero",   "Dtt1",       "Dtt2",    "Ztherm",  "Dtt1t",    "Dtt2t",     "Xcross",
                                          "Wcross", "TOF_2Theta", "P0_mabs", "Cp_mabs", "Tau_mabs", "Lambda_rat"};
    if (slot <= 0) Place_Name(name, "GLB_unknown" + suffix);
    else if (slot <= 13) Place_Name(name, std::string((uni == 0 ? cw : other)[slot - 1]) + suffix);
    else Place_Name(name, "Bck_" + Num(slot - 14) + suffix);
}

Integer Further_Count(Integer phase)
{
    const Job_Model& m = Job();
    if (phase < 1 || phase > NPHT) return 0;
    const Integer jbt = m.Phases.Jbt(phase);
    Integer n = m.Phases.Furth(phase);
    // For Jbt = 6 or -6 the amplitude counts replace Furth, and the magnetic ones are added only
    // for -6.
    if (jbt == 6 || jbt == -6) n = m.Atoms.N_Amp(phase) + (jbt == -6 ? m.Atoms.N_Mag_Amp(phase) : 0);
    // The clamp turns a negative count into 0 and keeps loops and lookups that rely on it within
    // N_Amplitude_Max.
    return std::clamp<Integer>(n, 0, N_Amplitude_Max);
}

std::string Further_Name(Integer phase, Integer t)
{
    const Job_Model& m = Job();
    // Further_Count also gives 0 for a phase out of range, so this one test covers both indices
    // before the tables are read.
    if (t < 1 || t > Further_Count(phase)) return "";
    const Integer jbt = m.Phases.Jbt(phase);
    if (jbt == 6 || jbt == -6) return std::string(m.Atoms.Amp_Name(t, phase).trimmed());
    return std::string(m.Phase_Params.Furth_Label(t, phase).trimmed());
}

void Phase_Pattern_Parameter_Name(Integer phase, Integer slot, Integer pattern, std::string& name)
{
    tx::Assign(name, "");
    bool cut = false;
    const std::string stem = Phase_Pattern_Stem(phase, slot, pattern, cut);
    // Without a stem the name stays blank instead of being just a suffix; Parameter_Names relies
    // on this to let a later place name the number.
    if (stem.empty()) return;
    Place_Name(name, stem + "_ph" + Num(phase) + "_pat" + Num(pattern), !cut);
}

void Parameter_Names(Integer n)
{
    Job_Model& m = Job();
    Refined_Parameters& r = m.Refined;
    if (n <= 0 || !r.NAMPAR.allocated()) return;
    // Numbers above the upper bound of NAMPAR are not named, so n may be larger than the table.
    const Integer top = std::min<Integer>(n, static_cast<Integer>(r.NAMPAR.upper(1)));
    // Marks the numbers that already have a name. It is indexed by the number itself, so element 0
    // is unused.
    std::vector<char> named(static_cast<std::size_t>(top) + 1, 0);
    const bool decoded = m.Flags.Codes_Decoded;
    // While the codes are not decoded the number tables are not used: the number is worked out
    // from the codeword each time.
    auto number = [decoded](Integer stored, Real code) { return decoded ? stored : Decode_Codeword(code).number; };
    // A place whose routine gives no name leaves the number to a later place.
    auto offer = [&](Integer k, auto&& name) {
        // Numbers below 1 carry no refined parameter, and a number already named keeps its first
        // name. This makes the order of the loops below decide which name a shared number gets.
        if (k < 1 || k > top || named[static_cast<std::size_t>(k)]) return;
        // The trial text has the width of the NAMPAR entry, so the naming routine shortens to that
        // field; the entry itself is written only when the result is not blank.
        std::string t(r.NAMPAR(k).value.size(), ' ');
        name(t);
        if (tx::Is_Blank(t)) return;
        r.NAMPAR(k) = t;
        named[static_cast<std::size_t>(k)] = 1;
    };

    const Phase_Setup& phs = m.Phases;
    const Phase_Atoms& at = m.Atoms;
    const Integer nph = std::min<Integer>(m.Flags.Nph, NPHT);
    // Atoms of all phases are numbered in one run, so this counter must not restart with each
    // phase: if phase 1 has 3 atoms, phase 2 starts at atom 4.
    Integer atom = 0;
    for (Integer ph = 1; ph <= nph; ++ph) {
        for (Integer i = 1; i <= phs.Nat(ph) && atom < NATS; ++i) {
            ++atom;
            for (Integer s = 1; s <= NAT_P; ++s)
                offer(number(at.Atom_Par_Number(atom, s), at.Atom_Code(atom, s)),
                      [&](std::string& t) { Atom_Parameter_Name(atom, s, ph, t); });
        }
        for (Integer v = 1; v <= std::min<Integer>(phs.Nvk(ph), N_EQ); ++v)
            for (Integer c = 1; c <= 3; ++c)
                offer(number(phs.Kvec_Number(ph, v, c), phs.Kvec_Code(ph, v, c)),
                      [&](std::string& t) { Propagation_Vector_Parameter_Name(ph, v, c, t); });
        const Integer record = phs.Mag_Domain_Index(ph);
        // The index is 1-based, and one outside the table means there are no domains to name. The
        // continue leaves the whole phase, so any step added for a phase must stand before this
        // test.
        if (record < 1 || record > static_cast<Integer>(phs.Mag_Domains.size())) continue;
        const Magnetic_Domain_Type& dom = phs.Mag_Domains(record);
        for (Integer d = 1; d <= std::min<Integer>(dom.nd, N_Domain_Max); ++d)
            for (Integer j = 1; j <= 2; ++j) {
                const std::size_t di = static_cast<std::size_t>(d - 1), ji = static_cast<std::size_t>(j - 1);
                const Real stored = dom.Domain_Number[di][ji];
                // The domain numbers are stored as reals. NaN, infinity and values of 1e9 or more
                // are turned into 0 before the cast, whose result would be undefined for values
                // that do not fit, and offer then skips the 0.
                const Integer k = decoded ? (std::isfinite(stored) && std::fabs(stored) < 1.0e9f
                                                 ? static_cast<Integer>(stored)
                                                 : 0)
                                          : Decode_Codeword(dom.Mpop[di][ji]).number;
                offer(k, [&](std::string& t) { Magnetic_Domain_Parameter_Name(ph, j, d, t); });
            }
    }
    const Phase_Pattern_Params& pp = m.Phase_Params;
    const Pattern_Globals& g = m.Globals;
    // Runs after all the phases, so a number shared by an atom and a pattern slot keeps the atom's
    // name; within a pattern the phase slots come before the global ones.
    for (Integer p = 1; p <= std::min<Integer>(m.Flags.N_Patterns, NPATT); ++p) {
        for (Integer ph = 1; ph <= nph; ++ph)
            for (Integer s = 1; s <= MPAR; ++s)
                offer(number(pp.Phase_Par_Number(ph, s, p), pp.Phase_Par_Code(ph, s, p)),
                      [&](std::string& t) { Phase_Pattern_Parameter_Name(ph, s, p, t); });
        for (Integer s = 1; s <= NGL; ++s)
            offer(number(g.Pattern_Par_Number(s, p), g.Pattern_Par_Code(s, p)),
                  [&](std::string& t) { Pattern_Parameter_Name(s, p, t); });
    }
}

}  // namespace bremtok::engine
