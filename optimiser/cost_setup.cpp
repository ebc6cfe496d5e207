// Reading of the cost-function lines of xx.kvf and the two cost reports.
#include "optimiser/cost_setup.h"

#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/structure/coordination.h"
#include "halvane/structure/geometry_state.h"
#include "optimiser/program_state.h"

namespace bremtok::optimiser {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;
namespace bv = halvane::bond_valence;

// Left-adjusted and cut to 132 characters.
std::string Cut_Line(std::string_view line) { return text::Pad(text::Adjust_Left(line), 132); }

// The text from 1-based column c on, at most len characters.
std::string_view From_Column(std::string_view s, std::size_t c, std::size_t len = std::string_view::npos)
{
    return c - 1 < s.size() ? s.substr(c - 1, len) : std::string_view{};
}

void Set_Cost_Error(std::string_view message)
{
    Cost_Function_Setup.Cost_Error = true;
    Cost_Function_Setup.Cost_Error_Message = message;
}

// The cost functions in the order their names are sought on an opti line.
constexpr int Search_Order[Num_Costs] = {0, 1, 7, 2, 3, 4, 5, 6, 8, 9, 10, 11};

void Read_Opti_Line(std::string_view line)
{
    auto& c = Cost_Function_Setup;
    for (int n : Search_Order) {
        const std::string_view name = Cost_Names[static_cast<std::size_t>(n)];
        const std::size_t at = text::Index(line, name);
        const bool named = at > 0 && (n != 8 || c.Coordination_Read);
        if (!named) {
            c.Cost_Active[n] = 0;
            c.Cost_Weight[n] = 0.0f;
            continue;
        }
        const std::string_view after = From_Column(line, at + name.size());
        c.Cost_Active[n] = 1;
        if (n == 6) {
            float w5 = 1.0f, w6 = 1.0f;
            if (io::Read_List_Internal(after, {w5, w6}) != 0) w5 = w6 = 1.0f;
            c.Cost_Weight[5] = w5;
            c.Cost_Weight[6] = w6;
            continue;
        }
        float w = 1.0f;
        if (io::Read_List_Internal(after, {w}) != 0) w = 1.0f;
        c.Cost_Weight[n] = w;
        if (n == 8) {
            float sum = 0.0f;
            for (const auto& a : Atoms.Atoms) sum += a.Free_Vars[3];
            // No expected coordination at all: a norm of 0 rather than a division by zero.
            c.Coord_Norm = sum != 0.0f ? 100.0f / sum : 0.0f;
        }
    }
}

void Read_Coordination_Line(std::string_view line)
{
    std::vector<float> v(Atoms.Atoms.size(), 0.0f);
    std::vector<io::In_Item> items(v.begin(), v.end());
    if (io::Read_List_Internal(From_Column(line, 13, 120), items) == 0) {
        for (std::size_t i = 0; i < v.size(); ++i) Atoms.Atoms[i].Free_Vars[3] = v[i];
        Cost_Function_Setup.Coordination_Read = true;
    } else {
        for (auto& a : Atoms.Atoms) a.Free_Vars[3] = 0.0f;
    }
}

// One real from column 5, or the value kept.
void Read_Value(std::string_view line, float& value)
{
    float v = value;
    if (io::Read_List_Internal(From_Column(line, 5, 128), {v}) == 0) value = v;
}

void Read_Anti_Bump(const halvane::structure_files::File_Lines_Type& lines)
{
    auto& c = Cost_Function_Setup;
    std::vector<std::string> damin;
    for (const std::string& l : lines.Lines) {
        const std::string s = Cut_Line(l);
        if (halvane::strings::L_Case(s.substr(0, 6)) == "damin ") damin.push_back(s);
    }
    if (damin.empty()) return;
    const std::size_t n = damin.size();
    c.Bump_Count = static_cast<int>(n);
    c.Bump_Species_1.assign(n, "");
    c.Bump_Species_2.assign(n, "");
    c.Bump_Dmin.assign(n, 0.0f);
    c.Bump_Power.assign(n, 0);
    std::size_t filled = 0;
    for (const std::string& s : damin) {
        text::Fixed_Text<2> a, b;
        float d = 0.0f;
        int p = 0;
        if (io::Read_List_Internal(From_Column(s, 7, 250), {a, b, d, p}) != 0) continue;
        c.Bump_Species_1[filled] = a;
        c.Bump_Species_2[filled] = b;
        c.Bump_Dmin[filled] = d;
        c.Bump_Power[filled] = p;
        ++filled;
    }
    if (filled < n) {
        io::Write_List(io::Console_Out, {" => Warning: some anti-bump relations are badly written! "});
        c.Bump_Count = static_cast<int>(filled);
    }
}

bool BV_Failed()
{
    if (!bv::BV_Error_Flag) return false;
    Set_Cost_Error(bv::BV_Error_Text.str().substr(0, 132));
    return true;
}

}  // namespace

