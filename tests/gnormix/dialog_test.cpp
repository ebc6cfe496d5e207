// gnormix's main dialog on the headless kit: the record shown, the checks of a save with their
// boxes and marked fields, and the reactions to edits (k-vector, averaging, twin, domain rows).
#include <gtest/gtest.h>

#include "gnormix_session.h"

namespace {

using namespace bremtok::gnormix;
using namespace gnormix_test;

// The Session base runs first, so the dialog loads on a kit already reset and a record already
// cleared. The fields are not filled here: a test sets up the record if it needs to, then calls
// Fill_Main_Dialog itself.
struct Dialog_Session : Session {
    explicit Dialog_Session(const std::string& name) : Session(name) { Open_Main_Dialog(); }
};

// Typing alone does not run the dialog's reaction: Handle_Field_Change sees the edit when the test
// calls Serve_Field_Changes.
void Type(int field, std::string_view t) { kit::script::Type(res::Dialog_Main, field, t); }

TEST(MainDialog, ClearedDataShowTheStartingState)
{
    // Nothing is put into the record before the fill, so the values below are what Clear_Red_Input
    // leaves there.
    Dialog_Session s("dialog_cleared");
    Fill_Main_Dialog();
    EXPECT_TRUE(Checked(res::Box_Friedel));
    EXPECT_FALSE(Checked(res::Box_Twin) || Checked(res::Box_Domains) || Checked(res::Box_Powder));
    // The scale is shown in the 12-column form of Scale_Text: four digits, then four blanks where
    // an exponent would stand.
    EXPECT_EQ(Text_Of(res::Field_Scale), "   1.000    ");
    EXPECT_EQ(Text_Of(res::Field_Wavelength), "     1.00000");
    EXPECT_EQ(Text_Of(res::Field_Cell), "");
    // The grid keeps three rows even with no domain; a fourth appears once there are four domains.
    EXPECT_EQ(kit::Grid_Rows(res::Grid_Domains), 3);
    for (int f : res::Twin_Controls) EXPECT_EQ(kit::Field_State(f), kit::Field_Disabled) << f;
}

TEST(MainDialog, FillShowsATwinLaw)
{
    Dialog_Session s("dialog_fill");
    // Red_Input gives the one shared record by reference, so these assignments are what the fill
    // reads.
    Red_Input_Type& d = Red_Input();
    d.Cell = {5.43f, 5.43f, 5.43f, 90, 90, 90};
    d.Cell_Given = true;
    d.Data_Type = 3;
    d.K_Vector = {0.5f, 0, 0};
    d.K_Vector_Given = true;
    d.Domain_Average = true;
    d.Twin = true;
    d.Twin_Law.Twin_Type = 2;
    d.Twin_Law.Twin_Name = "law";
    d.Twin_Law.Domain_Count = 2;
    // Domain_Matrices counts from 0 and the grid's rows from 1: this second matrix is expected in
    // row 2.
    d.Twin_Law.Domain_Matrices[1] = {1, 0, 0, 0, 1, 0, 0, 0, -1};
    State().Code = "x";
    Fill_Main_Dialog();
    EXPECT_EQ(Text_Of(res::Field_Code), "x");
    EXPECT_EQ(Text_Of(res::Field_Cell), "    5.430000    5.430000    5.430000       90.0000     90.0000     90.0000");
    EXPECT_EQ(Text_Of(res::Field_K_Vector), "    0.5000    0.0000    0.0000");
    EXPECT_TRUE(Checked(res::Box_Domains) && Checked(res::Box_Twin));
    int item = 0;
    kit::WDialogGetMenu(res::List_Format, item);
    // The format list counts from 1 and Data_Type from 0, so type 3 selects item 4. The twin type
    // below has no such shift: type 2 is item 2.
    EXPECT_EQ(item, 4);
    kit::WDialogGetMenu(res::List_Twin_Type, item);
    EXPECT_EQ(item, 2);
    std::string cell;
    kit::WGridGetCellString(res::Grid_Domains, 1, 2, cell);
    // The cell holds the whole matrix as one text, nine numbers of width 10 with four decimals,
    // row by row.
    EXPECT_EQ(cell, "    1.0000    0.0000    0.0000    0.0000    1.0000    0.0000    0.0000    0.0000   -1.0000");
    EXPECT_EQ(kit::WInfoGridCell(res::Grid_Domains, 1, 2), kit::Field_Enabled);
    // With two domains the third row is still in the grid but takes no input.
    EXPECT_EQ(kit::WInfoGridCell(res::Grid_Domains, 1, 3), kit::Field_Disabled);
    for (int f : res::Twin_Controls) EXPECT_EQ(kit::Field_State(f), kit::Field_Enabled) << f;
}

// The check's failures: what is typed, the box, the field marked (a grid row: the cell).
struct Check_Case {
    const char* name;
    // Field and text pairs, typed in this order after the twin rows are set up.
    std::vector<std::pair<int, std::string>> typed;
    // Whether the case first checks Twin and makes two domains; without that no matrix row or UB
    // field comes into its check.
    bool twin;
    const char* box;  // "" when the check passes
    // The field expected to carry the failure colour, or 0 when the check passes.
    int marked;
    // Above 0, the mark is looked for in this row's cell of the domain grid, and that row gets a
    // matrix that is too short; 0 means a plain field.
    int row;
};

const std::vector<Check_Case>& Check_Cases()
{
    // The table is built once, on the first call, and copies this text into its pairs, so the
    // local string may go when the function returns.
    const std::string cell = "5 5 5 90 90 90";
    static const std::vector<Check_Case> cases = {
        {"empty cell", {}, false, "Bad Cell Parameters were introduced!", res::Field_Cell, 0},
        {"five cell numbers", {{res::Field_Cell, "5 5 5 90 90"}}, false, "Bad Cell Parameters were introduced!",
         res::Field_Cell, 0},
        {"seven cell numbers", {{res::Field_Cell, "5 5 5 90 90 90 1"}}, false,
         "Bad Cell Parameters were introduced!", res::Field_Cell, 0},
        {"commas do not separate", {{res::Field_Cell, "5,5,5,90,90,90"}}, false,
         "Bad Cell Parameters were introduced!", res::Field_Cell, 0},
        {"the first failure stops", {{res::Field_Transformation, "1 0 0"}}, false,
         "Bad Cell Parameters were introduced!", res::Field_Cell, 0},
        {"eight transformation numbers", {{res::Field_Cell, cell}, {res::Field_Transformation, "1 0 0 0 1 0 0 0"}},
         false, "Incorrect Transformation Matrix!", res::Field_Transformation, 0},
        {"ten transformation numbers", {{res::Field_Cell, cell}, {res::Field_Transformation, "1 0 0 0 1 0 0 0 1 1"}},
         false, "Incorrect Transformation Matrix!", res::Field_Transformation, 0},
        {"k-vector of two", {{res::Field_Cell, cell}, {res::Field_K_Vector, "0.5 0"}}, false,
         "Incorrect Propagation Vector!", res::Field_K_Vector, 0},
        {"twin matrix of row 2", {{res::Field_Cell, cell}}, true, "Bad TWIN Matrix parameters!", res::Grid_Domains, 2},
        {"UB matrix", {{res::Field_Cell, cell}, {res::Field_UB_Matrix, "1 2 3"}}, true, "Bad UB Matrix parameters!",
         res::Field_UB_Matrix, 0},
        {"UB transformation", {{res::Field_Cell, cell}, {res::Field_UB_Transformation, "1"}}, true,
         "Bad UB-Tranf Vector parameters!", res::Field_UB_Transformation, 0},
        {"all good", {{res::Field_Cell, cell}, {res::Field_Transformation, "1 0 0 0 1 0 0 0 1"}}, false, "", 0, 0},
    };
    return cases;
}

TEST(MainDialog, ChecksStopAtTheFirstFailureAndMarkItsField)
{
    for (const Check_Case& c : Check_Cases()) {
        SCOPED_TRACE(c.name);
        // A new session for each case, so that neither a box nor a marked field of the case before
        // can count in this one.
        Dialog_Session s("dialog_checks");
        Fill_Main_Dialog();
        if (c.twin) {
            // Each click or step is served before the next one, as the message loop would do it.
            // Two steps from no domain give two domains, which opens row 2 for the text below.
            kit::script::Click(res::Dialog_Main, res::Box_Twin);
            Serve_Field_Changes();
            kit::script::Step_Spinner(res::Dialog_Main, res::Spinner_Domains, 1);
            Serve_Field_Changes();
            kit::script::Step_Spinner(res::Dialog_Main, res::Spinner_Domains, 1);
            Serve_Field_Changes();
            // The matrix case gets six numbers and must fail on this row. The UB cases get nine,
            // so that the check passes the grid and reaches the UB fields. Row 1 stays empty,
            // which is accepted as a zero matrix.
            kit::WGridPutCellString(res::Grid_Domains, 1, 2, c.row ? "1 0 0 0 1 0" : "0 1 0 1 0 0 0 0 1");
        }
        for (const auto& [field, t] : c.typed) Type(field, t);
        Serve_Field_Changes();
        const bool ok = Check_Main_Dialog();
        EXPECT_EQ(ok, std::string(c.box).empty());
        // One box and no more: a check that went on after its first failure would add a second
        // text here.
        EXPECT_EQ(Box_Texts(), ok ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        // No field but the expected one may be coloured. For the matrix case the expected field is
        // the grid, so all five of these must keep the dialog's own background.
        for (int f : {res::Field_Cell, res::Field_Transformation, res::Field_K_Vector, res::Field_UB_Matrix,
                      res::Field_UB_Transformation})
            if (f != c.marked) { EXPECT_EQ(Field_Background(f), -1) << f; }
        // Field_Background gives -1 for field 0, so the passing case compares -1 with -1 at the
        // end. A case with a row replaces this value by the colour of its grid cell.
        int fg = 0, bg = Field_Background(c.marked);
        if (c.row > 0) kit::Grid_Cell_Colour(res::Grid_Domains, 1, c.row, fg, bg);
        EXPECT_EQ(bg, c.marked ? Failed_Field_Background : -1);
    }
}

// One successful check carries the typed texts into the shared record, where the writer finds
// them.
TEST(MainDialog, CheckedValuesReachTheRecord)
{
    Dialog_Session s("dialog_values");
    Fill_Main_Dialog();
    Type(res::Field_Code, "job");
    Type(res::Field_Cell, "5 6 7 90 100 90");
    Type(res::Field_Transformation, "1 0 0 0 1 0 0 0 1");
    Type(res::Field_Wavelength, "");
    // The k-vector is typed and served before the Domains box is clicked: without a k-vector the
    // click would be taken back and Domain_Average would stay false.
    Type(res::Field_K_Vector, "0.5 0 0.5");
    Serve_Field_Changes();
    kit::script::Click(res::Dialog_Main, res::Box_Domains);
    Serve_Field_Changes();
    ASSERT_TRUE(Check_Main_Dialog());
    const Red_Input_Type& d = Red_Input();
    EXPECT_EQ(State().Code, "job");
    EXPECT_EQ(d.Cell, (std::array<float, 6>{5, 6, 7, 90, 100, 90}));
    EXPECT_EQ(d.Transformation, (Matrix{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_FALSE(d.Wavelength_Given);  // an emptied field writes no WAVE line
    EXPECT_TRUE(d.Scale_Factor_Given);  // left at 1, a scale of 1 is written
    EXPECT_FLOAT_EQ(d.Scale_Factor, 1.0f);
    EXPECT_TRUE(d.K_Vector_Given && d.Domain_Average && d.Friedel);
    EXPECT_FALSE(d.Twin);
    EXPECT_EQ(Red_File_Lines(d, "job")[3].substr(0, 5), "CELL ");
}

// The same click is tried twice, without and with a k-vector, so the vector alone accounts for the
// different result.
TEST(MainDialog, AveragingNeedsAKVector)
{
    Dialog_Session s("dialog_average");
    Fill_Main_Dialog();
    kit::script::Click(res::Dialog_Main, res::Box_Domains);
    Serve_Field_Changes();
    EXPECT_FALSE(Checked(res::Box_Domains));
    Type(res::Field_K_Vector, "0 0 0.5");
    Serve_Field_Changes();
    kit::script::Click(res::Dialog_Main, res::Box_Domains);
    Serve_Field_Changes();
    EXPECT_TRUE(Checked(res::Box_Domains));
}

TEST(MainDialog, EditsEnableSaveAndRunNotPrint)
{
    Dialog_Session s("dialog_enable");
    Fill_Main_Dialog();
    // All three commands start disabled, so that an enabled Save or Run can only come from the
    // edit served below.
    Set_Save_Print_Run(false);
    Type(res::Field_Title, "t");
    Serve_Field_Changes();
    EXPECT_TRUE(Enabled(res::Cmd_Save) && Enabled(res::Cmd_Run));
    EXPECT_FALSE(Enabled(res::Cmd_Print));
}

TEST(MainDialog, OneDomainRowPerSpinnerStep)
{
    Dialog_Session s("dialog_spinner");
    Fill_Main_Dialog();
    kit::script::Click(res::Dialog_Main, res::Box_Twin);
    Serve_Field_Changes();
    // Every step is served on its own, since the grid's rows and the record's domain count follow
    // in the reaction to the change.
    for (int step = 1; step <= 4; ++step) {
        kit::script::Step_Spinner(res::Dialog_Main, res::Spinner_Domains, 1);
        Serve_Field_Changes();
    }
    // The fourth domain needs a row beyond the three the grid starts with.
    EXPECT_EQ(kit::Grid_Rows(res::Grid_Domains), 4);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(kit::WInfoGridCell(res::Grid_Domains, 1, n), kit::Field_Enabled);
        // The column heading must survive the change in the number of rows.
        EXPECT_EQ(kit::script::Column_Heading(res::Dialog_Main, res::Grid_Domains, 1), "Matrix (row by row)");
    }
    for (int step = 1; step <= 2; ++step) {
        kit::script::Step_Spinner(res::Dialog_Main, res::Spinner_Domains, -1);
        Serve_Field_Changes();
    }
    // Going from four domains to two takes away the added row but no more: the grid does not
    // shrink below three, and row 3 is only disabled.
    EXPECT_EQ(kit::Grid_Rows(res::Grid_Domains), 3);
    EXPECT_EQ(kit::WInfoGridCell(res::Grid_Domains, 1, 3), kit::Field_Disabled);
    // The count reaches the record as the steps are served, before any check of the dialog.
    EXPECT_EQ(Red_Input().Twin_Law.Domain_Count, 2);
    // An empty domain row is a zero matrix; unchecking Twin drops the block.
    Type(res::Field_Cell, "5 5 5 90 90 90");
    // Only row 1 is filled; row 2 belongs to the second domain and stays empty, to be read as nine
    // zeros.
    kit::WGridPutCellString(res::Grid_Domains, 1, 1, "1 0 0 0 1 0 0 0 1");
    ASSERT_TRUE(Check_Main_Dialog());
    EXPECT_TRUE(Red_Input().Twin);
    EXPECT_EQ(Red_Input().Twin_Law.Domain_Matrices[1], Matrix{});
    // The domain rows keep their contents here, so only the unchecked box can make the next check
    // clear Twin.
    kit::script::Click(res::Dialog_Main, res::Box_Twin);
    Serve_Field_Changes();
    ASSERT_TRUE(Check_Main_Dialog());
    EXPECT_FALSE(Red_Input().Twin);
}

}  // namespace
