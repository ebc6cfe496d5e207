// Latview's commands: the dispatcher of every menu item and tool-bar button, the Open and
// Close roads, the views, layers and intensities of the plane view, its exports and print, and
// the editor windows.
#pragma once

namespace bremtok::latview {

void Dispatch_Command(int command);
// The open-file selector: Input_File_Name (blank when cancelled) and Command_File.
void Select_Input_File();
// The plane of Plane_Basis to D_Min again, fitted and drawn (nothing drawn when refused).
void Rebuild_Plane_View();
// The plane view drawn into a file of the device (the kit's PostScript or metafile device).
void Export_Plane_View(int device, const char* extension);

}  // namespace bremtok::latview
