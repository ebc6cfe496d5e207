// The dialogs that change what the main plot shows, not the data: the exact window ("Focus
// Profile", 40036), the shown profiles and curves ("Show", 40023), the player ("Playing",
// 40158) and the spectral-line wavelengths ("Settings", 40222, also after "Enable" 40220 while
// a wavelength is below 0.1). Each has its halves too, so that a user's steps can come between.
#pragma once

#include <string>

#include "kit/kit.h"

namespace bremtok::pendrake {

// Status 0: the window set from the four fields (the caller redraws); -1 and the message else.
// Limits equal or reversed get a box and the dialog again.
void Plot_Limits_Dialog(int& status, std::string& message);
void Open_Plot_Limits();
void Take_Plot_Limits(int& status, std::string& message);

void ShowProfile_Config();
void Open_Show_Profiles();
void Serve_Show_Profiles();

// The player; its state is kept while the dialog is open.
struct Player_State {
    int current = 1;
    int speed = 10;
    bool playing = false, repeat = true, reverse = false, keep = false;
    bool first_display = true;
};
Player_State& Player();
inline constexpr int Player_Timer = 1;
void Play_Profiles();
void Open_Player();
// One message for the open player (a button or field change of dialog 147, or its timer);
// false once it closed.
bool Player_Message(int kind, const kit::Message& message);

void Spectral_Lines_Settings();
void Open_Spectral_Settings();
void Serve_Spectral_Settings();

}  // namespace bremtok::pendrake
