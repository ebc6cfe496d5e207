// The 3D calls of GL windows on the recording back end: lists compile instead of drawing, their
// numbers come back after a delete as GL hands them out, a handle frees its own, and a call of
// a freed number shows in the record.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kit/gl.h"
#include "kit/kit.h"
#include "kit/script.h"

namespace {

using namespace kit;

TEST(GlScene, ListsCompileTheirCallsAndReuseFreedNumbers) {
    // Both numbers are reserved before either is freed, so b stays taken and a is the only number
    // this case has handed back when it asks for a new one.
    const int a = gl::Gen_Lists(1), b = gl::Gen_Lists(1);
    ASSERT_NE(a, b);
    // The record's length is taken before the list opens: a call drawn at once between New_List
    // and End_List would lengthen it.
    const std::size_t before = gl::Recorded().size();
    gl::New_List(a);
    gl::Push_Matrix();
    gl::Translate(1, 2, 3);
    gl::Rotate(90, 0, 1, 0);
    gl::Sphere(0.3, 20, 20);
    gl::Cylinder(0.05, 0.05, 1, 20, 1);
    gl::Disk(0, 0.05, 20, 1, true);
    gl::Pop_Matrix();
    gl::End_List();
    EXPECT_EQ(gl::Recorded().size(), before);  // compiled, not drawn
    // The flag given to Disk reads back as "inside", while the Cylinder call, which gives none,
    // reads back as "outside".
    EXPECT_EQ(gl::Recorded_List(a), (std::vector<std::string>{"push matrix", "translate 1 2 3", "rotate 90 0 1 0",
                                                                "sphere 0.3 20 20", "cylinder 0.05 0.05 1 20 1 outside",
                                                                "disk 0 0.05 20 1 inside", "pop matrix"}));
    gl::Delete_Lists(a, 1);
    EXPECT_FALSE(gl::Is_List(a));
    EXPECT_TRUE(gl::Recorded_List(a).empty());
    // A call of a freed number still leaves a line in the record, worded unlike a good call, so a
    // stale number can be found by reading back.
    gl::Call_List(a);
    EXPECT_EQ(gl::Recorded().back(), "call freed list " + std::to_string(a));
    EXPECT_EQ(gl::Gen_Lists(1), a);  // the freed number again
    // Reserving the number is enough to make this an ordinary call again, though nothing has been
    // compiled into the list since the delete.
    gl::Call_List(a);
    EXPECT_EQ(gl::Recorded().back(), "call list " + std::to_string(a));
    gl::Delete_Lists(a, 1);
    gl::Delete_Lists(b, 1);
}

TEST(GlScene, AHandleReservesOnFirstUseAndFreesItsNumber) {
    int id = 0;
    {
        gl::List l;
        // Held reads the number without reserving one, so it is 0 until Id is first called; a
        // second Id gives the same number.
        EXPECT_EQ(l.Held(), 0);
        id = l.Id();
        EXPECT_TRUE(gl::Is_List(id));
        EXPECT_EQ(l.Id(), id);
        // The move hands the number over and leaves 0 behind. If l kept it, two handles would free
        // one number at the end of the block.
        gl::List moved = std::move(l);
        EXPECT_EQ(l.Held(), 0);
        EXPECT_EQ(moved.Held(), id);
        EXPECT_TRUE(gl::Is_List(id));
    }
    EXPECT_FALSE(gl::Is_List(id));
}

TEST(GlScene, ABlockReservesConsecutiveNumbersAndFreesThemAll) {
    int first = 0;
    {
        gl::List_Block b(5);
        first = b.First();
        EXPECT_EQ(b.Count(), 5);
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(gl::Is_List(first + i));
        gl::List_Block moved = std::move(b);
        EXPECT_EQ(b.First(), 0);
        EXPECT_EQ(moved.First(), first);
        // A block of no lists holds 0, the same answer as the moved-from block above.
        gl::List_Block none(0);
        EXPECT_EQ(none.First(), 0);
    }
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(gl::Is_List(first + i));
}

TEST(GlScene, LampsMaterialsAndTransformsAreRecorded) {
    const float diffuse[4] = {0.9f, 0.9f, 0.9f, 1.0f};
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gl::Light(gl::Light0, gl::Diffuse, diffuse);
    // back() shows just the latest record, so each call is checked before the next is made.
    // Constants are recorded as their OpenGL values: Light0 is 16384 and Diffuse 4609.
    EXPECT_EQ(gl::Recorded().back(), "light 16384 4609 0.9 0.9 0.9 1");
    gl::Material(gl::Front_And_Back, gl::Ambient_And_Diffuse, diffuse);
    EXPECT_EQ(gl::Recorded().back(), "material 1032 5634 0.9 0.9 0.9 1");
    gl::Shininess(gl::Front, 80);
    EXPECT_EQ(gl::Recorded().back(), "shininess 1028 80");
    gl::Mult_Matrix(m);
    EXPECT_EQ(gl::Recorded().back(), "mult matrix 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1");
    gl::Perspective(45, 1.5, 0.1, 100);
    EXPECT_EQ(gl::Recorded().back(), "perspective 45 1.5 0.1 100");
    gl::Text_Font(gl::Sans_Serif_Family, 0.1f);
    EXPECT_EQ(gl::Recorded().back(), "text font 102 0.1");
    gl::Outline_Text("a");
    EXPECT_EQ(gl::Recorded().back(), "outline text a depth 0.1");
    // Outline_Text has no depth of its own but takes that of the latest Text_Font, so the same
    // call now records 0 where it recorded 0.1 before.
    gl::Text_Font(100, 0.0f);
    gl::Outline_Text("b");
    EXPECT_EQ(gl::Recorded().back(), "outline text b depth 0");
    gl::Normal(0, 0, 1);
    EXPECT_EQ(gl::Recorded().back(), "normal 0 0 1");
    gl::Push_Attrib(gl::Lighting_Bit);
    EXPECT_EQ(gl::Recorded().back(), "push attrib 64");
    gl::Pop_Attrib();
    EXPECT_EQ(gl::Recorded().back(), "pop attrib");
    gl::Read_Buffer(gl::Back);
    EXPECT_EQ(gl::Recorded().back(), "read buffer 1029");
    gl::Draw_Buffer(gl::Back);
    EXPECT_EQ(gl::Recorded().back(), "draw buffer 1029");
}

// Select answers only an open GL window: a graphics window or a closed one is refused.
TEST(GlScene, SelectTakesOnlyAnOpenGlWindow) {
    WInitialise();
    WindowOpen({});
    Window_Options o;
    const int gl_window = WindowOpenChild(o, Child_OpenGL);
    const int graphics = WindowOpenChild(o, Child_Graphics);
    ASSERT_NE(gl_window, 0);
    const std::pair<int, int> rows[] = {{gl_window, Err_None}, {graphics, Err_No_Window}, {gl_window + 50, Err_No_Window}};
    for (const auto& [window, error] : rows) {
        // Without this the error of a refused row could still be standing when the next row is
        // read.
        Clear_Error();
        gl::Select(window);
        EXPECT_EQ(Info_Error(), error) << window;
    }
    Clear_Error();
    gl::Select(gl_window);
    EXPECT_EQ(gl::Recorded().back(), "select " + std::to_string(gl_window));
    WindowCloseChild(gl_window);
    // The number that was accepted a moment ago is refused once its window is closed.
    gl::Select(gl_window);
    EXPECT_EQ(Info_Error(), Err_No_Window);
    Clear_Error();
    script::Reset();
}

}  // namespace
