// The atoms pages on the headless kit, over the NaCl example made into each kind of atom: an OK
// without a change writes the same file as no visit, the page's own rules, the change of a
// phase's atom count in the one list of all phases, and the saved jobs run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/process.h"
#include "common/suite_variable.h"
#include "common/work_dir.h"
#include "editor/code_cells.h"
#include "editor/dialogs/atoms_pages.h"
#include "editor/dialogs/refinement_pages.h"
#include "editor/job_files.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "lodsen/lodsen_session.h"
#include "refinement/engine/job/job_editing.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/atoms_dialogs.h"
#include "resources/lodsen/refinement_dialogs.h"

namespace {

namespace res = bremtok::resources::lodsen;
using namespace bremtok::editor;
using bremtok::engine::Job;
using bremtok_test::Work_Dir;

constexpr int Page = res::Dialog_Nuclear_Atoms;
constexpr int Atoms = res::Nuclear_Atoms_Grid;
constexpr int Betas = res::Nuclear_Betas_Grid;
constexpr int Sash = res::Nuclear_Sash_Grid;

void Load_Example()
{
    lodsen_tests::Start();
    lodsen_tests::Copy_Example("nacl");
    ASSERT_TRUE(Load_Job(State(), "nacl"));
}

// The job saved and read back by the engine's reader, as a fixture of its kind.
void Save_And_Reload()
{
    ASSERT_TRUE(Save_Job(State()));
    ASSERT_TRUE(Load_Job(State(), "nacl"));
}

// The messages the acts so far posted, answered by the open page.
void Answer_Posted(int count, bool (*page)(int, const kit::Message&) = Nuclear_Atoms_Message)
{
    for (int k = 0; k < count; ++k) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        page(kind, m);
    }
}

// Phase 1's page opened, acted on while it shows, then its button pressed.
void Run_Page(const std::function<void()>& act = {}, int button = 1, int p = 1)
{
    Show_Nuclear_Atoms_Page(p);
    kit::script::Settle();
    kit::WDialogSelect(Page);
    if (act) act();
    kit::script::Click(Page, button);
    if (button == 1 && !kit::script::Boxes().empty()) kit::script::Click(Page, 2);
    Serve_Nuclear_Atoms_Page(p);
}

// The atom kinds a fixture is made of: Na (atom 1) and Cl (atom 2) of NaCl.
enum class Kind { Iso, Aniso, Ylmp, Klj, Both, Kept_5 };

void Make(Kind kind)
{
    auto& at = Job().Atoms;
    auto betas = [&](int e) {
        at.N_t(e) = 2;
        for (int k = 13; k <= 18; ++k) at.Atom_Par(e, k) = k < 16 ? 0.0123456f * static_cast<float>(k - 12) : 0.0f;
        at.Atom_Code(e, 13) = 51.0f;
    };
    auto sash = [&](int e, const char* type) {
        at.Typ(e) = "SASH";
        at.N_t(e) = 4;
        for (int k = 19; k <= 32; ++k) at.Atom_Par(e, k) = 0.25f * static_cast<float>(k - 18);
        // Fixed, so that the short run of the test stays well posed.
        at.Atom_Code(e, 4) = 0.0f;
        bremtok::engine::Sash_Term t;
        t.Type = type;
        t.N = 2;
        t.Indices[0] = {1, 0, 1};
        t.Indices[1] = {2, 1, 1};
        for (int c = 0; c < 3; ++c) t.Matrix[static_cast<std::size_t>(c)][static_cast<std::size_t>(c)] = 1.0f;
        at.N_Sash = 1;
        at.Sash_Terms(1) = t;
        at.Spc(e) = 1;
    };
    switch (kind) {
        case Kind::Iso: break;
        case Kind::Aniso: betas(1); break;
        case Kind::Ylmp: sash(2, "ylmp"); break;
        case Kind::Klj: sash(2, "klj"); break;
        case Kind::Both:
            betas(1), sash(2, "ylmp");
            at.Atom_Code(1, 13) = 0.0f;
            break;
        case Kind::Kept_5:
            betas(1);
            at.N_t(1) = 5;
            for (int k = 19; k <= 32; ++k) at.Atom_Par(1, k) = 0.5f;
            break;
    }
    Job().Phases.Atom_Extra_Lines(1) = kind == Kind::Iso ? 0 : 1;
}

struct Fixture {
    const char* name;
    Kind kind;
    bool runs;
};
const Fixture Fixtures[] = {
    {"iso", Kind::Iso, true},   {"aniso", Kind::Aniso, true}, {"ylmp", Kind::Ylmp, true},
    {"klj", Kind::Klj, true},  {"both", Kind::Both, true},  {"kept 5", Kind::Kept_5, true},
};

bremtok_test::Process_Result Run_Refinement()
{
    bremtok_test::Process_Options options;
    options.timeout_seconds = 120;
    return bremtok_test::Run_Process({BREMTOK_BRK2K, "nacl"}, options);
}

TEST(AtomsPages, AnOkWithoutAChangeWritesTheSameFileAsNoVisitAndTheJobRuns)
{
    Work_Dir dir("lodsen_atoms_same");
    for (const Fixture& f : Fixtures) {
        Load_Example();
        Make(f.kind);
        Save_And_Reload();
        const std::string before = Writer_Text();
        Run_Page();
        EXPECT_TRUE(kit::script::Boxes().empty()) << f.name << testing::PrintToString(lodsen_tests::Box_Texts());
        EXPECT_EQ(Writer_Text(), before) << f.name;
        EXPECT_FALSE(kit::Dialog_Is_Loaded(Page)) << f.name;
        if (!f.runs) continue;
        ASSERT_TRUE(Save_Job(State()));
        const auto run = Run_Refinement();
        EXPECT_EQ(run.status, 0) << f.name << run.out << run.err;
        EXPECT_NE(run.out.find("=> END"), std::string::npos) << f.name;
    }
}

// The headings of the betas grid's value columns as it shows them.
std::vector<std::string> Beta_Headings()
{
    std::vector<std::string> h;
    for (int c = 1; c < kit::script::Column_Count(Page, Betas); c += 2) h.push_back(kit::script::Column_Heading(Page, Betas, c));
    return h;
}

// The user picks the entry of that text from a choice cell of the page.
void Choose(int grid, int column, int row, std::string_view entry, int dialog = Page)
{
    lodsen_tests::Choose_Entry(dialog, grid, column, row, entry);
}

std::string Cell(int grid, int column, int row)
{
    std::string t;
    kit::WGridGetCellString(grid, column, row, t);
    return t;
}

