// Four points at once, one in each lane of the SSE2 registers, for the
// vertex normal sums of the mesh readers: the cross product and the unit
// vector of vector.h, lane by lane on the same doubles and floats, so each
// lane is what operator* and Unit give whenever their double way holds;
// where it may not, the caller is told and does the points one by one.
#pragma once
#if defined(__SSE2__)
#include <emmintrin.h>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TRIVEX_WIDE_LANES 1  // the AVX2 way below, for processors that have it
#endif

#include <cstdint>

#include "vector.h"

namespace Trivex {

struct Points4 {
    __m128 x, y, z;
};

// Points base[v[0]] to base[v[3 Stride]], eight bytes and four each, so
// that no load reaches past a point.
template <int Stride = 1, class Index>
inline Points4 Gather4(const point* base, const Index* v) {
    const point *p0 = base + v[0], *p1 = base + v[Stride], *p2 = base + v[2 * Stride], *p3 = base + v[3 * Stride];
    const __m128 a = _mm_loadh_pi(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0))),
                                  reinterpret_cast<const __m64*>(p1));
    const __m128 b = _mm_loadh_pi(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p2))),
                                  reinterpret_cast<const __m64*>(p3));
    const __m128 z = _mm_movelh_ps(_mm_unpacklo_ps(_mm_load_ss(&p0->z), _mm_load_ss(&p1->z)),
                                   _mm_unpacklo_ps(_mm_load_ss(&p2->z), _mm_load_ss(&p3->z)));
    return {_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)), _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)), z};
}

// The lanes back to base[v[0]] to base[v[3 Stride]], which must be four
// points.
template <int Stride = 1, class Index>
inline void Scatter4(point* base, const Index* v, Points4 p) {
    point *p0 = base + v[0], *p1 = base + v[Stride], *p2 = base + v[2 * Stride], *p3 = base + v[3 * Stride];
    const __m128 lo = _mm_unpacklo_ps(p.x, p.y), hi = _mm_unpackhi_ps(p.x, p.y);
    _mm_storel_pi(reinterpret_cast<__m64*>(p0), lo);
    _mm_storeh_pi(reinterpret_cast<__m64*>(p1), lo);
    _mm_storel_pi(reinterpret_cast<__m64*>(p2), hi);
    _mm_storeh_pi(reinterpret_cast<__m64*>(p3), hi);
    _mm_store_ss(&p0->z, p.z);
    _mm_store_ss(&p1->z, _mm_shuffle_ps(p.z, p.z, _MM_SHUFFLE(1, 1, 1, 1)));
    _mm_store_ss(&p2->z, _mm_movehl_ps(p.z, p.z));
    _mm_store_ss(&p3->z, _mm_shuffle_ps(p.z, p.z, _MM_SHUFFLE(3, 3, 3, 3)));
}

inline Points4 operator+(Points4 a, Points4 b) {
    return {_mm_add_ps(a.x, b.x), _mm_add_ps(a.y, b.y), _mm_add_ps(a.z, b.z)};
}

inline Points4 operator-(Points4 a, Points4 b) {
    return {_mm_sub_ps(a.x, b.x), _mm_sub_ps(a.y, b.y), _mm_sub_ps(a.z, b.z)};
}

// Lanes 0-1 and 2-3 as doubles.
inline __m128d LowPair(__m128 f) { return _mm_cvtps_pd(f); }
inline __m128d HighPair(__m128 f) { return _mm_cvtps_pd(_mm_movehl_ps(f, f)); }
inline __m128 FloatsOf(__m128d lo, __m128d hi) { return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi)); }

