// The number format: worked values, the edges of the fixed form, the low
// exponent estimate, and a sweep through the floats checking that every
// text reads back and has the right shape.
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "harness.h"
#include "number_steps.h"

using namespace Trivex;
using VectorWriter = TrivexTest::Converter;

namespace {

std::string Format(long double value) {
    char text[32];
    int n = FormatNumber(value, text);
    EXPECT_EQ(n, static_cast<int>(std::strlen(text)));
    return text;
}

const struct {
    float Value;
    const char* Text;
} FloatCases[] = {
    {0.0f, "0"},
    {-0.0f, "0"},
    {1.0f, "1"},
    {-0.25f, "-0.25"},
    {100.0f, "100"},
    {0.1f, "0.1"},
    {123.456f, "123.456001"},  // the float's own digits, not the text it came from
    {304.8f, "304.799988"},
    {0.00012345678f, "0.000123"},
    {0.0001f, "1e-04"},  // the float lies just below 0.0001
    {0.00001f, "1e-05"},
    {12345678.0f, "12345678"},
    {0x1p24f, "1.677722e+07"},
    {1.23456789e8f, "1.234567e+08"},  // estimate one low: the seventh digit is cut
    {3.4e38f, "3.4e+38"},
    {0x1.e26ap+8f, "482.414062"},  // 482.4140625: an exact half
};

TEST(FormatNumber, WorkedValues) {
    for (const auto& c : FloatCases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Format(c.Value), c.Text);
    }
}

// Each pair straddles a switch of form or a carry of the rounding.
const struct {
    const char* Why;
    float Value;
    const char* Text;
} EdgeCases[] = {
    {"first float above 0.0001 is fixed", 0x1.a36e3p-14f, "0.0001"},
    {"float below 0.0001f", 0x1.a36e2cp-14f, "9.999999e-05"},
    {"largest fixed value: 2^24 - 1, estimate one low", 16777215.0f, "16777215"},
    {"1e7 still fixed, in full", 1e7f, "10000000"},
    {"1000: m reaches 10 before rounding", 1000.0f, "1000"},
    {"rounding carries into the first place", 0.09999996f, "0.1"},
    {"rounding carries past the point", 0.9999999f, "1"},
    {"negative fixed", -123.456f, "-123.456001"},
    {"negative scientific", -1e-7f, "-1e-07"},
    {"negative beyond 2^24", -0x1p24f, "-1.677722e+07"},
    {"smallest subnormal", 0x1p-149f, "1.401298e-45"},
    {"a subnormal", 0x1p-140f, "7.174648e-43"},
    {"largest float", std::numeric_limits<float>::max(), "3.402823e+38"},
    // Exact halves at the seventh decimal: the 80-bit steps decide, and
    // 64-bit ones would turn the first two down.
    {"half goes up", 0x1p-7f, "0.007813"},
    {"half goes up", 0x1.38p-2f, "0.304688"},
    {"half goes down", 0x1.02p0f, "1.007812"},
    {"half goes down", 0x1.fffffcp15f, "65535.992187"},
};

TEST(FormatNumber, EdgesOfTheFixedForm) {
    for (const auto& c : EdgeCases) {
        SCOPED_TRACE(c.Why);
        EXPECT_EQ(Format(c.Value), c.Text);
    }
}

TEST(FormatNumber, DoublesTakeTheSameSteps) {
    // Scale factors come as doubles of float values.
    EXPECT_EQ(Format(1.5), "1.5");
    EXPECT_EQ(Format(static_cast<double>(123.456f)), "123.456001");
    // A double exponent needs three digits.
    EXPECT_EQ(Format(1e-300), "1e-300");
    EXPECT_EQ(Format(-2.5e300), "-2.5e+300");
}

TEST(FormatNumber, NonFiniteValuesStayReadable) {
    EXPECT_EQ(Format(std::numeric_limits<float>::infinity()), "3.402823e+38");
    EXPECT_EQ(Format(-std::numeric_limits<float>::infinity()), "-3.402823e+38");
    EXPECT_EQ(Format(std::numeric_limits<float>::quiet_NaN()), "0");
}

// The slow side: the ten steps one by one in long double, digit by digit.
std::string Steps(long double value) {
    char text[64];
    TrivexTest::StepsText(value, text);
    return text;
}

TEST(FormatNumber, SquaringGivesExactPowersUpTo10To27) {
    // What lets the writer stand exact powers of five in for the squares.
    long double T = 10;
    std::uint64_t five = 1;
    for (int n = 0; n <= 27; ++n, five *= 5) {
        long double P = 1, t = T;
        for (int k = n; k != 0; k -= 1, P = t * P)
            while (k % 2 == 0) t = t * t, k /= 2;
        EXPECT_EQ(P, std::ldexp(static_cast<long double>(five), n)) << n;
    }
}