TEST(AtomsPages, ThePageShowsEachKindOfAtomWithItsHeadingsAndRows)
{
    Work_Dir dir("lodsen_atoms_show");
    Load_Example();
    std::string title;
    Show_Nuclear_Atoms_Page(1);
    EXPECT_EQ(kit::script::Dialog_Title(Page), "Atoms Information: Phase  1  ");
    EXPECT_EQ(kit::Field_State(Betas), kit::Field_Disabled);
    EXPECT_EQ(kit::Field_State(Sash), kit::Field_Disabled);
    kit::WDialogUnload(Page);
    // An anisotropic atom: a read-only B of 0.0, a row of six betas, the betas headings.
    Make(Kind::Aniso);
    Show_Nuclear_Atoms_Page(1);
    EXPECT_EQ(Cell(Atoms, 13, 1), "Anisotropic");
    EXPECT_EQ(Cell(Atoms, 9, 1), "   0.00000");
    EXPECT_EQ(kit::WInfoGridCell(Atoms, 9, 1), kit::Field_Read_Only);
    EXPECT_EQ(kit::WInfoGridCell(Atoms, 10, 1), kit::Field_Read_Only);
    EXPECT_EQ(kit::Grid_Rows(Betas), 1);
    EXPECT_EQ(Beta_Headings()[0], "B11");
    EXPECT_EQ(Beta_Headings()[6], " ");
    // Betas alone: the grid cut to seven pairs, the seventh read-only.
    EXPECT_EQ(kit::script::Column_Count(Page, Betas), 14);
    EXPECT_EQ(kit::WInfoGridCell(Betas, 13, 1), kit::Field_Read_Only);
    EXPECT_EQ(kit::script::Cell_Choices(Page, Atoms, 13, 1),
              (std::vector<std::string>{"Isotropic", "Anisotropic", "SpecFormFactor", "BIso -> BAniso"}));
    EXPECT_EQ(Cell(Betas, 1, 1), "   0.01235");
    kit::WDialogUnload(Page);
    // One of each: both heading sets; the record's indices under "l" and "m".
    Load_Example();
    Make(Kind::Both);
    Show_Nuclear_Atoms_Page(1);
    EXPECT_EQ(Beta_Headings()[0], "B11/F1");
    EXPECT_EQ(Beta_Headings()[6], "F 7");
    EXPECT_EQ(kit::script::Column_Count(Page, Betas), 28);
    EXPECT_EQ(kit::Grid_Rows(Betas), 2);
    EXPECT_EQ(kit::Grid_Rows(Sash), 3);
    EXPECT_EQ(Cell(Sash, 1, 1), "Spherical");
    EXPECT_EQ(Cell(Sash, 7, 2), "m");
    EXPECT_EQ(Cell(Sash, 9, 2), "1");
    kit::WDialogUnload(Page);
    // A cubic record: "l" and "j", and a read-only third row.
    Load_Example();
    Make(Kind::Klj);
    Show_Nuclear_Atoms_Page(1);
    EXPECT_EQ(Beta_Headings()[0], "F 1");
    EXPECT_EQ(Cell(Sash, 1, 1), "Cubic");
    EXPECT_EQ(kit::script::Cell_Text(Page, Sash, 1, 1), "Cubic");
    EXPECT_EQ(Cell(Sash, 7, 1), "l");
    EXPECT_EQ(Cell(Sash, 7, 2), "j");
    EXPECT_EQ(kit::WInfoGridCell(Sash, 8, 3), kit::Field_Read_Only);
    EXPECT_EQ(kit::WInfoGridCell(Sash, 10, 1), kit::Field_Read_Only);
    kit::WDialogUnload(Page);
}

TEST(AtomsPages, ChoicesCountsAndBulkButtonsChangeTheAtomsOnOk)
{
    Work_Dir dir("lodsen_atoms_edit");
    Load_Example();
    auto& job = Job();
    auto& at = job.Atoms;
    for (int k = 13; k <= 18; ++k) at.Atom_Par(2, k) = 0.001f * static_cast<float>(k);
    // Cl made anisotropic: its row joins the betas grid, refilled from its stored betas.
    Run_Page([] {
        Choose(Atoms, 13, 2, "Anisotropic");
        Answer_Posted(1);
        EXPECT_EQ(kit::Grid_Rows(Betas), 1);
        EXPECT_EQ(Cell(Betas, 1, 1), "   0.01300");
        EXPECT_EQ(kit::Field_State(Betas), kit::Field_Enabled);
    });
    EXPECT_EQ(at.N_t(2), 2);
    // A newly anisotropic atom's Biso is the fixed 0.0 its row shows.
    EXPECT_FLOAT_EQ(at.Atom_Par(2, 4), 0.0f);
    EXPECT_FLOAT_EQ(at.Atom_Code(2, 4), 0.0f);
    // "BIso -> BAniso" stores -2 and reads no betas.
    Run_Page([] {
        Choose(Atoms, 13, 1, "BIso -> BAniso");
    });
    EXPECT_EQ(at.N_t(1), -2);
    // A third atom: a cleared row labelled "Atom #  3"; OK stores three atoms.
    Run_Page([] {
        kit::script::Step_Spinner(Page, res::Atoms_Count, 1);
        Answer_Posted(1);
        EXPECT_EQ(kit::Grid_Rows(Atoms), 3);
        EXPECT_EQ(Cell(Atoms, 1, 3), "");
        kit::WGridPutCellString(Atoms, 1, 3, "O");
        kit::WGridPutCellString(Atoms, 2, 3, "O");
        for (int c : {3, 5, 7, 9, 11}) kit::WGridPutCellString(Atoms, c, 3, "0.25");
        Choose(Atoms, 13, 3, "Isotropic");
    });
    EXPECT_EQ(job.Phases.Nat(1), 3);
    EXPECT_EQ(at.Atom(3), "O");
    EXPECT_FLOAT_EQ(at.Atom_Par(3, 5), 0.25f);
    // Refine Positions ticks X, Y, Z; Fix All clears every box.
    Run_Page([] { kit::script::Click(Page, res::Refine_Positions); });
    EXPECT_FLOAT_EQ(at.Atom_Code(3, 1), 1.0f);
    EXPECT_FLOAT_EQ(at.Atom_Code(1, 4), 31.0f);
    Run_Page([] { kit::script::Click(Page, res::Atoms_Fix_All); });
    EXPECT_FLOAT_EQ(at.Atom_Code(3, 1), 0.0f);
    EXPECT_FLOAT_EQ(at.Atom_Code(1, 4), 0.0f);
    // The saved job is read and refined.
    ASSERT_TRUE(Save_Job(State()));
    const auto run = Run_Refinement();
    EXPECT_EQ(run.status, 0) << run.out << run.err;
}

TEST(AtomsPages, TheBetasGridIsRebuiltOnlyWhenItsRowCountChangesAndSpeciesOnlyWithBondValences)
{
    Work_Dir dir("lodsen_atoms_rebuild");
    Load_Example();
    Make(Kind::Aniso);
    Job().Atoms.N_t(2) = 4;
    Run_Page([] {
        EXPECT_EQ(kit::WInfoGridCell(Atoms, 14, 1), kit::Field_Read_Only);
        // Na to form factors, Cl to betas: two rows still, the typed value kept.
        kit::WGridPutCellString(Betas, 1, 1, "0.5");
        Choose(Atoms, 13, 1, "SpecFormFactor");
        Choose(Atoms, 13, 2, "Anisotropic");
        Answer_Posted(2);
        EXPECT_EQ(kit::Grid_Rows(Betas), 2);
        EXPECT_EQ(Cell(Betas, 1, 1), "0.5");
    }, 2);
    // A phase that computes bond valences shows and stores the species.
    Job().Phases.Jdi(1) = 3;
    Job().Phases.Bvs_Word(1) = "BVS";
    Run_Page([] {
        EXPECT_EQ(kit::WInfoGridCell(Atoms, 14, 1), kit::Field_Enabled);
        kit::WGridPutCellString(Atoms, 14, 2, "2");
    });
    EXPECT_EQ(Job().Atoms.Spc(2), 2);
    // A form-factor row beside the betas row: the grid rebuilt under the headings of both.
    Load_Example();
    Make(Kind::Aniso);
    Run_Page([] {
        EXPECT_EQ(Beta_Headings()[0], "B11");
        Choose(Atoms, 13, 2, "SpecFormFactor");
        Answer_Posted(1);
        EXPECT_EQ(kit::Grid_Rows(Betas), 2);
        EXPECT_EQ(kit::script::Column_Count(Page, Betas), 28);
        EXPECT_EQ(Beta_Headings()[0], "B11/F1");
        EXPECT_EQ(Beta_Headings()[13], "F14");
    }, 2);
}