// RoundsToFloatAlike(r) || r == 0 for the two doubles of r, as a mask of
// their four halves, which a double passes when both are set. The low half
// holds the 29 low bits: (bits & Low) - (HalfWay - Margin) > 2 Margin as
// 64-bit unsigned is ((bits - (HalfWay - Margin)) & Low) > 2 Margin, a value
// below wrapping to the top either way. The high half holds the exponent
// field, at least 1023 - 126 or zero: the field less one, wrapping round
// for 0. Zero is the only double of these sums of products of floats with a
// zero field: a non-zero one is at least 2^-298.
inline __m128i AlikeOrZero(__m128d r) {
    constexpr int Low = (1 << 29) - 1, HalfWay = 1 << 28, Margin = 64, Field = 0x7ff00000, One = 1 << 20;
    const __m128i offset = _mm_and_si128(_mm_sub_epi32(_mm_castpd_si128(r), _mm_setr_epi32(HalfWay - Margin, One, HalfWay - Margin, One)),
                                         _mm_setr_epi32(Low, Field, Low, Field));
    return _mm_cmpgt_epi32(offset, _mm_setr_epi32(2 * Margin, (1023 - 126 - 1) * One - 1, 2 * Margin, (1023 - 126 - 1) * One - 1));
}

inline int AllLanes(__m128i mask) { return _mm_movemask_ps(_mm_castsi128_ps(mask)) == 0xf; }

// a * b - c * d of the pairs, as DifferenceOfProducts takes its doubles.
inline __m128d PairDifference(__m128d a, __m128d b, __m128d c, __m128d d) {
    return _mm_sub_pd(_mm_mul_pd(a, b), _mm_mul_pd(c, d));
}

// The four cross products a * b into c; 1 when every lane took the double
// way, 0 when c is not to be used.
inline int Cross4(Points4 a, Points4 b, Points4& c) {
    const __m128d ax0 = LowPair(a.x), ax1 = HighPair(a.x), ay0 = LowPair(a.y), ay1 = HighPair(a.y);
    const __m128d az0 = LowPair(a.z), az1 = HighPair(a.z), bx0 = LowPair(b.x), bx1 = HighPair(b.x);
    const __m128d by0 = LowPair(b.y), by1 = HighPair(b.y), bz0 = LowPair(b.z), bz1 = HighPair(b.z);
    const __m128d x0 = PairDifference(ay0, bz0, by0, az0), x1 = PairDifference(ay1, bz1, by1, az1);
    const __m128d y0 = PairDifference(az0, bx0, bz0, ax0), y1 = PairDifference(az1, bx1, bz1, ax1);
    const __m128d z0 = PairDifference(ax0, by0, bx0, ay0), z1 = PairDifference(ax1, by1, bx1, ay1);
    const __m128i ok = _mm_and_si128(_mm_and_si128(_mm_and_si128(AlikeOrZero(x0), AlikeOrZero(x1)),
                                                   _mm_and_si128(AlikeOrZero(y0), AlikeOrZero(y1))),
                                     _mm_and_si128(AlikeOrZero(z0), AlikeOrZero(z1)));
    c = {FloatsOf(x0, x1), FloatsOf(y0, y1), FloatsOf(z0, z1)};
    return AllLanes(ok);
}

// The four unit vectors of p into u, as Unit; 1 when every magnitude took
// the double way, 0 when u is not to be used.
inline int Unit4(Points4 p, Points4& u) {
    const __m128d x0 = LowPair(p.x), x1 = HighPair(p.x), y0 = LowPair(p.y), y1 = HighPair(p.y);
    const __m128d z0 = LowPair(p.z), z1 = HighPair(p.z);
    const __m128d r0 = _mm_sqrt_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(x0, x0), _mm_mul_pd(y0, y0)), _mm_mul_pd(z0, z0)));
    const __m128d r1 = _mm_sqrt_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(x1, x1), _mm_mul_pd(y1, y1)), _mm_mul_pd(z1, z1)));
    const __m128 mag = FloatsOf(r0, r1);
    // A zero magnitude gives the zero vector (its quotients are dropped).
    const __m128 keep = _mm_cmpneq_ps(mag, _mm_setzero_ps());
    u = {_mm_and_ps(_mm_div_ps(p.x, mag), keep), _mm_and_ps(_mm_div_ps(p.y, mag), keep),
         _mm_and_ps(_mm_div_ps(p.z, mag), keep)};
    return AllLanes(_mm_and_si128(AlikeOrZero(r0), AlikeOrZero(r1)));
}

