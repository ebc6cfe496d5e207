// The full listing of a database group: compact and unit layouts, the OG description of a
// type-4 group, Wyckoff positions in another setting (direct and inverse) and the set-up
// failures.
#include <gtest/gtest.h>

#include "common/capture.h"
#include "magnetic/magnetic_support.h"
#include "halvane/magnetic/database_listing.h"
#include "halvane/symmetry/symmetry_state.h"

using namespace halvane;
using namespace halvane::magnetic;
using math3d::Mat3_SP;
using math3d::Vec3_SP;

namespace {

const Mat3_SP Unit_Matrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

const char* const Head_3 =
    " \n"
    "\n"
    " Group Ordering Number (BNS):    3\n"
    "         Magnetic Group type:    4\n"
    "      Magnetic Group Symbols: BNS:1.3          P_S1              OG:1.3.3        P_2s1            \n";

// The BNS description of group 3 up to its lattice translations, and the OG one.
const std::string Bns_Head_3 =
    "       OG-BNS transformation: (0,0,0; a,b,2c)\n"
    "\n"
    "   ----------------------------------- \n"
    "   Belov-Neronova-Smirnova Description \n"
    "   ----------------------------------- \n"
    "\n"
    "   Number of BNS operators:   2\n"
    "   #  1:                 (1|0,0,0)   #  2:              (1|0,0,1/2)'  \n"
    "  Number of BNS lattice translations:   3\n";
const std::string Og_Head_3 =
    "\n"
    "   ------------------------------- \n"
    "   Opechowski-Guccione Description \n"
    "   ------------------------------- \n"
    "\n"
    "   Number of OG operators:   2\n"
    "   #  1:                 (1|0,0,0)   #  2:                (1|0,0,1)'  \n"
    "  Number of OG lattice translations:   3\n";

std::string Console(const std::function<void()>& write)
{
    bremtok_test::Console_Capture console;
    write();
    return console.text();
}

TEST(DatabaseListing, CompactLayout)
{
    bremtok_test::Load_Magnetic_Database();
    symmetry::Hexagonal_Flag = false;
    EXPECT_EQ(Console([] { Write_Magnetic_Data(3); }),
              std::string(Head_3) +
                  Bns_Head_3 +
                  "   #  1:             ( 1,0,0)   #  2:             (0, 1,0)   #  3:             (0,0, 1)  \n"
                  "  Number of BNS Wyckoff positions:   1\n"
                  "  \n"
                  "   Wyckoff site #  1:    2   2a\n"
                  "   #  1:                       (x,y,z;u,v,w)   #  2:                (x,y,z+1/2;-u,-v,-w)  \n" +
                  Og_Head_3 +
                  "   #  1:             ( 1,0,0)   #  2:             (0, 1,0)   #  3:             (0,0, 2)  \n");
    // Four operators fill a line, which a line of two blanks follows; a site of four positions
    // takes a line of three and one ended by the next site.
    const std::string p2m = Console([] { Write_Magnetic_Data(49); });
    EXPECT_NE(p2m.find("   #  4:                (my|0,0,0)  \n  \n  Number of lattice translations:   3\n"),
              std::string::npos)
        << p2m;
    EXPECT_NE(p2m.find("   #  3:                    (-x,-y,-z;u,v,w)  \n"
                       "   #  4:                    (x,-y,z;-u,v,-w)  \n"
                       "   Wyckoff site #  2:    2   2n\n"),
              std::string::npos)
        << p2m;
    // P without the origin, or the origin without P: the standard listing.
    EXPECT_EQ(Console([] { Write_Magnetic_Data(3, std::nullopt, Unit_Matrix); }), Console([] { Write_Magnetic_Data(3); }));
    EXPECT_EQ(Console([] { Write_Magnetic_Data(3, std::nullopt, std::nullopt, Vec3_SP{}); }),
              Console([] { Write_Magnetic_Data(3); }));
}

TEST(DatabaseListing, UnitLayoutAndDescriptions)
{
    bremtok_test::Load_Magnetic_Database();
    symmetry::Hexagonal_Flag = false;
    const std::string og = bremtok_test::Unit_Output([](int u) { Write_Magnetic_Data(3, u, std::nullopt, std::nullopt, std::nullopt, "OG"); });
    EXPECT_EQ(og, std::string(Head_3) +
                      Bns_Head_3 +
                      "   #  1:             ( 1,0,0)      1.0000  0.0000  0.0000\n"
                      "   #  2:             (0, 1,0)      0.0000  1.0000  0.0000\n"
                      "   #  3:             (0,0, 1)      0.0000  0.0000  1.0000\n"
                      "  \n" +
                      Og_Head_3 +
                      "   #  1:             ( 1,0,0)      1.0000  0.0000  0.0000\n"
                      "   #  2:             (0, 1,0)      0.0000  1.0000  0.0000\n"
                      "   #  3:             (0,0, 2)      0.0000  0.0000  2.0000\n"
                      "  \n"
                      "  Number of OG Wyckoff positions:   1\n"
                      "  \n"
                      "   Wyckoff site #  1:    2   2a\n"
                      "   #  1:                       (x,y,z;u,v,w)\n"
                      "   #  2:                  (x,y,z+1;-u,-v,-w)\n"
                      "  \n");
    // Without a description the BNS positions, one a line and not right-aligned.
    const std::string bns = bremtok_test::Unit_Output([](int u) { Write_Magnetic_Data(3, u); });
    EXPECT_NE(bns.find("   Wyckoff site #  1:    2   2a\n   #  1: (x,y,z;u,v,w)\n   #  2: (x,y,z+1/2;-u,-v,-w)\n  \n\n"),
              std::string::npos)
        << bns;
    EXPECT_EQ(bns.find("OG Wyckoff"), std::string::npos);
    // A description that is neither: no positions at all.
    const std::string none =
        bremtok_test::Unit_Output([](int u) { Write_Magnetic_Data(3, u, std::nullopt, std::nullopt, std::nullopt, "og"); });
    EXPECT_EQ(none.find("Wyckoff"), std::string::npos);
    // Types 1 to 3 ignore the description.
    EXPECT_EQ(bremtok_test::Unit_Output([](int u) { Write_Magnetic_Data(49, u, std::nullopt, std::nullopt, std::nullopt, "OG"); }),
              bremtok_test::Unit_Output([](int u) { Write_Magnetic_Data(49, u); }));
    // mx,my,mz moment parts.
    Db_Mxmymz_Notation = true;
    const std::string mx = bremtok_test::Unit_Output([](int u) { Write_Magnetic_Data(3, u); });
    Db_Mxmymz_Notation = false;
    EXPECT_NE(mx.find("   #  2: x,y,z+1/2 -mx,-my,-mz -1\n"), std::string::npos) << mx;
}

TEST(DatabaseListing, OtherSettings)
{
    bremtok_test::Load_Magnetic_Database();
    symmetry::Hexagonal_Flag = false;
    // The unit matrix with a zero origin: the positions as they are, translations reduced.
    EXPECT_EQ(bremtok_test::Unit_Output([](int u) { Write_Magnetic_Data(3, u, Unit_Matrix, Vec3_SP{}); }),
              std::string(Head_3) +
                  "\n"
                  "   ----------------------------------------------------------- \n"
                  "   Belov-Neronova-Smirnova Description in non-standard setting \n"
                  "   ----------------------------------------------------------- \n"
                  "\n"
                  "   The operators are transformed from the standard setting to: (a,b,c; 0,0,0)\n"
                  "  \n"
                  "  Number of BNS Wyckoff positions:   1\n"
                  "  \n"
                  "   Wyckoff site #  1:    2   2a\n"
                  "   #  1: (x,y,z;u,v,w)\n"
                  "   #  2: (x,y,z+1/2;-u,-v,-w)\n"
                  "  \n");
    // The OG description of a type-4 group: its positions transformed, not reduced.
    const Mat3_SP bca{{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}};
    EXPECT_EQ(Console([&] { Write_Magnetic_Data(3, std::nullopt, bca, Vec3_SP{0, 0, 0.5f}, std::nullopt, "OG"); }),
              std::string(Head_3) +
                  "\n"
                  "   --------------------------------------------------------- \n"
                  "   Opechowski-Guccione Description in a non-standard setting \n"
                  "   --------------------------------------------------------- \n"
                  "\n"
                  "   The operators are transformed from the standard setting to: (b,c,a; 0,0,1/2)\n"
                  "  \n"
                  "  Number of OG Wyckoff positions:   1\n"
                  "  \n"
                  "   Wyckoff site #  1:    2   2a\n"
                  "   #  1:                       (x,y,z;u,v,w)   #  2:                  (x,y+1,z;-u,-v,-w)  \n");
    // The inverse of (P, o) is the direct change by (P^-1, -o).
    const Vec3_SP o{0.25f, 0.0f, 0.5f};
    const Mat3_SP cab{{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};  // the inverse of b,c,a
    for (int g : {49, 541, 1242}) {
        const std::string inverse =
            bremtok_test::Unit_Output([&](int u) { Write_Magnetic_Data(g, u, bca, o, false); });
        const std::string direct = bremtok_test::Unit_Output(
            [&](int u) { Write_Magnetic_Data(g, u, cab, Vec3_SP{-o[0], -o[1], -o[2]}, true); });
        EXPECT_EQ(inverse, direct) << g;
        EXPECT_NE(inverse.find("setting to: (c,a,b; -1/4,0,-1/2)"), std::string::npos) << inverse;
    }
    // Pn'ma shifted by (1/4,0,0): the mirror x,-y+1/2,z keeps its translation, the inversion
    // -x,-y,-z (primed) moves to -x+1/2,-y,-z.
    const std::string pnma = bremtok_test::Unit_Output([](int u) {
        Write_Magnetic_Data(541, u, Unit_Matrix, Vec3_SP{0.25f, 0, 0});
    });
    EXPECT_NE(pnma.find("(-x+1/2,-y,-z;-u,-v,-w)"), std::string::npos) << pnma;
    EXPECT_NE(pnma.find("(x,-y+1/2,z;-u,v,-w)"), std::string::npos) << pnma;
}

TEST(DatabaseListing, SingularSettingWritesOnlyTheFailure)
{
    bremtok_test::Load_Magnetic_Database();
    const Mat3_SP singular{{{1, 0, 0}, {1, 0, 0}, {0, 0, 1}}};
    std::string unit_text;
    const std::string console = Console([&] {
        unit_text = bremtok_test::Unit_Output([&](int u) { Write_Magnetic_Data(3, u, singular, Vec3_SP{}); });
    });
    EXPECT_EQ(console, " => Inversion Matrix Failed in: write_magnetic_data!\n");
    EXPECT_EQ(unit_text, "");
    EXPECT_EQ(bremtok_test::Unit_Output([](int u) { Write_Magnetic_Data(0, u); }), "");
}

}  // namespace
