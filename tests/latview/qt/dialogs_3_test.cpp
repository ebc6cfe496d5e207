// Latview's view, cell and plane dialogs on real widgets (the offscreen platform): each as its
// resource lays it out, fields in order and labels beside their fields, shown in its mode (the
// resolution circles with their own loop, the cell settings, plane angles and dynamic cell
// modeless, the rest modal), a picture of each kept in the test's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "kit/kit.h"
#include "kit/script.h"
#include "dialog_fit.h"
#include "kit_session.h"
#include "recipview/latview_state.h"
#include "recipview/main_window.h"
#include "resources/latview/dialogs_3.h"

namespace {

namespace fs = std::filesystem;
namespace lv = bremtok::latview;
namespace res = bremtok::resources::latview;

// A label text the dialog holds once, so the field beside it is found by it.
bool Unique(const kit::Dialog_Template& d, std::string_view caption)
{
    return std::count_if(d.fields.begin(), d.fields.end(), [&](const auto& f) { return f.caption == caption; }) == 1;
}

TEST(Qt_Latview_Dialogs, EveryDialogAsItsResourceLaysItOut)
{
    kit_tests::Start_Kit();
    const fs::path dir = kit_tests::Test_Directory("latview_qt_dialogs");
    fs::current_path(dir);
    setenv("HOME", dir.c_str(), 1);
    lv::Model() = {};
    lv::Open_Main_Window();
    lv::Begin_Message_Loop();
    kit::script::Settle();
    const fs::path pictures = kit_tests::Test_Directory("latview_dialogs_3");
    ASSERT_EQ(std::size(res::Dialogs_3), 9u);
    for (const kit::Dialog_Template& d : res::Dialogs_3) {
        const bool modeless = d.id == res::Dialog_Cell_Settings || d.id == res::Dialog_ED_Planes ||
                              d.id == res::Dialog_Dynamic_Cell;
        const int mode = modeless ? kit::Modeless : d.id == res::Dialog_Circles ? kit::Semi_Modeless : kit::Modal;
        kit::WDialogLoad(d.id);
        if (mode == kit::Modal) {
            kit::Message cancel;
            cancel.win = d.id;
            cancel.value1 = 2;
            kit::script::Queue(kit::Push_Button, cancel);
        }
        kit::WDialogShow(-1, -1, 0, mode);
        EXPECT_EQ(kit::script::Dialog_Modality(d.id), mode) << d.id;
        if (mode == kit::Modal) kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);  // shown again to look at it
        kit::script::Settle();
        EXPECT_EQ(kit::script::Dialog_Title(d.id), d.title);
        std::vector<int> order;
        for (const auto& f : d.fields) order.push_back(f.id);
        EXPECT_EQ(kit::script::Field_Order(d.id), order) << d.id;
        for (std::size_t i = 0; i + 1 < d.fields.size(); ++i)
            if (d.fields[i].kind == kit::Field_Kind::Label && d.fields[i + 1].caption.empty() &&
                d.fields[i + 1].kind != kit::Field_Kind::Label && Unique(d, d.fields[i].caption)) {
                EXPECT_EQ(kit::script::Field_Beside(d.id, d.fields[i].caption), d.fields[i + 1].id)
                    << d.id << " " << d.fields[i].caption;
            }
        kit_tests::Expect_Dialog_Fits(d.id);
        EXPECT_TRUE(kit::script::Save_Dialog_Picture(d.id, (pictures / ("dialog_" + std::to_string(d.id) + ".png")).string()));
        kit::WDialogUnload(d.id);
    }
    kit::script::Reset();
}

}  // namespace
