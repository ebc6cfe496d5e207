// The File menu's kinds: each item's selector filter as the menu shows it (the item "SUP" selects
// .kup files), and the results selector's parts.
#pragma once

#include <string_view>

namespace bremtok::resources::tvk {

// Pairs a File menu command with the filter string its file selector uses. A filter is a
// description, a bar, the patterns separated by semicolons, and a closing bar. The command is the
// key that ties a row to its item in Menu_30001_Items.
struct File_Filter {
    int command;
    std::string_view filter;
};

// Holds the same 37 commands in the same order as the file kinds of the File menu, so a kind added
// there needs a row here. The rows are not sorted by command, which rules out a binary search. Two
// rows have two patterns: 40051 gives *.vsr and *.kvf, and 40059 has a blank after its semicolon,
// so a plain split yields " *.xys" with the blank in front.
inline constexpr File_Filter File_Filters[] = {
    {40035, "General Input File|*.kvf|"},
    {40126, "DicVOL input Files|*.dic|"},
    {40048, "Layerfit input File|*.lfit|"},
    {40051, "Vistrom File|*.vsr;*.kvf|"},
    {40031, "Input Fourier File|*.inp|"},
    {40018, "Input Control File|*.pcr|"},
    {40037, "Input Normix File|*.red|"},
    {40065, "Input file for Propfind|*.sat|"},
    {40033, "Input Modegen File|*.smb|"},
    {40019, "Input Data File|*.dat|"},
    {40027, "Integrated Intensity File|*.int|"},
    {40021, "Numerical Profile File|*.shp|"},
    {40059, "XY/XYS File|*.xy; *.xys|"},
    {40029, "Atom List File|*.atm|"},
    {40017, "Background File|*.bac|"},
    {40032, "Output Modegen File|*.mdg|"},
    {40036, "Bond Valence Information File|*.bvs|"},
    {40030, "Geometric Calculations File|*.dis|"},
    {40023, "Microestructural Information File|*.mic|"},
    {40024, "Output General File|*.out|"},
    {40056, "Peaks from Fourier Maps|*.pks|"},
    {40052, "Profile Refinement File|*.prf|"},
    {40066, "Propfind Output File|*.kup|"},
    {40026, "Profile Output File|*.sub|"},
    {40028, "Symmetry Output File|*.sym|"},
    {40034, "Crystallographic Information File|*.cif|"},
    {40135, "Magnetic Crystallographic Information File|*.mcif|"},
    {40022, "Intensity Correction File|*.cor|"},
    {40020, "Instrumental Resolution File|*.irf|"},
    {40025, "Summary Information File|*.sum|"},
    {40131, "Info to be Pasted in PCR Files|*.tpcr|"},
    {40039, "Reflection File|*.col|"},
    {40042, "Structure Factors File|*.fou|"},
    {40041, "Reflections Data File|*.fsq|"},
    {40038, "General Reflections File|*.hkl|"},
    {40057, "Merged reflection File|*.mrg|"},
    {40040, "Rejected Reflections File|*.rej|"},
};

inline constexpr std::string_view Results_Title = "Select Results Files";
// The same words as the tip of the menu's Cmd_Working_Directory item.
inline constexpr std::string_view Directory_Title = "Select Working Directory";

}  // namespace bremtok::resources::tvk