TEST(FormatNumber, DoublesMatchTheSteps) {
    // Doubles that are no floats take the extended way throughout.
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 20000; ++i) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        double d;
        std::memcpy(&d, &state, sizeof d);
        if (!std::isfinite(d)) continue;
        ASSERT_EQ(Format(d), Steps(d)) << std::hexfloat << d;
    }
}

// The text is that of the steps, reads back within one unit of its last
// digit, has no trailing zero in its fraction, no bare point, no "-0", only
// number characters, the sign of the value, and the exponent exactly when
// outside the fixed range.
::testing::AssertionResult WellFormed(float f) {
    char text[32];
    int n = FormatNumber(f, text);
    std::string t(text, static_cast<std::size_t>(n));
    auto fail = [&](const char* why) { return ::testing::AssertionFailure() << std::hexfloat << f << " as " << t << ": " << why; };
    if (t != Steps(f)) return fail(("not what the steps give: " + Steps(f)).c_str());
    if (t.find_first_not_of("0123456789.-+e") != std::string::npos) return fail("stray character");
    if (f == 0.0f) return t == "0" ? ::testing::AssertionSuccess() : fail("zero");
    if ((f < 0) != (t[0] == '-')) return fail("sign");
    if (t == "-0") return fail("-0");
    std::size_t e = t.find('e'), point = t.find('.');
    std::size_t mantissa_end = e == std::string::npos ? t.size() : e;
    if (t[mantissa_end - 1] == '.') return fail("bare point");
    if (point != std::string::npos && t[mantissa_end - 1] == '0') return fail("trailing zero");
    const float a = std::fabs(f);
    // 0.0001f lies below 0.0001, so it already takes the exponent.
    const bool fixed = a > 0.0001f && a < 0x1p24f;
    if (fixed != (e == std::string::npos)) return fail("form");
    if (e != std::string::npos) {
        if (t.size() - e < 4 || (t[e + 1] != '+' && t[e + 1] != '-')) return fail("exponent");
        if (point != 1 + (f < 0) && point != std::string::npos) return fail("one digit before the point");
    }
    int places = point == std::string::npos ? 0 : static_cast<int>(mantissa_end - point - 1);
    if (places > 6) return fail("more than six places");
    int exponent = e == std::string::npos ? 0 : std::atoi(t.c_str() + e + 1);
    long double unit = std::pow(10.0L, exponent - places);
    long double back = std::strtold(t.c_str(), nullptr);
    if (std::fabs(back - f) > unit) return fail("does not read back within one unit of the last digit");
    return ::testing::AssertionSuccess();
}

TEST(FormatNumber, SweepThroughTheFloats) {
    // A prime step spans every exponent and sign on the way.
    int checked = 0;
    for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += 10007) {
        std::uint32_t b = static_cast<std::uint32_t>(bits);
        float f;
        std::memcpy(&f, &b, sizeof f);
        if (!std::isfinite(f)) continue;
        ASSERT_TRUE(WellFormed(f));
        ++checked;
    }
    EXPECT_GT(checked, 400000);
}

TEST(FormatNumber, SweepAroundTheSwitchPoints) {
    // A thousand floats on each side of the places where the form, the
    // decimal exponent or the estimate of it changes.
    for (float start : {0.0001f, 0x1p24f, 1e7f, 1.0f, 10.0f}) {
        float f = start, g = start;
        for (int i = 0; i < 1000; ++i) {
            ASSERT_TRUE(WellFormed(f));
            ASSERT_TRUE(WellFormed(-g));
            f = std::nextafter(f, 0.0f);
            g = std::nextafter(g, 1e30f);
        }
    }
}

TEST(FormatNumber, SweepAroundPowersOfTwoAndTen) {
    // Just below a power of two the rounding half carries m into the next
    // binade; around a power of ten the estimate and the division by 10
    // meet their edges. Every binade and decade of the floats.
    std::vector<float> starts;
    for (int b = -149; b <= 127; ++b) starts.push_back(std::ldexp(1.0f, b));
    for (int k = -45; k <= 38; ++k) starts.push_back(std::strtof(("1e" + std::to_string(k)).c_str(), nullptr));
    for (float start : starts) {
        float f = start, g = start;
        for (int i = 0; i < 64; ++i) {
            ASSERT_TRUE(WellFormed(f));
            ASSERT_TRUE(WellFormed(g));
            f = std::nextafter(f, 0.0f);
            g = std::nextafter(g, 1e38f);
        }
    }
}

