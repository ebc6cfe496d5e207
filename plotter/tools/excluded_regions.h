// The excluded regions of the loaded profiles: the insert dialog (menu 40151 with both x values
// 0, and the mouse band over several profiles) and the administration dialog (menu 40034) with
// its tree of profiles and regions.
#pragma once

#include <string>

namespace bremtok::pendrake {

// Status 0 when confirmed and the region stored in the ticked profiles (a full one gets its box
// and stays as it was); -1 with "Cancelled" or the reason in message (cut to its length).
void Add_Excluded_Region(float x1, float x2, int& status, std::string& message);
// The same in two halves, so that a user's steps can come between.
void Open_Add_Excluded_Region(float x1, float x2);
void Serve_Add_Excluded_Region(int& status, std::string& message);

void Admin_Excluded_Regions();
void Open_Admin_Excluded_Regions();
void Serve_Admin_Excluded_Regions();
// The tree of dialog 110 rebuilt from the profiles.
void Fill_Excluded_Regions_Tree();

// What a tree item stands for: its profile (from 1) and its region (from 1; 0 the profile's own
// item, -1 the "No excluded regions" item); profile 0 for no item.
struct Excluded_Tree_Item {
    int profile = 0;
    int region = 0;
};
Excluded_Tree_Item Excluded_Tree_Item_Of(int item);

}  // namespace bremtok::pendrake