TEST(AtomsPages, ThePhasePagesAtomsButtonOpensThePageOfThePhasesKind)
{
    Work_Dir dir("lodsen_atoms_button");
    Load_Example();
    // The button of phase 1's page, then the atoms page's Fix All and OK, then the dialog's OK.
    for (auto [win, button] : {std::pair{res::Phase_Pages[0], res::Phase_Atoms_Button}, std::pair{Page, res::Atoms_Fix_All},
                               std::pair{Page, 1}, std::pair{res::Dialog_Refinement, 1}}) {
        kit::Message m;
        m.win = win;
        m.value1 = button;
        kit::script::Queue(kit::Push_Button, m);
    }
    Show_Refinement_Dialog();
    Serve_Refinement_Dialog();
    EXPECT_EQ(kit::model::S().dialog_templates.at(Page), &res::Nuclear_Atoms_Dialog);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(Page));
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Refinement));
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{});
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Code(1, 4), 0.0f);
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Code(2, 4), 0.0f);
}

TEST(AtomsPages, AnUnreadableCellKeepsThePageOpenAndStoresNothing)
{
    Work_Dir dir("lodsen_atoms_refused");
    Load_Example();
    const std::string before = Writer_Text();
    for (int grid_row : {1, 2}) {
        Show_Nuclear_Atoms_Page(1);
        kit::script::Settle();
        kit::WDialogSelect(Page);
        kit::WGridPutCellString(Atoms, 1, 1, "Xx");
        kit::WGridPutCellString(Atoms, 3, grid_row, "a.b");
        kit::script::Click(Page, 1);
        kit::script::Click(Page, 2);
        Serve_Nuclear_Atoms_Page(1);
        EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{"Some cells are undefined (II)"});
        EXPECT_EQ(Writer_Text(), before);
        kit::script::Reset();
    }
}

TEST(AtomsPages, AnAtomOfAKindWithoutAChoiceKeepsItsKindAndSlots)
{
    Work_Dir dir("lodsen_atoms_kept");
    Load_Example();
    Make(Kind::Kept_5);
    Run_Page([] { EXPECT_EQ(Cell(Atoms, 13, 1), ""); });
    EXPECT_EQ(Job().Atoms.N_t(1), 5);
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Par(1, 25), 0.5f);
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Par(1, 14), 0.0246912f);
}

// NaCl with two more copies of its phase.
void Three_Phases()
{
    Load_Example();
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(bremtok::engine::Copy_Phase(1));
        ++Job().Flags.Nph;
    }
    auto& at = Job().Atoms;
    for (int e = 3; e <= 6; ++e) at.Atom(e) = (e % 2 ? "Na" : "Cl") + std::to_string(e);
}

std::vector<std::string> Labels()
{
    std::vector<std::string> l;
    const int n = bremtok::engine::Phase_Atoms_Of(Job().Flags.Nph).through;
    for (int e = 1; e <= n; ++e) l.emplace_back(Job().Atoms.Atom(e).trimmed());
    return l;
}

TEST(AtomsPages, ANewCountOfOnePhaseKeepsTheAtomsOfTheOthers)
{
    Work_Dir dir("lodsen_atoms_three");
    Three_Phases();
    Save_And_Reload();
    const std::string before = Writer_Text();
    const auto labels = Labels();
    Run_Page([] {
        kit::script::Step_Spinner(Page, res::Atoms_Count, 1);
        Answer_Posted(1);
        kit::WGridPutCellString(Atoms, 1, 3, "O");
        kit::WGridPutCellString(Atoms, 2, 3, "O");
        for (int c : {3, 5, 7, 9, 11}) kit::WGridPutCellString(Atoms, c, 3, "0.25");
    });
    std::vector<std::string> expected = labels;
    expected.insert(expected.begin() + 2, "O");
    EXPECT_EQ(Labels(), expected);
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Par(5, 1), 0.5f);  // phase 2's Cl, one entry down
    // The written job: phase 1's count, and one atom line with its codes line more.
    const auto a = bremtok_test::Lines_Of(before), b = bremtok_test::Lines_Of(Writer_Text());
    EXPECT_EQ(b.size(), a.size() + 2);
    std::vector<std::string> without;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (b[i].starts_with("O      O")) ++i;
        else without.push_back(b[i]);
    ASSERT_EQ(without.size(), a.size());
    std::vector<std::string> differ;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != without[i]) differ.push_back(without[i]);
    ASSERT_EQ(differ.size(), 1u) << testing::PrintToString(differ);
    EXPECT_TRUE(differ[0].starts_with("   3   0")) << differ[0];
    ASSERT_TRUE(Save_Job(State()));
    ASSERT_TRUE(Load_Job(State(), "nacl"));
    EXPECT_EQ(Labels(), expected);
}

TEST(AtomsPages, RandomCountChangesOverThreePhasesFollowAPlainListModel)
{
    Work_Dir dir("lodsen_atoms_random");
    Three_Phases();
    std::vector<std::vector<std::string>> model = {{"Na", "Cl"}, {"Na3", "Cl4"}, {"Na5", "Cl6"}};
    std::mt19937 random(135);
    int made = 0;
    for (int step = 0; step < 300; ++step) {
        const int p = static_cast<int>(random() % 3) + 1;
        const int n = static_cast<int>(random() % 7);
        ASSERT_TRUE(Resize_Phase_Atoms(p, n));
        auto& list = model[static_cast<std::size_t>(p - 1)];
        const int s = bremtok::engine::Phase_Atoms_Of(p).before;
        while (static_cast<int>(list.size()) > n) list.pop_back();
        while (static_cast<int>(list.size()) < n) {
            const std::string label = "A" + std::to_string(++made % 10000);
            EXPECT_TRUE(Job().Atoms.Atom(s + static_cast<int>(list.size()) + 1).blank());
            Job().Atoms.Atom(s + static_cast<int>(list.size()) + 1) = label;
            list.push_back(label);
        }
        std::vector<std::string> flat;
        for (const auto& l : model) flat.insert(flat.end(), l.begin(), l.end());
        ASSERT_EQ(Labels(), flat) << step;
    }
    // Above the list's size: refused with a box, nothing changed.
    const auto labels = Labels();
    EXPECT_FALSE(Resize_Phase_Atoms(2, bremtok::engine::NATS));
    EXPECT_EQ(Labels(), labels);
    EXPECT_EQ(kit::script::Boxes().size(), 1u);
}

