// FormatNumber and FormatCoordinate alone over fixed tables of floats: the
// coordinates and normal components a drawing holds, and floats of every
// exponent (most of them in the scientific form); FormatVector over the
// vectors of faces and meshes, written one after another.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pov/povout.h"

namespace {

std::uint64_t Next(std::uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

// Coordinates up to 1000 with six decimals, small heights, and normal
// components in [-1, 1], as the generated drawings have them.
const std::vector<float>& Drawing() {
    static const std::vector<float> table = [] {
        std::vector<float> t;
        std::uint64_t state = 0x9E3779B97F4A7C15u;
        for (int i = 0; i < 4096; ++i) {
            double u = static_cast<double>(Next(state) >> 11) * 0x1p-53;
            switch (i % 4) {
                case 0: t.push_back(static_cast<float>(1000 * u)); break;
                case 1: t.push_back(static_cast<float>(100 * u)); break;
                case 2: t.push_back(static_cast<float>(2 * u - 1)); break;
                default: t.push_back(static_cast<float>(static_cast<int>(1000 * u))); break;
            }
        }
        return t;
    }();
    return table;
}

// Random bit patterns: every exponent alike.
const std::vector<float>& AnyExponent() {
    static const std::vector<float> table = [] {
        std::vector<float> t;
        std::uint64_t state = 0x2545F4914F6CDD1Du;
        while (t.size() < 4096) {
            std::uint32_t bits = static_cast<std::uint32_t>(Next(state));
            float f;
            std::memcpy(&f, &bits, sizeof f);
            if (f == f && f - f == 0) t.push_back(f);
        }
        return t;
    }();
    return table;
}

template <const std::vector<float>& (*Table)(), int (*Way)(float, char*)>
void Run(benchmark::State& state) {
    const std::vector<float>& table = Table();
    char text[32];
    for (auto _ : state)
        for (float f : table) {
            benchmark::DoNotOptimize(Way(f, text));
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * table.size()));
}

// Vectors as the writers put them, one after the other into a buffer: each
// text starts where the one before ended, so its length is on the path.
// Faces: coordinates below 1000 with six decimals; meshes: whole grid
// positions, heights below 1 and unit normals.
const std::vector<Trivex::point>& Vectors(bool mesh) {
    static std::vector<Trivex::point> tables[2];
    std::vector<Trivex::point>& t = tables[mesh];
    if (t.empty()) {
        std::uint64_t state = mesh ? 0x6A09E667F3BCC909u : 0xBB67AE8584CAA73Bu;
        auto u = [&] { return static_cast<double>(Next(state) >> 11) * 0x1p-53; };
        for (int i = 0; i < 4096; ++i) {
            if (!mesh) {
                t.push_back({static_cast<float>(1000 * u()), static_cast<float>(1000 * u()), static_cast<float>(100 * u())});
            } else if (i % 2 == 0) {
                t.push_back({static_cast<float>(i / 64 % 40), static_cast<float>(i % 64), static_cast<float>(u())});
            } else {
                const double x = 2 * u() - 1, y = 2 * u() - 1;
                const double z = x * x + y * y < 1 ? std::sqrt(1 - x * x - y * y) : 0.5;
                t.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
            }
        }
    }
    return t;
}

template <bool Mesh>
void Stream(benchmark::State& state) {
    const std::vector<Trivex::point>& table = Vectors(Mesh);
    static char buffer[4096 * Trivex::VectorTextSize];
    for (auto _ : state) {
        char* s = buffer;
        for (const Trivex::point& p : table) s += Trivex::FormatVector(p, s);
        benchmark::DoNotOptimize(s);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * table.size()));
}

// The coordinates of faces the same way, one number after another.
void CoordinateStream(benchmark::State& state) {
    const std::vector<Trivex::point>& table = Vectors(false);
    static char buffer[4096 * 3 * 32];
    for (auto _ : state) {
        char* s = buffer;
        for (const Trivex::point& p : table) {
            s += Trivex::FormatCoordinate(p.x, s);
            s += Trivex::FormatCoordinate(p.y, s);
            s += Trivex::FormatCoordinate(p.z, s);
        }
        benchmark::DoNotOptimize(s);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * table.size()));
}

int Number(float f, char* text) { return Trivex::FormatNumber(f, text); }
int Coordinate(float f, char* text) { return Trivex::FormatCoordinate(f, text); }
int Extended(float f, char* text) { return Trivex::FormatNumberExtended(f, text); }

}  // namespace

BENCHMARK(Run<Drawing, Number>)->Name("FormatNumber/drawing");
BENCHMARK(Run<Drawing, Coordinate>)->Name("FormatCoordinate/drawing");
BENCHMARK(Run<Drawing, Extended>)->Name("FormatNumberExtended/drawing");
BENCHMARK(Run<AnyExponent, Number>)->Name("FormatNumber/any_exponent");
BENCHMARK(Run<AnyExponent, Coordinate>)->Name("FormatCoordinate/any_exponent");

BENCHMARK(CoordinateStream)->Name("FormatCoordinate/faces");
BENCHMARK(Stream<false>)->Name("FormatVector/faces");
BENCHMARK(Stream<true>)->Name("FormatVector/mesh");

BENCHMARK_MAIN();