void Readn_Set_CostFunctPars(const halvane::structure_files::File_Lines_Type& lines)
{
    Cost_Function_Setup = Cost_Function_Setup_Type{};
    auto& c = Cost_Function_Setup;
    // These lines are read on 132 columns: one longer before its comment is refused, not cut.
    for (std::size_t i = 0; i < lines.Lines.size(); ++i) {
        const std::string s = halvane::strings::L_Case(text::Adjust_Left(lines.Lines[i]));
        const std::string_view key = std::string_view(s).substr(0, 4);
        const bool read = key == "coor" || key == "opti" || key == "dmax" || key == "tol " || key == "radi" ||
                          key == "wave" || s.starts_with("damin ");
        if (read && halvane::structure_files::Runs_Past(std::string_view(s).substr(0, s.find('!')), 132)) {
            Set_Cost_Error(halvane::structure_files::Line_Too_Long(static_cast<int>(i) + 1, Code + ".kvf", 132));
            return;
        }
    }
    Read_Anti_Bump(lines);

    float tolerance = 20.0f;  // the configuration's own default when no tol line is given
    for (const std::string& l : lines.Lines) {
        std::string s = halvane::strings::L_Case(Cut_Line(l));
        if (text::Is_Blank(s) || s[0] == '!' || s[0] == '#') continue;
        if (const std::size_t e = s.find('!'); e != std::string::npos) s.replace(e, std::string::npos, s.size() - e, ' ');
        const std::string_view key = std::string_view(s).substr(0, 4);
        if (key == "coor") Read_Coordination_Line(s);
        else if (key == "opti") Read_Opti_Line(s);
        else if (key == "dmax") Read_Value(s, c.Dist_Max);
        else if (key == "tol ") Read_Value(s, tolerance);
        else if (key == "radi") {
            if (text::Index(s, "xra") > 0 || text::Index(s, "x-ra") > 0) c.Radiation = "XRA";
            if (text::Index(s, "elect") > 0) c.Radiation = "ELE";
        } else if (key == "wave") Read_Value(s, c.Wavelength);
    }

    float sum = 0.0f;
    for (float w : c.Cost_Weight) sum += w;
    // Nothing weighted: the weights stay 0.
    if (sum != 0.0f)
        for (float& w : c.Cost_Weight) w /= sum;

    if (c.Cost_Active[5] == 0 && c.Cost_Active[6] == 0 && c.Cost_Active[9] == 0) return;
    if (Atoms.Num_Atoms <= 0 || Atoms.Atoms.empty()) {
        Set_Cost_Error(" Fatal Error: 0 atoms! => Atom-list must be allocated before calling Readn_Set_CostFunctPars");
        return;
    }
    bv::Allocate_Bond_Valence_Config(Atoms.Num_Atoms, c.BV_Config);
    c.BV_Config.Atoms = Atoms.Atoms;
    c.BV_Config.Atoms.resize(static_cast<std::size_t>(Atoms.Num_Atoms));
    bv::Clear_Bond_Valence_Error();
    bv::Species_Options options;
    options.multiplicity = Space_Group.Multiplicity;
    options.tolerance = tolerance;
    bv::Set_Species_List(c.BV_Config, options);
    if (BV_Failed()) return;

    halvane::geometry::Clear_Geometry_Error();
    halvane::geometry::Allocate_Coordination_Info(Atoms, Space_Group.Multiplicity, c.Dist_Max, c.Max_Coordination);
    // The cost functions fill this table at every evaluation: without it they cannot run.
    if (halvane::geometry::Geometry_Error) {
        Set_Cost_Error(halvane::geometry::Geometry_Error_Text.str().substr(0, 132));
        return;
    }
    if (c.Cost_Active[5] != 0 || c.Cost_Active[6] != 0) {
        bv::Set_BV_Parameter_Tables(c.BV_Config);
        if (BV_Failed()) return;
    }
}

