// The notes of the size and strain models: which models write which block, single-line
// blocks, reference lines and the closing empty lines.
#include "refinement/engine/setup/microstructure_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/work_dir.h"
#include "engine/setup_job.h"

using namespace bremtok::engine;
using bremtok_test::Run_Capture;
using bremtok_test::Split_Lines;
using bremtok_test::Work_Dir;

namespace {

using Lines = std::vector<std::string>;

// Each call has its own capture, so the lines returned are those of this model alone, and an empty
// list means that the model wrote nothing.
Lines Size_Notes(Integer model)
{
    Run_Capture c;
    Write_Size_Model_Notes(model);
    return Split_Lines(c.listing.text());
}

Lines Strain_Notes(Integer model)
{
    Run_Capture c;
    Write_Strain_Model_Notes(model);
    return Split_Lines(c.listing.text());
}

}  // namespace

TEST(MicrostructureNotes, SizeModels)
{
    Work_Dir dir("notes_size");
    bremtok_test::Setup_Job();
    for (Integer model : {0, -10, -11, -12, -13, -15, 23, 100})
        EXPECT_TRUE(Size_Notes(model).empty()) << model;
    // Model -2 serves as the pattern for its group: the models from -9 to -3 must write the same
    // eight lines, the closing empty one included.
    const Lines antiphase = Size_Notes(-2);
    ASSERT_EQ(antiphase.size(), 8u);
    EXPECT_EQ(antiphase.front(), " =>  Broadening of Bragg reflections according to the expressions: ");
    EXPECT_EQ(antiphase.back(), "");
    for (Integer model = -9; model <= -3; ++model) EXPECT_EQ(Size_Notes(model), antiphase) << model;
    // The single-line notes have no closing empty line; comparing the whole list would show one.
    EXPECT_EQ(Size_Notes(14), Lines{" => Only (HKL) with h=2n+1 or k=2m+1 and l=2n+1 are broadened by size effects"});
    EXPECT_EQ(Size_Notes(-14),
              Lines{" => Only (HKL) of the same parity are free from broadening effects (Cu3Au-Antiphase Domains) "});
    EXPECT_EQ(Size_Notes(2), Lines{" => Only 00L reflections are broadened by size"});
    EXPECT_EQ(Size_Notes(-1).size(), 3u);
    struct Harmonics {
        Integer model;
        std::size_t lines;
    };
    // The count includes the reference, which is the last line: unlike the antiphase block, these
    // end without an empty line.
    for (const Harmonics h : {Harmonics{15, 4}, Harmonics{16, 4}, Harmonics{17, 6}, Harmonics{18, 4}, Harmonics{19, 6},
                              Harmonics{20, 4}, Harmonics{21, 6}, Harmonics{22, 4}}) {
        const Lines v = Size_Notes(h.model);
        ASSERT_EQ(v.size(), h.lines) << h.model;
        // A search from the back limited to position 0 can match only at the start, so a result of
        // 0 means that the line begins with this text.
        EXPECT_EQ(v.back().rfind("    Reference: ", 0), 0u) << h.model;
    }
}

TEST(MicrostructureNotes, StrainModels)
{
    Work_Dir dir("notes_strain");
    bremtok_test::Setup_Job();
    for (Integer model : {0, -1, -7, 12, 14, 15}) EXPECT_TRUE(Strain_Notes(model).empty()) << model;
    // Lines of each block without the closing empty one, with model 1 at index 0. Model 2 has 3
    // here and so writes 4 lines, which the full text below confirms.
    const std::size_t sizes[] = {3, 3, 3, 5, 5, 6, 4, 6, 7, 9, 10};
    for (Integer model = 1; model <= 11; ++model) {
        const Lines v = Strain_Notes(model);
        ASSERT_EQ(v.size(), sizes[model - 1] + 1) << model;
        EXPECT_EQ(v.back(), "") << model;
    }
    EXPECT_EQ(Strain_Notes(2),
              (Lines{" => Strain along a-axis ", "    Gaussian FWHM=2.0*P*e*H*H/(a*a)/SQ",
                     "         P = 180/pi*sqrt(8 Ln2) 1.E-03 tan(theta)", ""}));
    const Lines lani5 = Strain_Notes(9);
    EXPECT_EQ(lani5[0], " => Strain adapted for compounds LaNi5-like. Formula by:  ");
    EXPECT_EQ(lani5[2], "    Four param.: Gaussian FWHM=Sqrt(Sumj[S(j)]) tan(theta)");
}