TEST(AtomsPages, SpecialFormFactorRecordsAreNumberedThroughTheJob)
{
    Work_Dir dir("lodsen_atoms_sash");
    Three_Phases();
    // The model is made anew by each load: its atoms are looked up each time.
    auto& at0 = Job().Atoms;
    // Phase 2's Cl holds the job's one record, a cubic one.
    at0.Typ(4) = "SASH";
    at0.N_t(4) = 4;
    bremtok::engine::Sash_Term t;
    t.Type = "klj";
    t.N = 1;
    t.Indices[0] = {4, 1, 0};
    for (int c = 0; c < 3; ++c) t.Matrix[static_cast<std::size_t>(c)][static_cast<std::size_t>(c)] = 1.0f;
    at0.N_Sash = 1;
    at0.Sash_Terms(1) = t;
    at0.Spc(4) = 1;
    Job().Phases.Atom_Extra_Lines(2) = 1;
    ASSERT_TRUE(Save_Job(State()));
    ASSERT_TRUE(Load_Job(State(), "nacl")) << testing::PrintToString(lodsen_tests::Box_Texts());
    ASSERT_EQ(Job().Atoms.N_Sash, 1);
    // Phase 2's page shows its own record.
    Show_Nuclear_Atoms_Page(2);
    EXPECT_EQ(Cell(Sash, 1, 1), "Cubic");
    EXPECT_EQ(Cell(Sash, 8, 1), "4");
    kit::WDialogUnload(Page);
    // Phase 1's Na made a spherical-harmonics atom: its record comes first, phase 2's follows.
    Run_Page([] {
        kit::WGridPutCellString(Atoms, 2, 1, "SASH");
        Choose(Atoms, 13, 1, "SpecFormFactor");
        Answer_Posted(1);
        EXPECT_EQ(kit::Grid_Rows(Sash), 3);
        Choose(Sash, 1, 1, "Spherical");
        for (int q = 1; q <= 3; ++q)
            for (int j = 1; j <= 3; ++j) kit::WGridPutCellString(Sash, 2 + j, q, q == j ? "1" : "0");
        kit::WGridPutCellString(Sash, 6, 1, "1");
        for (int q = 1; q <= 3; ++q) kit::WGridPutCellString(Sash, 8, q, std::to_string(q + 1));
        for (int c = 1; c <= 27; c += 2) kit::WGridPutCellString(Betas, c, 1, "0.1");
    });
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{});
    ASSERT_EQ(Job().Atoms.N_Sash, 2);
    EXPECT_EQ(Job().Atoms.Sash_Terms(1).Type, "ylmp");
    EXPECT_EQ(Job().Atoms.Sash_Terms(1).Indices[0][2], 4);
    EXPECT_EQ(Job().Atoms.Sash_Terms(2).Type, "klj");
    EXPECT_EQ(Job().Atoms.Sash_Terms(2).Indices[0][0], 4);
    Job().Phases.Atom_Extra_Lines(1) = 1;
    Save_And_Reload();
    ASSERT_EQ(Job().Atoms.N_Sash, 2);
    EXPECT_EQ(Job().Atoms.Sash_Terms(1).Type, "ylmp");
    EXPECT_EQ(Job().Atoms.Sash_Terms(2).Type, "klj");
    EXPECT_EQ(Job().Atoms.Sash_Terms(2).Indices[0][1], 1);
}

// ---- The pages of magnetic phases

namespace magnetic {

constexpr int Kind_10 = res::Dialog_Nuclear_Magnetic_Atoms;

// The antiferromagnet of the installed-suite test: a kind-10 phase, Mn magnetic, O nuclear.
void Load_Antiferromagnet()
{
    lodsen_tests::Start();
    std::filesystem::copy_file(std::filesystem::path(BREMTOK_EXAMPLES) / ".." / "tests" / "programs" / "fixtures" /
                                   "mnx_magnetic.pcr",
                               "mnx.pcr", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions("mnx.pcr", std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    // Saved, the job names the data file of its calculated pattern, which the reader then asks for.
    bremtok_test::Write_File("mnx.int", "");
    ASSERT_TRUE(Load_Job(State(), "mnx"));
}

bremtok_test::Process_Result Run_Mnx()
{
    bremtok_test::Process_Options options;
    options.timeout_seconds = 120;
    options.env["BREMTOK"] = std::nullopt;  // the build's database
    return bremtok_test::Run_Process({BREMTOK_BRK2K, "mnx"}, options);
}

void Run_Magnetic(int dialog, const std::function<void()>& act = {}, int button = 1)
{
    Show_Magnetic_Atoms_Page(1);
    kit::script::Settle();
    kit::WDialogSelect(dialog);
    if (act) act();
    kit::script::Click(dialog, button);
    if (button == 1) kit::script::Click(dialog, 2);  // a refused OK leaves the page to Cancel
    Serve_Magnetic_Atoms_Page(1);
}

std::vector<std::string> Headings(int dialog, int grid)
{
    std::vector<std::string> h;
    const auto& columns = kit::model::S().dialogs.at(dialog)->fields.at(grid).tmpl->columns;
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].kind == kit::Column_Kind::Real) h.push_back(kit::script::Column_Heading(dialog, grid, static_cast<int>(c) + 1));
    return h;
}

TEST(MagneticAtomsPages, NuclearAndMagneticAtomsKeepTheirBytesAndTakeANewKind)
{
    const bremtok_test::Suite_Variable build_suite(std::nullopt);  // the build's database
    Work_Dir dir("lodsen_atoms_kind10");
    ASSERT_NO_FATAL_FAILURE(Load_Antiferromagnet());
    const std::string before = Writer_Text();
    Run_Magnetic(Kind_10);
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{});
    EXPECT_EQ(Writer_Text(), before);
    // O made magnetic and anisotropic: a moment row and a betas row, both labelled with its
    // number; OK stores its kind, matrix, moment and betas.
    Run_Magnetic(Kind_10, [] {
        EXPECT_EQ(Headings(Kind_10, res::Nuclear_Magnetic_Moments_Grid)[0], "Re[x]");
        EXPECT_EQ(kit::Grid_Rows(res::Nuclear_Magnetic_Moments_Grid), 1);
        EXPECT_EQ(kit::Field_State(res::Nuclear_Magnetic_Betas_Grid), kit::Field_Disabled);
        kit::WGridPutCellString(res::Nuclear_Magnetic_Atoms_Grid, 3, 2, "1");
        Choose(res::Nuclear_Magnetic_Atoms_Grid, 15, 2, "Mag + Aniso", Kind_10);
        Answer_Posted(1, Magnetic_Atoms_Message);
        EXPECT_EQ(kit::Grid_Rows(res::Nuclear_Magnetic_Moments_Grid), 2);
        EXPECT_EQ(kit::Grid_Rows(res::Nuclear_Magnetic_Betas_Grid), 1);
        EXPECT_EQ(Headings(Kind_10, res::Nuclear_Magnetic_Betas_Grid)[0], "B11");
        EXPECT_EQ(Cell(res::Nuclear_Magnetic_Betas_Grid, 1, 1), "   0.00000");
        kit::WGridPutCellString(res::Nuclear_Magnetic_Moments_Grid, 1, 2, "1.5");
        kit::WGridPutCellString(res::Nuclear_Magnetic_Betas_Grid, 1, 1, "0.002");
    });
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{});
    auto& at = Job().Atoms;
    EXPECT_EQ(at.N_t(2), 3);
    EXPECT_EQ(at.Mag(2), 1);
    EXPECT_FLOAT_EQ(at.Atom_Par(2, 6), 1.5f);
    EXPECT_FLOAT_EQ(at.Atom_Par(2, 13), 0.002f);
    EXPECT_FLOAT_EQ(at.Atom_Par(1, 6), 3.0f);
    const std::string text = Writer_Text();
    EXPECT_NE(text.find("     1.50000   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000 <-MagPar"),
              std::string::npos);
    EXPECT_NE(text.find("     0.00200   0.00000   0.00000   0.00000   0.00000   0.00000 <-Betas"), std::string::npos);
    // Jbt -10 with Isy -2 heads the moments by their basis-function coefficients.
    Job().Phases.Jbt(1) = -10;
    Job().Phases.Isy(1) = -2;
    Show_Magnetic_Atoms_Page(1);
    EXPECT_EQ(Headings(Kind_10, res::Nuclear_Magnetic_Moments_Grid)[5], "C6");
    kit::WDialogUnload(Kind_10);
    // Mn, which has a magnetic form factor, made anisotropic as well: read back and refined.
    ASSERT_NO_FATAL_FAILURE(Load_Antiferromagnet());
    Run_Magnetic(Kind_10, [] {
        Choose(res::Nuclear_Magnetic_Atoms_Grid, 15, 1, "Mag + Aniso", Kind_10);
        Answer_Posted(1, Magnetic_Atoms_Message);
        for (int c : {1, 3, 5}) kit::WGridPutCellString(res::Nuclear_Magnetic_Betas_Grid, c, 1, "0.002");
    });
    ASSERT_TRUE(Save_Job(State()));
    ASSERT_TRUE(Load_Job(State(), "mnx")) << testing::PrintToString(lodsen_tests::Box_Texts());
    EXPECT_EQ(Job().Atoms.N_t(1), 3);
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Par(1, 15), 0.002f);
    const auto run = Run_Mnx();
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("=> END"), std::string::npos);
    // "Biso -> BAniso" stores the engine's code for the request.
    Run_Magnetic(Kind_10, [] {
        Choose(res::Nuclear_Magnetic_Atoms_Grid, 15, 2, "Biso -> BAniso", Kind_10);
    });
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{});
    EXPECT_EQ(Job().Atoms.N_t(2), -2);
}

