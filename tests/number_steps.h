// The number format's ten steps written out one by one in long double, each
// digit taken from m itself, with no integer shortcut shared with the
// writer: the slow side that the tests and the exhaustive check compare
// the writer's text with.
#pragma once
#include <cmath>
#include <cstdio>

namespace TrivexTest {

// Writes the text of value into text (64 bytes) and returns its length.
inline int StepsText(long double value, char* text) {
    static const double Half[13] = {0.5,  0.05, 0.005, 5e-4,  5e-5,  5e-6, 5e-7,
                                    5e-8, 5e-9, 5e-10, 5e-11, 5e-12, 5e-13};
    char* s = text;
    if (value == 0) {
        *s++ = '0';
        *s = '\0';
        return 1;
    }
    long double a = value;
    if (a < 0) {
        *s++ = '-';
        a = -a;
    }
    int b = std::ilogb(a);
    int e = 2466 * b / 8192;
    long double P = 1, T = 10;
    for (int n = e < 0 ? -e : e; n != 0; n -= 1, P = T * P)
        while (n % 2 == 0) T = T * T, n /= 2;
    long double m = e > 0 ? a / P : e < 0 ? a * P : a;
    if (m < 1) m = m * 10, e -= 1;
    const bool scientific = e < -4 || e > 6;
    m = m + Half[scientific ? 6 : e + 6];
    if (m >= 10) m = m / 10, e += 1;
    auto digit = [&] {
        int d = static_cast<int>(m);
        m = (m - d) * 10;
        return static_cast<char>('0' + d);
    };
    char* body = s;
    if (scientific) {
        *s++ = digit();
        *s++ = '.';
        for (int i = 0; i < 6; ++i) *s++ = digit();
    } else {
        int n = e + 1;
        if (n <= 0) *s++ = '0';
        for (int i = 0; i < n; ++i) *s++ = digit();
        *s++ = '.';
        for (int i = 0; i < 6; ++i) *s++ = n < 0 ? (++n, '0') : digit();
    }
    while (s[-1] == '0' && s - 1 > body) --s;
    if (s[-1] == '.') --s;
    if (scientific) s += std::sprintf(s, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    *s = '\0';
    return static_cast<int>(s - text);
}

}  // namespace TrivexTest
