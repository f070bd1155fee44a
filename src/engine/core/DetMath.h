#pragma once
// Maths functions that give the same bits on every processor and C library, for the
// simulation (engine core, time, physics, tweens, input, the game's rules and its bot). The C
// library's sin, cos, pow ... differ in the last bit between platforms and versions, and one
// bit is enough for a recorded round to play differently elsewhere. These are built only from
// + - * / and exactly rounded operations (floor, ldexp, frexp) and rely on the project being
// compiled without floating-point contraction (no fused multiply-add) and without fast-math.
//
// The float functions work in double and round once at the end, so they agree with a
// correctly rounded result almost always (and with the C library's nearly as often). Sin and
// Cos are accurate for |x| up to about 1e6 radians; beyond it they stay deterministic but lose
// accuracy. Drawing and sound may keep using <cmath>.

namespace nuxa::DetMath {

double Sin(double x);
double Cos(double x);
double Exp2(double x);  // 2^x
double Log2(double x);  // x > 0; NaN below 0, -inf at 0
// x^y for x > 0 (and x == 0 with y > 0); what the simulation needs, not every special case of pow.
double Pow(double x, double y);

inline float Sin(float x) { return static_cast<float>(Sin(static_cast<double>(x))); }
inline float Cos(float x) { return static_cast<float>(Cos(static_cast<double>(x))); }
inline float Exp2(float x) { return static_cast<float>(Exp2(static_cast<double>(x))); }
inline float Pow(float x, float y) { return static_cast<float>(Pow(static_cast<double>(x), static_cast<double>(y))); }

}  // namespace nuxa::DetMath