// The two ways for the callers' templates: two doubles a register, which
// every x86-64 has, or four, where the processor has AVX2. They give the
// same bits, lane by lane: the same operations on the same values.
struct NarrowLanes {
    static int Cross(Points4 a, Points4 b, Points4& c) { return Cross4(a, b, c); }
    static int Unit(Points4 p, Points4& u) { return Unit4(p, u); }
};

#if defined(TRIVEX_WIDE_LANES)
#define TRIVEX_WIDE __attribute__((target("avx2")))

TRIVEX_WIDE inline __m256i AlikeOrZero(__m256d r) {
    constexpr int Low = (1 << 29) - 1, HalfWay = 1 << 28, Margin = 64, Field = 0x7ff00000, One = 1 << 20;
    constexpr int Least = (1023 - 126 - 1) * One - 1;
    const __m256i offset =
        _mm256_and_si256(_mm256_sub_epi32(_mm256_castpd_si256(r), _mm256_setr_epi32(HalfWay - Margin, One, HalfWay - Margin, One,
                                                                                   HalfWay - Margin, One, HalfWay - Margin, One)),
                         _mm256_setr_epi32(Low, Field, Low, Field, Low, Field, Low, Field));
    return _mm256_cmpgt_epi32(offset,
                              _mm256_setr_epi32(2 * Margin, Least, 2 * Margin, Least, 2 * Margin, Least, 2 * Margin, Least));
}

TRIVEX_WIDE inline int AllLanes(__m256i mask) { return _mm256_movemask_ps(_mm256_castsi256_ps(mask)) == 0xff; }

struct WideLanes {
    TRIVEX_WIDE static int Cross(Points4 a, Points4 b, Points4& c) {
        const __m256d ax = _mm256_cvtps_pd(a.x), ay = _mm256_cvtps_pd(a.y), az = _mm256_cvtps_pd(a.z);
        const __m256d bx = _mm256_cvtps_pd(b.x), by = _mm256_cvtps_pd(b.y), bz = _mm256_cvtps_pd(b.z);
        const __m256d x = _mm256_sub_pd(_mm256_mul_pd(ay, bz), _mm256_mul_pd(by, az));
        const __m256d y = _mm256_sub_pd(_mm256_mul_pd(az, bx), _mm256_mul_pd(bz, ax));
        const __m256d z = _mm256_sub_pd(_mm256_mul_pd(ax, by), _mm256_mul_pd(bx, ay));
        const __m256i ok = _mm256_and_si256(_mm256_and_si256(AlikeOrZero(x), AlikeOrZero(y)), AlikeOrZero(z));
        c = {_mm256_cvtpd_ps(x), _mm256_cvtpd_ps(y), _mm256_cvtpd_ps(z)};
        return AllLanes(ok);
    }
    TRIVEX_WIDE static int Unit(Points4 p, Points4& u) {
        const __m256d x = _mm256_cvtps_pd(p.x), y = _mm256_cvtps_pd(p.y), z = _mm256_cvtps_pd(p.z);
        const __m256d r =
            _mm256_sqrt_pd(_mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(x, x), _mm256_mul_pd(y, y)), _mm256_mul_pd(z, z)));
        const __m128 mag = _mm256_cvtpd_ps(r);
        const __m128 keep = _mm_cmpneq_ps(mag, _mm_setzero_ps());
        u = {_mm_and_ps(_mm_div_ps(p.x, mag), keep), _mm_and_ps(_mm_div_ps(p.y, mag), keep),
             _mm_and_ps(_mm_div_ps(p.z, mag), keep)};
        return AllLanes(AlikeOrZero(r));
    }
};

// 1 when the processor has AVX2 and the operating system keeps its registers.
inline int HasWideLanes() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}
#endif

}  // namespace Trivex
#endif
