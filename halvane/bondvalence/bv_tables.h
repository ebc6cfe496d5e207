// Built-in bond-valence parameter tables: the cation-anion d0/B0 table, the soft pair table and the
// oxide species table of the energy landscape, with their fill and release.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace halvane::bond_valence {

inline constexpr int Num_Anions = 14;

// Column order of every per-anion array of the built-in tables.
inline constexpr std::array<std::string_view, Num_Anions> Anion_List{
    "O-2 ", "F-1 ", "CL-1", "BR-1", "I-1 ", "S-2 ", "SE-2",
    "TE-2", "N-3 ", "P-3 ", "AS-3", "H-1 ", "O-1 ", "SE-1"};

// One cation row: d0 and B0 in angstrom and the reference row, per anion column.
// An untabulated pair holds d0 0.0, B0 0.37 and reference 0.
struct BV_Cation_Entry_Type {
    char Symbol[5];
    std::array<float, Num_Anions> D0;
    std::array<float, Num_Anions> B0;
    std::array<int, Num_Anions> Ref;
};

inline constexpr int Num_BV_Cations = 247;

namespace data {
using BV_Cation_Row = BV_Cation_Entry_Type;
extern const std::array<BV_Cation_Row, Num_BV_Cations> BV_Cation_Rows;
}  // namespace data

// Module table; absent until filled.
extern std::optional<std::vector<BV_Cation_Entry_Type>> BV_Cation_Table;

// Allocates the table when absent (an allocated one keeps its storage) and writes every row.
// Citations numbered from 0 ("Unknown"); a pair's reference selects the row of its number.
inline constexpr int Num_BV_References = 36;
namespace data {
extern const std::array<std::string_view, Num_BV_References> BV_Reference_Rows;
}

void Set_BV_Cation_Table();
void Free_BV_Cation_Table();

// One soft cation row: R0 and b in angstrom, the average coordination number, the cut-off in
// angstrom and the reference row, per anion column. An untabulated pair is all zero.
struct SoftBV_Cation_Entry_Type {
    char Symbol[5];
    std::array<float, Num_Anions> D0;
    std::array<float, Num_Anions> B0;
    std::array<float, Num_Anions> Av_Coord;
    std::array<float, Num_Anions> R_Cutoff;
    std::array<int, Num_Anions> Ref;
};

inline constexpr int Num_SoftBV_Cations = 168;

// One cation's energy-landscape parameters for its bond to O-2. A row of zeros has no source.
struct BVEL_Species_Type {
    char Species[6];   // 5 characters, blank-padded ("NH4+1" fills them)
    float Avg_Coord;
    float R0;          // angstrom
    float Cutoff;      // angstrom
    float D0;          // eV
    float Rmin;        // angstrom
    float Alpha;       // 1/angstrom
    int Ref;
};

inline constexpr int Num_BVEL_Species = 132;

namespace data {
extern const std::array<SoftBV_Cation_Entry_Type, Num_SoftBV_Cations> SoftBV_Cation_Rows;
extern const std::array<BVEL_Species_Type, Num_BVEL_Species> BVEL_Species_Rows;
}  // namespace data

extern std::optional<std::vector<SoftBV_Cation_Entry_Type>> SoftBV_Cation_Table;
extern std::optional<std::vector<BVEL_Species_Type>> BVEL_Species_Table;

void Set_SoftBV_Cation_Table();
void Free_SoftBV_Cation_Table();
void Set_BVEL_Species_Table();
void Free_BVEL_Species_Table();

// 1-based rows as Find_BV_Cation; the species-table key is the four characters and a blank.
int Find_SoftBV_Cation(std::string_view key);
int Find_BVEL_Species(std::string_view key);

// 1-based row of the first entry whose four characters equal the key exactly; 0 when none.
int Find_BV_Cation(std::string_view key);
// 1-based column of the anion in Anion_List; 0 when none.
int Find_Anion(std::string_view key);

}  // namespace halvane::bond_valence