// NaCl's phase made into another kind in memory (its reflections from the example's group).
void Make_Kind(int jbt, int isy)
{
    Load_Example();
    auto& job = Job();
    job.Phases.Jbt(1) = jbt;
    job.Phases.Isy(1) = isy;
    auto& at = job.Atoms;
    for (int e = 1; e <= 2; ++e)
        for (int k = 6; k <= 15; ++k) {
            at.Atom_Par(e, k) = 0.125f * static_cast<float>(k + e);
            at.Atom_Code(e, k) = k == 7 ? 71.0f : 0.0f;
        }
    at.N_t(2) = 0;
}

TEST(MagneticAtomsPages, FourierComponentPagesShowTheirSetsAndStoreEachSlot)
{
    Work_Dir dir("lodsen_atoms_kind1");
    constexpr int Kind_1 = res::Dialog_Magnetic_Atoms;
    Make_Kind(-1, 0);
    std::string before = Writer_Text();
    Run_Magnetic(res::Dialog_Magnetic_Atoms, [] {
        EXPECT_EQ(Headings(Kind_1, res::Magnetic_Moments_Grid),
                  (std::vector<std::string>{"Re[M]", "Re[Phi]", "Re[Thet]", "Im[M]", "Im[Phi]", "Im[The]", "MPhase"}));
        EXPECT_EQ(Headings(Kind_1, res::Magnetic_Other_Grid)[2], "B33");
        EXPECT_EQ(Headings(Kind_1, res::Magnetic_Other_Grid)[3], " ");
        EXPECT_EQ(kit::WInfoGridCell(res::Magnetic_Other_Grid, 7, 1), kit::Field_Read_Only);
    });
    EXPECT_EQ(Writer_Text(), before);
    ASSERT_TRUE(Save_Job(State()));
    ASSERT_TRUE(Load_Job(State(), "nacl")) << testing::PrintToString(lodsen_tests::Box_Texts());
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Par(2, 11), 1.625f);
    // Isy -2: no moment grid, ten pairs of coefficients with C7 to C9 and MPhase.
    Make_Kind(1, -2);
    before = Writer_Text();
    Run_Magnetic(Kind_1, [] {
        EXPECT_EQ(kit::Field_State(res::Magnetic_Moments_Grid), kit::Field_Disabled);
        std::string label;
        kit::WDialogGetString(res::Magnetic_Other_Label, label);
        EXPECT_EQ(label, "Basis Functions Coefficients");
        EXPECT_EQ(Cell(res::Magnetic_Other_Grid, 19, 1), "   1.62500");  // slot 12 of atom 1
    });
    EXPECT_EQ(Writer_Text(), before);
    Run_Magnetic(Kind_1, [] {
        kit::WGridPutCellString(res::Magnetic_Other_Grid, 13, 1, "7.5");
        kit::WGridPutCellString(res::Magnetic_Other_Grid, 19, 1, "0.25");
    });
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Par(1, 13), 7.5f);
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Par(1, 12), 0.25f);
    // Fix All clears the codeword of every pair the grids show.
    Run_Magnetic(Kind_1, [] { kit::script::Click(res::Dialog_Magnetic_Atoms, res::Atoms_Fix_All); });
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Code(1, 7), 0.0f);
}

