// The graphics window's dialogs on real widgets (the offscreen platform), each opened as its
// command opens it: fields in their resource's order, labels beside their fields, the modal
// ones modal; a picture of each kept in the test's output.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fourier/gui/settings.h"
#include "fourier/gui/view_dialogs.h"
#include "fourier/gui/view_state.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "dialog_fit.h"
#include "kit_session.h"
#include "quenmap/analytic_map.h"
#include "resources/quenmap/view_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace q = bremtok::quenmap;
namespace res = bremtok::resources::quenmap;

const kit::Dialog_Template& Template(int dialog)
{
    for (const kit::Dialog_Template& d : res::View_Dialogs)
        if (d.id == dialog) return d;
    return res::View_Dialogs[0];
}

std::vector<int> Resource_Order(int dialog)
{
    std::vector<int> ids;
    for (const auto& f : Template(dialog).fields) ids.push_back(f.id);
    return ids;
}

void Check_Layout(int dialog, const fs::path& pictures)
{
    SCOPED_TRACE(dialog);
    kit::script::Settle();
    EXPECT_EQ(kit::script::Field_Order(dialog), Resource_Order(dialog));
    EXPECT_EQ(kit::script::Dialog_Title(dialog), Template(dialog).title);
    const auto& f = Template(dialog).fields;
    for (std::size_t k = 0; k + 1 < f.size(); ++k)
        if (f[k].kind == kit::Field_Kind::Label && f[k + 1].caption.empty() && f[k + 1].kind != kit::Field_Kind::Label) {
            EXPECT_EQ(kit::script::Field_Beside(dialog, f[k].caption), f[k + 1].id) << f[k].caption;
        }
    kit_tests::Expect_Dialog_Fits(dialog);
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(dialog, (pictures / ("dialog_" + std::to_string(dialog) + ".png")).string()));
}

TEST(Qt_Quenmap_View_Dialogs, EveryViewDialogAsItsResourceLaysItOut)
{
    kit_tests::Start_Kit();
    const fs::path dir = kit_tests::Test_Directory("quenmap_view_dialogs_qt");
    fs::current_path(dir);
    setenv("HOME", dir.c_str(), 1);
    q::Start_Up(0, nullptr);
    quenmap_test::Set_Map({6.0f, 6.0f, 6.0f}, {90.0f, 90.0f, 90.0f}, 8, 8, 8);
    kit::script::Settle();
    const fs::path pictures = kit_tests::Test_Directory("quenmap_view_dialogs");
    std::set<int> opened;
    // The modal ones, each ended by its OK: modal, then shown again to read their layout.
    struct Modal {
        int dialog;
        void (*open)();
    };
    for (const Modal& m : {Modal{res::Dialog_Plane, q::Open_Plane_Dialog}, {res::Dialog_Adding_Layers, q::Open_Adding_Layers_Dialog},
                           {res::Dialog_Limits, q::Open_Limits_Dialog}, {res::Dialog_Iso_Level, q::Open_Iso_Level_Dialog},
                           {res::Dialog_Iso_Limits, q::Open_Iso_Limits_Dialog}}) {
        kit::script::Queue(kit::Push_Button, kit::Message{m.dialog, res::View_OK});
        m.open();
        EXPECT_EQ(kit::Exit_State(), kit::Common_OK) << m.dialog;
        EXPECT_EQ(kit::script::Dialog_Modality(m.dialog), kit::Modal) << m.dialog;
        kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
        Check_Layout(m.dialog, pictures);
        kit::WDialogUnload(m.dialog);
        opened.insert(m.dialog);
    }
    // The ones with a loop of their own: not modal.
    q::View().User_Colours_Set = true;
    for (int i = 1; i <= 20; ++i) q::Environment().Level_Red[static_cast<std::size_t>(i)] = 10 * i;
    for (void (*open)() : {q::Open_Level_Density_Dialog, q::Open_Level_Colours_Dialog, q::Open_Level_Types_Dialog}) {
        open();
        const int dialog = kit::Dialog_Current();
        EXPECT_EQ(kit::script::Dialog_Modality(dialog), kit::Semi_Modeless) << dialog;
        Check_Layout(dialog, pictures);
        opened.insert(dialog);
    }
    // The swatches painted through entry 217, the last one level 20's; each button shows its
    // level's colour on the widget.
    EXPECT_TRUE(kit::script::Widget_Exists(res::Dialog_Level_Colours, res::First_Swatch + 19));
    EXPECT_EQ(q::Environment().Palette[217], q::Pack_RGB(200, 0, 0));
    for (int level : {1, 7, 20}) {
        int foreground = 0, background = 0;
        kit::script::Field_Colours(res::Dialog_Level_Colours, res::First_Swatch + level - 1, foreground, background);
        EXPECT_EQ(background, (10 * level) << 16) << level;
    }
    for (int dialog : {res::Dialog_Level_Types, res::Dialog_Level_Colours, res::Dialog_Level_Density}) kit::WDialogUnload(dialog);
    kit::WMessageEnable(kit::Field_Changed, false);
    std::set<int> registered;
    for (const kit::Dialog_Template& d : res::View_Dialogs) registered.insert(d.id);
    EXPECT_EQ(opened, registered);
    kit::script::Reset();
}

}  // namespace