TEST_F(VectorWriter, VectorsWriteWhatFormatNumberGives) {
    // The vector writer takes its own way for floats; a sweep holds it to
    // the same text.
    std::string expected;
    for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += 1000003) {
        std::uint32_t b = static_cast<std::uint32_t>(bits);
        float f;
        std::memcpy(&f, &b, sizeof f);
        WriteVector({f, -f, 1.0f});
        expected.append("<").append(Format(f)).append(",").append(Format(-f)).append(",1>");
    }
    EXPECT_EQ(Written(), expected);
}

// Vectors several at once, alone and as corner texts: texts at a stride,
// four at a time where every coordinate is of the quick form, one by one
// where any of the four is not, and the last ones of a count that is not a
// multiple of four.
TEST(FormatVectors, EachTextAsFormatVectorWritesIt) {
    const float Values[] = {0.0f, -0.0f, 1.0f, 999.0f, 0.5f, 1.0f / 128, std::nextafter(1.0f / 128, 1.0f),
                            std::bit_cast<float>(0x38d1b718u), std::bit_cast<float>(0x38d1b717u),
                            std::bit_cast<float>(0x447a0000u), std::bit_cast<float>(0x4479ffffu), 16777216.0f,
                            1e30f, 1e-45f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    std::vector<point> p;
    std::uint32_t state = 7;
    for (float v : Values)
        for (float sign : {1.0f, -1.0f})
            for (int place = 0; place < 3; ++place) {
                // Quick neighbours of either sign around each value.
                point q = {0.25f, -3.5f, 12.125f};
                for (float* c : {&q.x, &q.y, &q.z}) {
                    state = state * 1664525u + 1013904223u;
                    if (state >> 31) *c = -*c;
                }
                (&q.x)[place] = sign * v;
                p.push_back(q);
            }
    for (int extra = 0; extra < 3; ++extra) p.push_back({static_cast<float>(extra), 0.75f, -1.0f});
    constexpr std::ptrdiff_t Stride = 112;  // room for the longest text and more
    for (std::size_t count : {p.size(), p.size() - 1, p.size() - 2, std::size_t{3}, std::size_t{0}}) {
        SCOPED_TRACE(count);
        std::vector<char> text(count * Stride + VectorTextSize, 'X');
        std::vector<int> length(count * Stride / sizeof(int) + 1, -1);
        FormatVectors(p.data(), static_cast<std::int32_t>(count), text.data(), Stride, length.data());
        for (std::size_t k = 0; k < count; ++k) {
            char want[VectorTextSize];
            const int n = FormatVector(p[k], want);
            const int got = length[k * Stride / sizeof(int)];
            ASSERT_EQ(got, n) << k;
            EXPECT_EQ(std::string(text.data() + k * Stride, got), want) << k;
        }
        // The corner texts of the same vertices, with each vector turned
        // about as its normal (other signs in each lane), and without.
        std::vector<point> n;
        for (const point& q : p) n.push_back({-q.z, q.x, -q.y});
        constexpr std::ptrdiff_t CornerStride = 2 * VectorTextSize + 4;
        for (const point* normals : {static_cast<const point*>(n.data()), static_cast<const point*>(nullptr)}) {
            std::vector<char> corners(count * CornerStride + CornerStride, 'X');
            std::vector<int> sizes(count * CornerStride / sizeof(int) + 1, -1);
            FormatCornerTexts(p.data(), normals, static_cast<std::int32_t>(count), corners.data(), CornerStride,
                              sizes.data());
            for (std::size_t k = 0; k < count; ++k) {
                char a[VectorTextSize], b[VectorTextSize];
                FormatVector(p[k], a);
                std::string want = std::string(a) + ", ";
                if (normals) {
                    FormatVector(normals[k], b);
                    want += std::string(b) + ", ";
                }
                const int got = sizes[k * CornerStride / sizeof(int)];
                ASSERT_EQ(got, static_cast<int>(want.size())) << k;
                EXPECT_EQ(std::string(corners.data() + k * CornerStride, got), want) << k;
            }
        }
    }
}

TEST_F(VectorWriter, VectorsHaveNoBlanks) {
    WriteVector({1.0f, -0.0f, 0.1f});
    PutChar(' ');
    WriteVector({-0.25f, 0x1p24f, 0.0001f});
    WriteNumber(304.8f);
    EXPECT_EQ(Written(), "<1,0,0.1> <-0.25,1.677722e+07,1e-04>304.799988");
}

}  // namespace