namespace {

// Headings of the reports by number; 6 has a second one, the Coulomb line.
constexpr std::array<std::string_view, Num_Costs> Headings = {
    "  => Cost(F2obs-F2cal): Optimization of C0=Sum|F2obs-F2cal|/Sum|F2obs|, with weight: ",
    "  => Cost(Fobs-Fcal): Optimization of C1=Sum|Fobs-Fcal|/Sum|Fobs|, with weight: ",
    "  => Cost(dis-restr): Optimization of C2=Sum{w(dobs-dcal)^2}, w=1/var(d),with weight: ",
    "  => Cost(Ang-restr): Optimization of C3=Sum{w(Ang_obs-Ang_cal)^2}, w=1/var(Ang),with weight: ",
    "  => Cost(Tor-restr): Optimization of C4=Sum{w(Tor_obs-Tor_cal)^2}, w=1/var(Tor),with weight: ",
    "  => Cost(bond-valence): Optimization of C5=Sum{|q-BVS|/tot_Atoms}, with weight: ",
    "  => Cost(bond-valence): Optimization of C5=Sum{|q-BVS|/tot_Atoms}}, with weight: ",
    "  => Cost(FoFc-Powder): Optimization of C7=Sum|Gobs-Sum(Fcal)|/Sum|Gobs|, with weight: ",
    "  => Cost(Coordination): Optimization of C8=Sum|Coord-Efcn|/Sum|Coord|, with weight: ",
    "  => Cost(Anti_Bump): Optimization of C9=Sum{(dmin/d)**power}, with weight: ",
    "  => Cost(Powder_Profile): Optimization of C10=Sum{|yiobs-yicalc|/|yiobs|}, with weight: ",
    "  => Cost(Powder_WProfile): Optimization of C11=Sum{w(yiobs-yicalc)^2/(N-P)}=Chi2, with weight: "};
constexpr std::string_view Coulomb_Heading = "  => Cost(Coulomb): Optimization of C6=Sum{qi qj/dij},          with weight: ";
constexpr std::string_view Final_Heading_11 =
    "  => Cost(Powder_WProfile): Optimization of C11=Sum{w(yiobs-yicalc)^2/(N-P)}, with weight: ";

// Bond-valence named beside bvs_coulomb enters the total once, as the first line of 6.
bool Listed_Under_6(int n) { return n == 5 && Cost_Function_Setup.Cost_Active[6] != 0; }

void Write_Title(int unit, std::string_view rule, std::string_view title)
{
    io::Write_Record(unit, "");
    io::Write_Record(unit, rule);
    io::Write_Record(unit, title);
    io::Write_Record(unit, rule);
    io::Write_Record(unit, "");
}

}  // namespace

void Write_CostFunctPars(int unit)
{
    const auto& c = Cost_Function_Setup;
    Write_Title(unit, "==================================", "= Cost functions to be minimized =");
    for (int n = 0; n < Num_Costs; ++n) {
        if (c.Cost_Active[n] == 0 || Listed_Under_6(n)) continue;
        io::Write_Formatted(unit, "(a,f8.4)", {Headings[n], c.Cost_Weight[n == 6 ? 5 : n]});
        if (n == 6) io::Write_Formatted(unit, "(a,f8.4)", {Coulomb_Heading, c.Cost_Weight[6]});
    }
}

void Write_FinalCost(int unit)
{
    const auto& c = Cost_Function_Setup;
    Write_Title(unit, "=====================================", "= Final Cost of minimized functions =");
    for (int n = 0; n < Num_Costs; ++n) {
        if (c.Cost_Active[n] == 0 || Listed_Under_6(n)) continue;
        const std::string_view heading = n == 11 ? Final_Heading_11 : Headings[n];
        const int k = n == 6 ? 5 : n;
        io::Write_Formatted(unit, "(a,f8.4,a,f12.4)", {heading, c.Cost_Weight[k], "  Final Cost: ", c.Cost_Value[k]});
        if (n == 6)
            io::Write_Formatted(unit, "(a,f8.4,a,f12.4)",
                                {Coulomb_Heading, c.Cost_Weight[6], "  Final Cost: ", c.Cost_Value[6]});
        if (n >= 8) io::Write_Record(unit, "");
        if (n == 8)
            for (const auto& a : c.BV_Config.Atoms)
                if (a.Free_Vars[3] >= 0.001f)
                    io::Write_Formatted(unit, "(a,a,2f8.4)", {"  Obs-Calc Coordination for Atom ",
                                                              text::Pad(a.Label.str(), 20), a.Free_Vars[3],
                                                              a.Free_Vars[2]});
    }
}

}  // namespace bremtok::optimiser
