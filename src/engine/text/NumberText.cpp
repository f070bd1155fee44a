/*
 * Writes float and double values as short text and reads them back, through two interchangeable
 * sets of functions. The portable set finds digits by trial: it prints with growing precision
 * until the text reads back as the same value, then lays those digits out in fixed or scientific
 * form. Reading first measures how much of the input is a number, then hands just that part to
 * strtod or strtof. The outer functions go to the standard library where it has these forms, and
 * to the portable set otherwise.
 */
#include "engine/text/NumberText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace nuxa {
namespace portable {
namespace {

// The unused second argument only picks the overload, so a template can ask for the parser of its
// own type.
double ReadBack(const char* text, double) {
    return std::strtod(text, nullptr);
}

// Float text needs strtof: going through double would round twice and could give a neighbouring
// float.
float ReadBack(const char* text, float) {
    return std::strtof(text, nullptr);
}

// Copies all of the text or none of it, and adds no terminating zero; the returned pointer marks
// the end.
std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// The P significant digits that read back as `value`, fewest first; for P digits the correctly
// rounded ones, or one of their neighbours where the value's interval is lopsided (next to a
// power of two).
template <typename T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
    // 17 digits for double and 9 for float, enough to tell any two values apart.
    constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
    char text[64];
    for (int precision = 1; precision <= kMaxDigits; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
        // "d.ddde+XX": the digits without the point, then the exponent.
        std::string rounded;
        const char* p = text;
        for (; *p != 'e'; ++p) {
            if (*p >= '0' && *p <= '9') rounded += *p;
        }
        const int e = std::atoi(p + 1);
        // At most 17 digits fit in 64 bits, so adding or subtracting one steps the last digit.
        const uint64_t middle = std::stoull(rounded);
        for (const uint64_t candidate : {middle, middle - 1, middle + 1}) {
            std::string d = std::to_string(candidate);
            // A neighbour of another length, such as 100 beside 99 or 9 beside 10, no longer fits
            // the exponent e, which belongs to the first digit.
            if (d.size() != rounded.size() || candidate == 0) continue;
            std::string written = d.substr(0, 1) + (d.size() > 1 ? "." + d.substr(1) : "") + "e" +
                                  std::to_string(e);
            if (ReadBack(written.c_str(), T{}) == value) {
                while (d.size() > 1 && d.back() == '0') d.pop_back();
                // Trailing zeros can go without touching the exponent, since it counts from the
                // first digit.
                digits = d;
                exponent = e;
                return;
            }
        }
    }
    // Not reached: max_digits10 digits always read back.
    digits = "0";
    exponent = 0;
}

// Nan, infinity and zero leave early because ShortestDigits needs a finite value above zero. The
// sign comes from signbit, so negative zero gives "-0".
template <typename T>
std::to_chars_result ShortestText(char* first, char* last, T value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return Put(first, last, sign + "nan");
    if (std::isinf(value)) return Put(first, last, sign + "inf");
    if (value == 0) return Put(first, last, sign + "0");
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    const int count = static_cast<int>(digits.size());

    std::string fixed;
    if (exponent >= count - 1) {
        // A whole number is written with all its digits, as printf's "%.0f" does.
        char whole[400];
        // The largest double has 309 digits, so the buffer holds any value.
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(value)));
        fixed = whole;
    } else if (exponent >= 0) {
        // Digits "125" with exponent 1 give "12.5".
        fixed = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                digits.substr(static_cast<size_t>(exponent) + 1);
    } else {
        // Digits "125" with exponent -3 take two zeros after the point, giving "0.00125".
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    char power[16];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    const std::string scientific = digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + power;
    // 10000 ties with "1e+04" at five characters and stays fixed; 100000 loses to "1e+05".
    return Put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

// Setting bit 0x20 lower-cases a letter, so `word` itself must be in lower case.
bool NoCaseStartsWith(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p) {
        if (p == last || (*p | 0x20) != *word) return false;
    }
    return true;
}

// The end of the longest prefix of [first, last) in the general format, or `first`.
const char* ScanNumber(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // The long word is tried first, or "infinity" would end after its first three letters.
    if (NoCaseStartsWith(p, last, "infinity")) return p + 8;
    if (NoCaseStartsWith(p, last, "inf")) return p + 3;
    if (NoCaseStartsWith(p, last, "nan")) {
        p += 3;
        const char* q = p;
        if (q != last && *q == '(') {
            for (++q; q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_'); ++q) {
            }
            // Without a closing bracket the number ends right after "nan".
            if (q != last && *q == ')') return q + 1;
        }
        return p;
    }
    const auto digit = [&](const char* at) { return at != last && *at >= '0' && *at <= '9'; };
    bool any = false;
    while (digit(p)) ++p, any = true;
    if (p != last && *p == '.') {
        ++p;
        while (digit(p)) ++p, any = true;
    }
    // A lone "-" or "." holds no digit and is no number, while "5." and ".5" both pass.
    if (!any) return first;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        // The exponent counts only if it has a digit: "2e+" is read as 2 and ends before the "e".
        if (digit(q)) {
            while (digit(q)) ++q;
            p = q;
        }
    }
    return p;
}

template <typename T>
std::from_chars_result ReadNumber(const char* first, const char* last, T& value) {
    const char* end = ScanNumber(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    // The copy ends strtod's input where the scan ended, so "0x10" reads as 0 and stops at the
    // "x".
    const std::string text(first, end);
    errno = 0;
    char* stop = nullptr;
    const T read = std::is_same_v<T, float> ? static_cast<T>(std::strtof(text.c_str(), &stop))
                                            : static_cast<T>(std::strtod(text.c_str(), &stop));
    // ERANGE may also be set for tiny values that are still representable, so only a result of
    // infinity or zero is refused. `value` keeps its old content on either error.
    if (errno == ERANGE && (std::isinf(read) || read == 0)) return {end, std::errc::result_out_of_range};
    value = read;
    return {end, std::errc()};
}

}  // namespace

std::to_chars_result NumberToChars(char* first, char* last, double value) {
    return ShortestText(first, last, value);
}
std::to_chars_result NumberToChars(char* first, char* last, float value) {
    return ShortestText(first, last, value);
}
std::from_chars_result NumberFromChars(const char* first, const char* last, double& value) {
    return ReadNumber(first, last, value);
}
std::from_chars_result NumberFromChars(const char* first, const char* last, float& value) {
    return ReadNumber(first, last, value);
}

}  // namespace portable

#if defined(__cpp_lib_to_chars)
// The library defines this macro once its floating-point forms exist, so its own code does the
// work here.
std::to_chars_result NumberToChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result NumberToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::from_chars_result NumberFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result NumberFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
#else
std::to_chars_result NumberToChars(char* first, char* last, double value) {
    return portable::NumberToChars(first, last, value);
}
std::to_chars_result NumberToChars(char* first, char* last, float value) {
    return portable::NumberToChars(first, last, value);
}
std::from_chars_result NumberFromChars(const char* first, const char* last, double& value) {
    return portable::NumberFromChars(first, last, value);
}
std::from_chars_result NumberFromChars(const char* first, const char* last, float& value) {
    return portable::NumberFromChars(first, last, value);
}
#endif

}  // namespace nuxa