TEST(MagneticAtomsPages, ConicalAndModulatedPagesRefuseWhatDoesNotFit)
{
    Work_Dir dir("lodsen_atoms_kind5");
    constexpr int Kind_5 = res::Dialog_Conical_Atoms, Kind_15 = res::Dialog_Modulated_Atoms;
    Make_Kind(5, 0);
    std::string before = Writer_Text();
    Run_Magnetic(Kind_5);
    EXPECT_EQ(Writer_Text(), before);
    ASSERT_TRUE(Save_Job(State()));
    ASSERT_TRUE(Load_Job(State(), "nacl")) << testing::PrintToString(lodsen_tests::Box_Texts());
    before = Writer_Text();
    Run_Magnetic(Kind_5, [] { kit::WGridPutCellString(res::Conical_Cone_Grid, 1, 1, "?"); });
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{"Some Cells are undefined"});
    EXPECT_EQ(Writer_Text(), before);
    // Two waves of Mn in slots 19 to 25 and 26 to 32; seven are refused.
    Make_Kind(15, 0);
    before = Writer_Text();
    Run_Magnetic(Kind_15);
    EXPECT_EQ(Writer_Text(), before);
    Run_Magnetic(Kind_15, [] {
        kit::WGridPutCellString(res::Modulated_Atoms_Grid, 16, 1, "2");
        kit::script::Click_Cell(Kind_15, res::Modulated_Atoms_Grid, 16, 1);
        Answer_Posted(1, Magnetic_Atoms_Message);
        EXPECT_EQ(kit::Grid_Rows(res::Modulated_Waves_Grid), 2);
        for (int row : {1, 2}) {
            kit::WGridPutCellString(res::Modulated_Waves_Grid, 1, row, std::to_string(row) + ".5");
            kit::WGridPutCellString(res::Modulated_Waves_Grid, 13, row, "0.75");
            kit::WGridPutCellString(res::Modulated_Waves_Grid, 15, row, "1");
        }
        // A wave pair's box recolours its value as any pair does.
        kit::script::Click_Cell(Kind_15, res::Modulated_Waves_Grid, 2, 2);
        Answer_Posted(1, Magnetic_Atoms_Message);
        EXPECT_EQ(Code_Cell_Colour(res::Modulated_Waves_Grid, 1, 2), Colour_Refined);
    });
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{});
    auto& at = Job().Atoms;
    EXPECT_EQ(at.Nki(1), 2);
    EXPECT_FLOAT_EQ(at.Atom_Par(1, 19), 1.5f);
    EXPECT_FLOAT_EQ(at.Atom_Par(1, 25), 0.75f);
    EXPECT_FLOAT_EQ(at.Atom_Par(1, 26), 2.5f);
    EXPECT_FLOAT_EQ(at.Atom_Code(1, 26), 1.0f);
    EXPECT_EQ(at.Dep(1, 2), 1);
    // Read back by the engine, and the calculated pattern of the modulated phase made (the wave
    // slots fixed: a refined wave slot of a phase of no moments is singular).
    Job().Flags.NCY = 0;
    for (int e : {1, 2})
        for (int k = 6; k <= 40; ++k) Job().Atoms.Atom_Code(e, k) = 0.0f;
    ASSERT_TRUE(Save_Job(State()));
    ASSERT_TRUE(Load_Job(State(), "nacl")) << testing::PrintToString(lodsen_tests::Box_Texts());
    EXPECT_EQ(Job().Atoms.Nki(1), 2);
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Par(1, 26), 2.5f);
    const auto run = Run_Refinement();
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    before = Writer_Text();
    Run_Magnetic(Kind_15, [] { kit::WGridPutCellString(res::Modulated_Atoms_Grid, 16, 2, "7"); });
    ASSERT_EQ(lodsen_tests::Box_Texts().size(), 1u);
    EXPECT_NE(lodsen_tests::Box_Texts()[0].find("at most 6"), std::string::npos);
    EXPECT_EQ(Writer_Text(), before);
}

// The reflections of a listing's table with a calculated intensity above 0 (its rows: number,
// code, hkl, vector, multiplicity, widths, angle, Icalc, ...).
int Calculated_Reflections(const std::string& listing)
{
    int n = 0;
    for (const std::string& line : bremtok_test::Lines_Of(bremtok_test::Read_File(listing))) {
        std::istringstream in(line);
        std::vector<std::string> words{std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
        if (words.size() == 18 && words[1] == "1" && std::strtod(words[10].c_str(), nullptr) > 0.0) ++n;
    }
    return n;
}

// Jobs of their own for the Fourier-component and cone kinds: a Mn antiferromagnet on the
// propagation vector (0,0,1/2) in P -1, its moments taken through the group's operators (Isy 0),
// through basis functions (Isy -2) or on a cone, each pattern calculated by the refinement program.
TEST(MagneticAtomsPages, EachMagneticKindsJobKeepsItsBytesIsReadBackAndRuns)
{
    Work_Dir dir("lodsen_atoms_magnetic_jobs");
    struct Case {
        std::string code;
        int dialog, jbt, isy;
        bool intensity;  // Isy 0 reads no moment matrices: the engine gives the phase none
    };
    const Case cases[] = {{"mn_moments_group", res::Dialog_Magnetic_Atoms, 1, 0, false},
                          {"mn_moments_basis", res::Dialog_Magnetic_Atoms, 1, -2, true},
                          {"mn_cone", res::Dialog_Conical_Atoms, 5, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        lodsen_tests::Start();
        bremtok_test::Write_File(c.code + ".pcr", bremtok_test::Read_File(bremtok_test::Fixture_Path(c.code + ".pcr")));
        // Saved, the job names the data file of its calculated pattern, which the reader asks for.
        bremtok_test::Write_File(c.code + ".int", "");
        ASSERT_TRUE(Load_Job(State(), c.code)) << testing::PrintToString(lodsen_tests::Box_Texts());
        ASSERT_EQ(Job().Phases.Jbt(1), c.jbt);
        ASSERT_EQ(Job().Phases.Isy(1), c.isy);
        ASSERT_EQ(Job().Phases.Nvk(1), 1);
        // In the writer's layout first, which names the data file with its extension.
        ASSERT_TRUE(Save_Job(State()));
        ASSERT_TRUE(Load_Job(State(), c.code)) << testing::PrintToString(lodsen_tests::Box_Texts());
        const std::string before = Writer_Text();
        Run_Magnetic(c.dialog, [&] { EXPECT_TRUE(kit::Dialog_Is_Loaded(c.dialog)); });
        EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{});
        EXPECT_EQ(Writer_Text(), before);
        ASSERT_TRUE(Save_Job(State()));
        EXPECT_EQ(bremtok_test::Read_File(c.code + ".pcr"), before);
        ASSERT_TRUE(Load_Job(State(), c.code)) << testing::PrintToString(lodsen_tests::Box_Texts());
        EXPECT_EQ(Writer_Text(), before);
        const auto run = lodsen_tests::Run_Refinement_Program(c.code);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("=> END"), std::string::npos);
        if (c.intensity) {
            EXPECT_GT(Calculated_Reflections(c.code + ".out"), 0);
        }
    }
}

}  // namespace magnetic

// ---- The page of symmetry-mode phases

