// 2D drawing for the screenshot harness: a child window of 200 x 100 pixels over user units
// 0..100 x 0..50 (two pixels a unit, y upwards) gets a bitmap whose upper half is yellow, then a
// filled red rectangle, a blue line three pixels wide and a filled green marker. It runs until
// it is closed or killed.
#include <cstdio>

#include "kit/kit.h"
#include "demo_windows.h"

int main(int argc, char** argv) {
    using namespace kit;
    const int window = kit_tests::Open_Demo_Child(argc, argv, Child_Graphics, 200, 100, "Kit 2D");
    const int bitmap = WBitmapCreate(200, 100);
    IGrSelect(Target_Bitmap, bitmap);
    IGrUnits(0, 0, 100, 50);
    IGrFillPattern(Fill_Solid);
    IGrColourN(0xffff00);
    IGrRectangle(0, 25, 100, 50);
    WBitmapPut(bitmap, window);
    IGrSelect(Target_Window, window);
    IGrUnits(0, 0, 100, 50);
    IGrFillPattern(Fill_Solid);
    IGrColourN(0xff0000);
    IGrRectangle(10, 5, 30, 20);
    IGrColourN(0x0000ff);
    IGrLineWidth(3);
    IGrMoveTo(50, 2);
    IGrLineTo(50, 48);
    IGrLineWidth(1);
    IGrColourN(0x00a000);
    IGrMarker(75, 12.5f, 1);
    std::printf("ready %d\n", Info_Error());
    std::fflush(stdout);
    for (;;) {
        int kind = 0;
        Message m;
        WMessage(kind, m);
        if (kind == Close_Request) break;
    }
    WindowClose();
    return 0;
}
