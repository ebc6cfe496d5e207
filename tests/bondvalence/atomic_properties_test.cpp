// The atomic-properties table against the softBV per-ion source file and its stated rows.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/bondvalence/atomic_properties.h"

namespace bv = halvane::bond_valence;

namespace {

// Scans the table in row order and returns the first row whose four species characters equal the
// key, or nullptr. It dereferences the optional table, so Set_Atomic_Properties_Table must have
// run first, and the pointer returned is good just until the table is freed. The comparison is by
// bytes, so case matters.
const bv::Atomic_Properties_Type* Find(std::string key)
{
    // Species is a fixed field of four characters compared without a terminator, so a shorter key
    // needs its blanks: "H+1" becomes "H+1 ".
    key.resize(4, ' ');
    for (const auto& r : *bv::Atomic_Properties_Table)
        if (std::memcmp(r.Species, key.data(), 4) == 0) return &r;
    return nullptr;
}

}  // namespace

TEST(AtomicProperties, EveryRowMatchesTheSourceFile)
{
    bv::Set_Atomic_Properties_Table();
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/softbv-ChemicalData2016.txt");
    std::string line;
    // The first record is dropped unread, as a heading. If the file did not open, the loop below
    // never runs and the count at the end fails the test.
    std::getline(in, line);
    int matched = 0;
    while (std::getline(in, line)) {
        // A leading '#' does not make the record a comment here: the mark is removed and the row
        // is compared like the others.
        if (!line.empty() && line[0] == '#') line.erase(0, 1);
        std::vector<std::string> w;
        std::stringstream ss(line);
        for (std::string f; std::getline(ss, f, '\t');) w.push_back(f);
        // Fields up to w[9] are read below, so a record with fewer than ten cannot be indexed.
        if (w.size() < 10) continue;
        std::string key;
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values.
        for (char c : w[1]) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const int ox = std::stoi(w[2]);
        // Zero takes the minus sign, as the table spells it: Ar with 0 gives "AR-0", Li with 1
        // gives "LI+1", O with -2 gives "O-2".
        key += (ox <= 0 ? "-" : "+") + std::to_string(std::abs(ox));
        const auto* r = Find(key);
        if (r == nullptr) continue;  // the source's H-1 is not a species of the table
        SCOPED_TRACE(key);
        ++matched;
        EXPECT_EQ(r->Z, std::stoi(w[0]));
        EXPECT_EQ(r->Oxidation_State, ox);
        EXPECT_EQ(r->Element_Oxidation_State, std::stoi(w[3]));
        // Exact equality of floats is intended: the same decimal text read as a float gives the
        // same value as the literal in the table.
        EXPECT_EQ(r->Mass, std::stof(w[4]));
        EXPECT_EQ(r->Valence_Electrons, std::stoi(w[6]));
        EXPECT_EQ(r->Element_Class, std::stoi(w[7]));
        // An undefined radius is stored as 0, whereas an undefined softness is stored as 0.99999.
        EXPECT_EQ(r->Radius, w[8] == "UNDEF" ? 0.0f : std::stof(w[8]));
        // Rows of class 0 are left out of the softness comparison; the stated rows below pin a few
        // of them, such as NH+1 with 0.06993.
        if (r->Element_Class != 0) {
            EXPECT_EQ(r->Softness, w[9] == "UNDEF" ? 0.99999f : std::stof(w[9]));
        }
    }
    // Guards against a comparison that passes because nothing was compared: the number of source
    // rows found in the table must equal the table's row count.
    EXPECT_EQ(matched, bv::Num_Atomic_Properties);
    bv::Free_Atomic_Properties_Table();
}