namespace modes {

constexpr int Modes = res::Dialog_Mode_Atoms;

// Phase p of the job made a mode phase: two vectors moving Na and Cl, three amplitudes.
void Make_Modes(int p, int vectors)
{
    auto& job = Job();
    auto& at = job.Atoms;
    job.Phases.Jbt(p) = 6;
    auto& table = at.Pol_Vector;
    if (!table.allocated() || table.extent(1) < vectors || table.extent(2) < job.Flags.Nph) {
        ASSERT_TRUE(table.resize(std::max<int>(vectors, table.allocated() ? table.extent(1) : 0), job.Flags.Nph));
    }
    at.N_vector_modes(p) = vectors;
    for (int r = 1; r <= vectors; ++r) {
        bremtok::engine::Mode_Vector v;
        v.Nm = r;
        v.Atm = r % 2 ? "Na" : "Cl";
        v.Irrep = "GM4-";
        v.V = {0.125f * static_cast<float>(r), 0.0f, -0.25f};
        v.Coeff = 1.0f;
        table(r, p) = v;
    }
    at.N_Amp(p) = 3;
    job.Phases.Furth(p) = 3;
    for (int r = 1; r <= 3; ++r) {
        at.Amp_Name(r, p) = "A" + std::to_string(r) + "_GM4-";
        at.Amp_Select(r, p) = 1;
        at.Amp_Value(r, p) = job.Phase_Params.Phase_Par(p, 97 + r, 1) = 0.0f;
        at.Amp_Code(r, p) = job.Phase_Params.Phase_Par_Code(p, 97 + r, 1) = 0.0f;
    }
    job.Phase_Params.Phase_Par_Base(p) = 100;
}

void Answer(int count) { Answer_Posted(count, Symmetry_Mode_Atoms_Message); }

void Run_Modes(int p, const std::function<void()>& act = {}, int button = 1)
{
    Show_Symmetry_Mode_Atoms_Page(p);
    kit::script::Settle();
    kit::WDialogSelect(Modes);
    if (act) act();
    kit::script::Click(Modes, button);
    if (button == 1) kit::script::Click(Modes, 2);
    Serve_Symmetry_Mode_Atoms_Page(p);
}

TEST(ModeAtomsPages, ThreeAmplitudesKeepTheirBytesCountsAndSlotEnd)
{
    Work_Dir dir("lodsen_atoms_modes");
    Load_Example();
    Make_Modes(1, 2);
    Save_And_Reload();
    ASSERT_EQ(Job().Atoms.N_Amp(1), 3);
    const std::string before = Writer_Text();
    Run_Modes(1, [] {
        EXPECT_EQ(kit::script::Dialog_Title(Modes), "Atoms Information (Symmetry Modes): Phase  1  ");
        EXPECT_EQ(kit::Grid_Rows(res::Mode_Vector_Grid), 2);
        EXPECT_EQ(Cell(res::Mode_Vector_Grid, 4, 1), "   0.125000");
        EXPECT_EQ(Cell(res::Mode_Amplitude_Grid, 1, 3), "A3_GM4-");
    });
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{});
    EXPECT_EQ(Writer_Text(), before);
    EXPECT_EQ(Job().Phases.Furth(1), 3);
    EXPECT_EQ(Job().Phase_Params.Phase_Par_Base(1), 100);
    ASSERT_TRUE(Save_Job(State()));
    const auto run = Run_Refinement();
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // A fourth amplitude typed and refined; the atoms' count changed greys the vectors, which
    // OK still stores.
    Run_Modes(1, [] {
        kit::script::Step_Spinner(Modes, res::Mode_Amplitude_Count, 1);
        Answer(1);
        EXPECT_EQ(kit::Grid_Rows(res::Mode_Amplitude_Grid), 4);
        kit::WGridPutCellString(res::Mode_Amplitude_Grid, 1, 4, "A4_X1");
        kit::WGridPutCellString(res::Mode_Amplitude_Grid, 2, 4, "0.5");
        kit::WGridPutCellString(res::Mode_Amplitude_Grid, 4, 4, "2");
        kit::script::Click(Modes, res::Refine_Amplitudes);
        kit::WGridPutCellString(res::Mode_Vector_Grid, 7, 2, "0.5");
        kit::script::Step_Spinner(Modes, res::Atoms_Count, -1);
        Answer(2);
        EXPECT_EQ(kit::Field_State(res::Mode_Vector_Grid), kit::Field_Disabled);
    });
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{});
    auto& job = Job();
    EXPECT_EQ(job.Atoms.N_Amp(1), 4);
    EXPECT_EQ(job.Phases.Furth(1), 4);
    EXPECT_EQ(job.Phase_Params.Phase_Par_Base(1), 101);
    EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par(1, 101, 1), 0.5f);
    EXPECT_FLOAT_EQ(job.Phase_Params.Phase_Par_Code(1, 101, 1), 1.0f);
    EXPECT_EQ(job.Atoms.Amp_Select(4, 1), 2);
    EXPECT_FLOAT_EQ(job.Atoms.Pol_Vector(2, 1).Coeff, 0.5f);
    EXPECT_EQ(job.Phases.Nat(1), 1);
    // An unreadable amplitude stores nothing.
    const std::string kept = Writer_Text();
    Run_Modes(1, [] { kit::WGridPutCellString(res::Mode_Amplitude_Grid, 2, 1, "x"); });
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{"Some cells are undefined (IV)"});
    EXPECT_EQ(Writer_Text(), kept);
}

TEST(ModeAtomsPages, EachPhaseKeepsItsOwnVectorsAndSlotEnd)
{
    Work_Dir dir("lodsen_atoms_modes_phases");
    Three_Phases();
    Make_Modes(1, 2);
    Make_Modes(2, 1);
    Job().Phase_Params.Phase_Par_Base(2) = 100;
    const auto vectors = [](int p, int from, int to) {
        return [=] {
            kit::script::Step_Spinner(Modes, res::Mode_Vector_Count, to - from);
            Answer(1);
            for (int r = from + 1; r <= to; ++r) {
                kit::WGridPutCellString(res::Mode_Vector_Grid, 1, r, std::to_string(r));
                kit::WGridPutCellString(res::Mode_Vector_Grid, 2, r, "Cl" + std::to_string(p));
                kit::WGridPutCellString(res::Mode_Vector_Grid, 3, r, "GM1+");
                for (int c = 4; c <= 7; ++c) kit::WGridPutCellString(res::Mode_Vector_Grid, c, r, "0.1");
            }
        };
    };
    // Phase 1 given a third vector: the table grows, phase 2's row stays.
    Run_Modes(1, vectors(1, 2, 3));
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{});
    const auto& at = Job().Atoms;
    EXPECT_EQ(at.N_vector_modes(1), 3);
    EXPECT_GE(at.Pol_Vector.extent(1), 3);
    EXPECT_EQ(at.Pol_Vector(3, 1).Atm, "Cl1");
    EXPECT_EQ(at.Pol_Vector(1, 2).Atm, "Na");
    EXPECT_FLOAT_EQ(at.Pol_Vector(1, 2).V[0], 0.125f);
    EXPECT_EQ(Job().Phase_Params.Phase_Par_Base(1), 100);
    EXPECT_EQ(Job().Phase_Params.Phase_Par_Base(2), 100);
    // The engine's reader takes no phase with more vectors than the phase before it: phase 2
    // given four is refused on OK and keeps its one.
    Run_Modes(2, vectors(2, 1, 4));
    EXPECT_EQ(lodsen_tests::Box_Texts(),
              std::vector<std::string>{"A phase cannot hold more polarisation vectors than the phase before it: change the order of the phases"});
    EXPECT_EQ(at.N_vector_modes(2), 1);
    // What the pages stored saves, and the engine reads it back.
    EXPECT_TRUE(Save_Job(State()));
    EXPECT_TRUE(Load_Job(State(), "nacl"));
    EXPECT_EQ(Job().Atoms.N_vector_modes(1), 3);
    EXPECT_EQ(Job().Atoms.Pol_Vector(3, 1).Atm, "Cl1");
}

}  // namespace modes

// ---- The page of rigid-body phases

namespace rigid {

constexpr int Rigid_Page = res::Dialog_Rigid_Atoms;

// NaCl's phase made a rigid-body phase of the given atoms: block atoms at their internal
// coordinates, each block's centre and angles in its atoms; saved and read back when the
// engine's reader takes the labels.
void Make_Rigid(const std::vector<std::pair<std::string, std::string>>& atoms, bool read_back = true)
{
    Load_Example();
    auto& job = Job();
    job.Phases.Jbt(1) = 4;
    ASSERT_TRUE(Resize_Phase_Atoms(1, static_cast<int>(atoms.size())));
    auto& at = job.Atoms;
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        const int e = static_cast<int>(i) + 1;
        at.Atom(e) = atoms[i].first;
        at.Typ(e) = atoms[i].second;
        at.Atom_Par(e, 1) = 0.1f * static_cast<float>(e);
        at.Atom_Par(e, 4) = 0.5f;
        at.Atom_Par(e, 5) = 1.0f;
        at.Atom_Par(e, 9) = 1.2f + 0.1f * static_cast<float>(e);
        at.Atom_Par(e, 10) = 90.0f;
        at.Atom_Par(e, 11) = 10.0f * static_cast<float>(e);
        for (int k : {12, 13, 14}) at.Atom_Par(e, k) = 0.25f;
    }
    if (read_back) Save_And_Reload();
}

