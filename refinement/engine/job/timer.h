// Elapsed time and date lines of a job, and the seed of the random generator.
#pragma once

#include <span>
#include <string>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The clock's counts per second.
inline constexpr Integer Counts_Per_Second = 1000;

// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar).
long Day_Number(int year, int month, int day);

// Reads the clock into Date_Values; returns the count of the day in milliseconds.
Integer Read_Clock();

// The elapsed-time lines of a job: two blank messages, the seconds and the minutes; units 7 and
// 8 get an empty line, a blank line and the same two lines.
void Write_CPU_Time(float seconds);

// CPU_Timer and Set_Random_Seed have one body per build, linked with the program (the
// console's in bremtok_engine_console).
// Mode 1 starts the clock; mode 2 writes the elapsed time (seconds and minutes) to the message
// unit and to units 7 and 8; other modes do nothing. The clock is the settable clock of
// halvane::sysutil, counted in milliseconds of the day, so a job across midnight is timed right.
void CPU_Timer(Integer mode);

// Reads the clock: date receives "yyyymmdd  ", time "hhmmss.sss" (both keep their declared
// length), and Date_Values and Date_Line ("    Date: dd/mm/yyyy  Time: hh:mm:ss.sss") are set.
void Date_Time_Line(std::string& date, std::string& time);

// A first element 0 seeds the generator from the clock; otherwise its first elements (as many
// as the generator's seed has) become the seed, so the same array gives the same sequence.
void Set_Random_Seed(std::span<const Integer> seed);

// The body both builds' Set_Random_Seed share.
void Seed_Generator(std::span<const Integer> seed);

}  // namespace bremtok::engine
