#include "engine/core/DetMath.h"

#include <cmath>
#include <limits>

namespace nuxa::DetMath {
namespace {

// pi/2 in three pieces of 33 bits: k * piece is exact for the quadrant counts used here, so
// the reduced argument keeps its bits (Cody and Waite's reduction).
constexpr double kPio2Hi = 1.57079632673412561417e+00;
constexpr double kPio2Mid = 6.07710050630396597660e-11;
constexpr double kPio2Lo = 2.02226624871116645580e-21;
constexpr double kPio2LoTail = 8.47842766036889956997e-32;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;

// Minimax polynomials for |r| <= pi/4 (error below 2^-58).
double SinKernel(double r) {
    const double z = r * r;
    const double p = -1.66666666666666324348e-01 +
                     z * (8.33333333332248946124e-03 +
                          z * (-1.98412698298579493134e-04 +
                               z * (2.75573137070700676789e-06 +
                                    z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10))));
    return r + r * z * p;
}

double CosKernel(double r) {
    const double z = r * r;
    const double p = 4.16666666666666019037e-02 +
                     z * (-1.38888888888741095749e-03 +
                          z * (2.48015872894767294178e-05 +
                               z * (-2.75573143513906633035e-07 +
                                    z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11))));
    return 1.0 - 0.5 * z + z * z * p;
}

// x = quadrant * pi/2 + r, |r| <= about pi/4.
double Reduce(double x, long& quadrant) {
    const double k = std::floor(x * kTwoOverPi + 0.5);
    quadrant = static_cast<long>(std::fmod(k, 4.0));
    if (quadrant < 0) quadrant += 4;
    return (((x - k * kPio2Hi) - k * kPio2Mid) - k * kPio2Lo) - k * kPio2LoTail;
}

}  // namespace

double Sin(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    long q = 0;
    const double r = Reduce(x, q);
    switch (q) {
        case 0: return SinKernel(r);
        case 1: return CosKernel(r);
        case 2: return -SinKernel(r);
        default: return -CosKernel(r);
    }
}

double Cos(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    long q = 0;
    const double r = Reduce(x, q);
    switch (q) {
        case 0: return CosKernel(r);
        case 1: return -SinKernel(r);
        case 2: return -CosKernel(r);
        default: return SinKernel(r);
    }
}

double Exp2(double x) {
    if (std::isnan(x)) return x;
    if (x > 1100) return std::numeric_limits<double>::infinity();
    if (x < -1100) return 0.0;
    const double k = std::floor(x + 0.5);
    // 2^f = e^(f ln 2) with |f ln 2| <= 0.35: the Taylor series to the 15th power is exact to
    // well below a double's last bit.
    const double t = (x - k) * 6.93147180559945286227e-01;
    double term = 1.0, sum = 1.0;
    for (int n = 1; n <= 15; ++n) {
        term = term * t / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

double Log2(double x) {
    if (std::isnan(x) || x < 0) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0) return -std::numeric_limits<double>::infinity();
    if (std::isinf(x)) return x;
    int e = 0;
    double m = std::frexp(x, &e);  // x = m * 2^e, 0.5 <= m < 1
    if (m < 7.07106781186547524401e-01) {
        m *= 2;
        --e;
    }
    // ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172: the odd series to s^23 suffices.
    const double s = (m - 1) / (m + 1);
    const double s2 = s * s;
    double power = s, sum = 0;
    for (int n = 1; n <= 23; n += 2) {
        sum += power / n;
        power *= s2;
    }
    return e + 2 * sum * 1.44269504088896338700e+00;
}

double Pow(double x, double y) {
    if (y == 0) return 1.0;
    if (x == 1) return 1.0;
    if (x == 0) return y > 0 ? 0.0 : std::numeric_limits<double>::infinity();
    return Exp2(y * Log2(x));
}

}  // namespace nuxa::DetMath
