// The pages of a phase's refinable values opened from the refinement dialog's phase pages: its
// profile or integrated-intensity block in one pattern, its further parameters and its
// propagation vectors. Each has a show step and a serve step, as the pattern pages have.
#pragma once

namespace bremtok::editor {

void Show_Profile_Page(int phase, int pattern);
void Serve_Profile_Page(int phase, int pattern);
void Edit_Profile_Parameters(int phase, int pattern);

void Show_Intensities_Page(int phase, int pattern);
void Serve_Intensities_Page(int phase, int pattern);
void Edit_Integrated_Intensities(int phase, int pattern);

void Show_Further_Page(int phase, int pattern);
void Serve_Further_Page(int phase, int pattern);
void Further_Parameters_Page(int phase, int pattern);

void Show_Vectors_Page(int phase);
void Serve_Vectors_Page(int phase);
void Propagation_Vectors_Page(int phase);

// A button of phase f's page of the refinement dialog, for the pattern its radio buttons pick.
void Phase_Button(int button, int f);

}  // namespace bremtok::editor
