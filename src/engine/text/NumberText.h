#pragma once
// Floating-point numbers to text and back as std::to_chars and std::from_chars do it: the
// shortest text that reads back as the same value (fixed or scientific, whichever is shorter,
// fixed on a tie), and the general format read in the "C" locale. Use these instead of the std
// forms for float and double: the browser build's C++ library has only their integer forms, and
// records and preference files written by one build are read by the other.
#include <charconv>

namespace nuxa {

std::to_chars_result NumberToChars(char* first, char* last, double value);
std::to_chars_result NumberToChars(char* first, char* last, float value);
std::from_chars_result NumberFromChars(const char* first, const char* last, double& value);
std::from_chars_result NumberFromChars(const char* first, const char* last, float& value);

// The forms built on printf and strtod that stand in where the library lacks them; public so
// tests compare them with the library's wherever both exist.
namespace portable {
std::to_chars_result NumberToChars(char* first, char* last, double value);
std::to_chars_result NumberToChars(char* first, char* last, float value);
std::from_chars_result NumberFromChars(const char* first, const char* last, double& value);
std::from_chars_result NumberFromChars(const char* first, const char* last, float& value);
}  // namespace portable

}  // namespace nuxa