TEST(AtomicProperties, StatedRowsInOrder)
{
    bv::Set_Atomic_Properties_Table();
    // The row member counts from 1, and ox and el_ox differ where the ion is not in its element's
    // listed state, as for TB+4 with 4 and 3.
    struct Row {
        int row, z;
        const char* key;
        int ox, el_ox;
        float mass;
        int n, val, cls;
        float radius, softness;
    };
    const Row rows[] = {
        {1, 1, "H+1 ", 1, 1, 1.0079f, 1, 1, 0, 0.37f, 0},      {2, 1, "HX+1", 1, 1, 1.008f, 1, 1, 0, 0.37f, 0},
        {4, 3, "LI+1", 1, 1, 6.941f, 2, 1, 1, 1.31f, 0.02847f}, {6, 5, "B+3 ", 3, 3, 10.811f, 2, 3, 1, 0.71f, 0.00903f},
        {12, 8, "O-2 ", -2, -2, 15.9994f, 2, 6, 1, 1.33f, 0.14752f},
        {14, 8, "O+6 ", 6, -2, 15.9994f, 2, 6, 1, 0.74f, 0.00333f},
        {16, 11, "NA+1", 1, 1, 22.9898f, 3, 1, 1, 1.66f, 0.04746f},
        {29, 18, "AR-0", 0, 0, 39.948f, 3, 8, 1, 0, 0.99999f},
        {33, 22, "TI+4", 4, 4, 47.867f, 4, 4, 2, 1.26f, 0.03569f},
        {51, 26, "FE+3", 3, 3, 55.845f, 4, 8, 2, 1.26f, 0.08271f},
        {119, 53, "I-1 ", -1, -1, 126.904f, 5, 7, 1, 2.13f, 0.27057f},
        {125, 57, "LA+3", 3, 3, 138.906f, 6, 0, 3, 1.81f, 0.065f},
        {135, 65, "TB+4", 4, 3, 158.9254f, 6, 0, 3, 1.61f, 0.99999f},
        {142, 71, "LU+3", 3, 3, 174.967f, 6, 3, 2, 1.61f, 0.0822f},
        {181, 92, "U+6 ", 6, 6, 238.03f, 7, 0, 3, 1.61f, 0.03f},
        {182, -1, "NH+1", 1, 1, 18.04f, 4, 1, 0, 2.1f, 0.06993f},
        {183, -1, "DU-1", -1, -1, 1.0079f, 1, 1, 0, 0, 0},
    };
    for (const auto& e : rows) {
        SCOPED_TRACE(e.key);
        const auto& r = (*bv::Atomic_Properties_Table)[e.row - 1];
        // The key is compared with its trailing blank, which also pins the padding of the stored
        // symbol.
        EXPECT_EQ(std::string(r.Species, 4), e.key);
        EXPECT_EQ(r.Z, e.z);
        EXPECT_EQ(r.Oxidation_State, e.ox);
        EXPECT_EQ(r.Element_Oxidation_State, e.el_ox);
        EXPECT_EQ(r.Mass, e.mass);
        EXPECT_EQ(r.Principal_Quantum_Number, e.n);
        EXPECT_EQ(r.Valence_Electrons, e.val);
        EXPECT_EQ(r.Element_Class, e.cls);
        EXPECT_EQ(r.Radius, e.radius);
        EXPECT_EQ(r.Softness, e.softness);
    }
    // A neutral species is found under "-0" and not under "+0"; a neutral species without a row,
    // and a key in lower case, give nullptr as well.
    EXPECT_EQ(Find("AR+0"), nullptr);
    EXPECT_EQ(Find("XE-0"), nullptr);
    EXPECT_EQ(Find("li+1"), nullptr);
    std::map<std::string, int> seen;
    // The counter reaches 2 on a repeated species and fails. Uniqueness matters because Find stops
    // at the first match.
    for (const auto& r : *bv::Atomic_Properties_Table) EXPECT_EQ(++seen[std::string(r.Species, 4)], 1);
    // n is the period of the element for every real element.
    for (const auto& r : *bv::Atomic_Properties_Table) {
        // NH+1 and DU-1 carry Z = -1 and belong to no period.
        if (r.Z < 1) continue;
        int period = 0;
        // These are the last atomic numbers of the periods. For Z = 26 the loop passes 2, 10 and
        // 18 and stops at 36 with period 4.
        for (int last : {2, 10, 18, 36, 54, 86, 118}) {
            ++period;
            if (r.Z <= last) break;
        }
        EXPECT_EQ(r.Principal_Quantum_Number, period) << std::string(r.Species, 4);
    }
    bv::Free_Atomic_Properties_Table();
}

TEST(AtomicProperties, FillTwiceKeepsStorageAndFreeRefills)
{
    // Starts from an empty table whatever ran before, so the next call really fills it.
    bv::Free_Atomic_Properties_Table();
    bv::Set_Atomic_Properties_Table();
    const auto* storage = bv::Atomic_Properties_Table->data();
    bv::Set_Atomic_Properties_Table();
    // An equal data pointer shows that the second fill did not move the rows, so pointers held by
    // callers stay good.
    EXPECT_EQ(bv::Atomic_Properties_Table->data(), storage);
    EXPECT_EQ(bv::Atomic_Properties_Table->size(), 183u);
    bv::Free_Atomic_Properties_Table();
    // Freeing an already empty table must be harmless and leave the optional without a value.
    bv::Free_Atomic_Properties_Table();
    EXPECT_FALSE(bv::Atomic_Properties_Table.has_value());
    bv::Set_Atomic_Properties_Table();
    // NH+1 is row 182 of 183, so finding it shows that the refill reached the end of the table.
    EXPECT_NE(Find("NH+1"), nullptr);
    bv::Free_Atomic_Properties_Table();
}