void Run_Rigid(const std::function<void()>& act = {}, int button = 1)
{
    Show_Rigid_Body_Atoms_Page(1);
    kit::script::Settle();
    kit::WDialogSelect(Rigid_Page);
    if (act) act();
    kit::script::Click(Rigid_Page, button);
    if (button == 1) kit::script::Click(Rigid_Page, 2);
    Serve_Rigid_Body_Atoms_Page(1);
}

const std::vector<std::pair<std::string, std::string>> Labelled = {
    {"O1", "O"}, {"C1", "C"}, {"C2", "C"}, {"C3", "C"}, {"H0", "H"}, {"Fe", "FE"}};

TEST(RigidAtomsPages, LabelsSplitTheAtomsIntoFreeAtomsAndBlocksAndAnOkKeepsTheBytes)
{
    Work_Dir dir("lodsen_atoms_rigid");
    Make_Rigid(Labelled);
    const std::string before = Writer_Text();
    Run_Rigid([] {
        EXPECT_EQ(kit::Grid_Rows(res::Rigid_Free_Grid), 2);
        EXPECT_EQ(Cell(res::Rigid_Free_Grid, 1, 1), "H0");
        EXPECT_EQ(Cell(res::Rigid_Free_Grid, 1, 2), "Fe");
        EXPECT_EQ(Cell(res::Rigid_Free_Grid, 3, 2), "   0.60000");
        EXPECT_EQ(kit::Grid_Rows(res::Rigid_Block_Grid), 2);
        EXPECT_EQ(Cell(res::Rigid_Block_Grid, 1, 2), "C");
        EXPECT_EQ(Cell(res::Rigid_Block_Grid, 2, 1), "1");
        EXPECT_EQ(Cell(res::Rigid_Block_Grid, 2, 2), "3");
        EXPECT_EQ(kit::Grid_Rows(res::Rigid_Internal_Grid), 4);
        EXPECT_EQ(Cell(res::Rigid_Internal_Grid, 2, 4), "   1.60000");
        EXPECT_EQ(Cell(res::Rigid_Internal_Grid, 6, 4), "  40.00000");
    });
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{});
    EXPECT_EQ(Writer_Text(), before);
    ASSERT_TRUE(Save_Job(State()));
    // Two cycles: a rigid body of O, C, H and Fe is no model of the NaCl pattern (chi2 1e9 at
    // cycle 1), and where its cycles lead (a refined value too wide for its field ends the run
    // in error) says nothing of the file, which is read and refined.
    std::string saved = bremtok_test::Read_File("nacl.pcr");
    const std::size_t ncy = saved.find("\n 15  0.10");
    ASSERT_NE(ncy, std::string::npos) << saved;
    saved.replace(ncy, 4, "\n  2");
    bremtok_test::Write_File("nacl.pcr", saved);
    const auto run = Run_Refinement();
    EXPECT_NE(run.out.find("===================>>> CYCLE:       2"), std::string::npos) << run.out << run.err;
    // One free atom fewer and a block of four: free atoms first, then O1 and C1 to C4.
    Run_Rigid([] {
        kit::script::Step_Spinner(Rigid_Page, res::Rigid_Free_Count, -1);
        kit::WGridPutCellString(res::Rigid_Block_Grid, 2, 2, "4");
        kit::script::Click_Cell(Rigid_Page, res::Rigid_Block_Grid, 2, 2);
        Answer_Posted(2, Rigid_Body_Atoms_Message);
        EXPECT_EQ(kit::Grid_Rows(res::Rigid_Internal_Grid), 5);
        kit::WGridPutCellString(res::Rigid_Internal_Grid, 1, 5, "N");
        for (int c = 2; c <= 10; c += 2) kit::WGridPutCellString(res::Rigid_Internal_Grid, c, 5, "1.5");
        kit::WGridPutCellString(res::Rigid_Block_Grid, 3, 2, "0.375");
    });
    EXPECT_EQ(lodsen_tests::Box_Texts(), std::vector<std::string>{});
    EXPECT_EQ(Labels(), (std::vector<std::string>{"H0", "O1", "C1", "C2", "C3", "C4"}));
    EXPECT_EQ(Job().Atoms.Typ(6), "N");
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Par(6, 9), 1.5f);
    for (int e = 3; e <= 6; ++e) EXPECT_FLOAT_EQ(Job().Atoms.Atom_Par(e, 12), 0.375f) << e;
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Par(2, 12), 0.25f);
}

TEST(RigidAtomsPages, EachBlockListsItsOwnAtomsAndOddLabelsAreFree)
{
    Work_Dir dir("lodsen_atoms_rigid_labels");
    // A numbered label before any "1" (which the engine's reader refuses: made in memory), one
    // whose digit runs into a letter, and one numbered from its 4th character are free atoms.
    Make_Rigid({{"C2", "C"}, {"C1A", "C"}, {"C1", "C"}, {"C2", "C"}, {"CA1", "C"}, {"CA2", "C"}, {"CAB1", "C"}}, false);
    Run_Rigid([] {
        EXPECT_EQ(kit::Grid_Rows(res::Rigid_Free_Grid), 3);
        EXPECT_EQ(Cell(res::Rigid_Free_Grid, 1, 2), "C1A");
        EXPECT_EQ(Cell(res::Rigid_Free_Grid, 1, 3), "CAB1");
        EXPECT_EQ(Cell(res::Rigid_Block_Grid, 1, 2), "CA");
        EXPECT_EQ(Cell(res::Rigid_Block_Grid, 2, 1), "2");
        EXPECT_EQ(Cell(res::Rigid_Block_Grid, 2, 2), "2");
        EXPECT_EQ(Cell(res::Rigid_Internal_Grid, 2, 3), "   1.70000");  // CA1 under block CA
    });
    EXPECT_EQ(Labels(), (std::vector<std::string>{"C2", "C1A", "C1", "C2", "CA1", "CA2", "CAB1"}));
    // Z-matrix ticked: OK refuses and stores nothing; the help page is the manual's.
    const std::string before = Writer_Text();
    Run_Rigid([] {
        kit::script::Click(Rigid_Page, res::Rigid_Z_Matrix);
        kit::script::Click(Rigid_Page, 9);
        kit::WGridPutCellString(res::Rigid_Block_Grid, 3, 1, "0.5");
    });
    ASSERT_EQ(lodsen_tests::Box_Texts().size(), 1u);
    EXPECT_NE(lodsen_tests::Box_Texts()[0].find("Z Matrix Representation"), std::string::npos);
    EXPECT_EQ(Writer_Text(), before);
    // An unreadable block cell stores nothing either.
    Run_Rigid([] { kit::WGridPutCellString(res::Rigid_Internal_Grid, 2, 1, "?"); });
    EXPECT_EQ(lodsen_tests::Box_Texts().back(), "Some Cells are undefined in ridig blocks area");
    EXPECT_EQ(Writer_Text(), before);
}

}  // namespace rigid

}  // namespace
