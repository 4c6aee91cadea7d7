// Every finite float through the number format, both float ways (FormatNumber
// and FormatCoordinate) and the vector writers against the long double steps
// (FormatNumberExtended) and against the steps written out digit by digit
// (number_steps.h). One thread per core; prints the count checked and the
// first mismatches in full. Exit 0 only with no mismatch and, over the
// whole range, every one of the 4,278,190,080 finite floats checked. CI
// runs it (.ci/run); ctest does not, so that the test command stays quick.
// Usage: number_exhaustive [first-bits last-bits] (hex, default all 2^32).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "number_steps.h"
#include "pov/povout.h"

namespace {

std::atomic<std::uint64_t> Checked{0}, Mismatches{0};
std::mutex Print;

void Report(std::uint32_t bits, const char* what, const char* got, const char* want) {
    std::uint64_t n = ++Mismatches;
    if (n > 20) return;
    std::lock_guard<std::mutex> lock(Print);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    std::printf("mismatch %08" PRIx32 " (%a) %s: \"%s\", expected \"%s\"\n", bits, static_cast<double>(f), what, got,
                want);
}

void Check(std::uint64_t first, std::uint64_t last) {
    std::uint64_t checked = 0;
    for (std::uint64_t b = first; b <= last; ++b) {
        const std::uint32_t bits = static_cast<std::uint32_t>(b);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f)) continue;
        // Guard bytes past the text catch a way that writes beyond 32.
        char number[48], coordinate[48], extended[48], literal[48];
        std::memset(number, 'X', sizeof number);
        std::memset(coordinate, 'X', sizeof coordinate);
        int n1 = Trivex::FormatNumber(f, number);
        int n2 = Trivex::FormatCoordinate(f, coordinate);
        Trivex::FormatNumberExtended(f, extended);
        TrivexTest::StepsText(f, literal);
        if (std::strcmp(extended, literal) != 0) Report(bits, "long double steps", extended, literal);
        if (std::strcmp(number, literal) != 0 || n1 != static_cast<int>(std::strlen(number)))
            Report(bits, "FormatNumber", number, literal);
        if (std::strcmp(coordinate, literal) != 0 || n2 != static_cast<int>(std::strlen(coordinate)))
            Report(bits, "FormatCoordinate", coordinate, literal);
        // Each lane of the vector writer sees every float too.
        char vector[3 * 48], expected[4 * 48];
        Trivex::FormatVector({f, -f, f}, vector);
        const char* negated = f == 0 ? "0" : literal[0] == '-' ? literal + 1 : nullptr;
        std::snprintf(expected, sizeof expected, "<%s,%s%s,%s>", literal, negated ? "" : "-",
                      negated ? negated : literal, literal);
        if (std::strcmp(vector, expected) != 0) Report(bits, "FormatVector", vector, expected);
        // And each lane of the four vectors at once, which puts f in every
        // lane of each of its registers, alone and as the corner texts of
        // four vertices with f as position and normal.
        const Trivex::point four[4] = {{f, -f, f}, {f, -f, f}, {f, -f, f}, {f, -f, f}};
        constexpr int Text = Trivex::VectorTextSize, Corner = 2 * Trivex::VectorTextSize + 4;
        char texts[4 * Text], corners[4 * Corner], pair[Corner];
        int lengths[4 * Text / sizeof(int)], cornerLengths[4 * Corner / sizeof(int)];
        Trivex::FormatVectors(four, 4, texts, Text, lengths);
        Trivex::FormatCornerTexts(four, four, 4, corners, Corner, cornerLengths);
        const int v = static_cast<int>(std::strlen(expected));
        std::memcpy(pair, expected, v);
        std::memcpy(pair + v, ", ", 2);
        std::memcpy(pair + v + 2, expected, v);
        std::memcpy(pair + 2 * v + 2, ", ", 3);
        for (int k = 0; k < 4; ++k) {
            const int n = lengths[k * Text / sizeof(int)], m = cornerLengths[k * Corner / sizeof(int)];
            if (n != v || std::memcmp(texts + k * Text, expected, v) != 0) {
                texts[k * Text + (n > 0 && n < Text ? n : 0)] = '\0';
                Report(bits, "FormatVectors", texts + k * Text, expected);
            }
            if (m != 2 * v + 4 || std::memcmp(corners + k * Corner, pair, 2 * v + 4) != 0) {
                corners[k * Corner + (m > 0 && m < Corner ? m : 0)] = '\0';
                Report(bits, "FormatCornerTexts", corners + k * Corner, pair);
            }
        }
        bool past = false;
        for (int i = 32; i < 48; ++i) past |= number[i] != 'X' || coordinate[i] != 'X';
        if (past) Report(bits, "wrote past 32 bytes", number, literal);
        ++checked;
    }
    Checked += checked;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t first = 0, last = 0xffffffffu;
    if (argc == 3) {
        first = std::strtoull(argv[1], nullptr, 16);
        last = std::strtoull(argv[2], nullptr, 16);
    }
    const unsigned Threads = std::max(1u, std::thread::hardware_concurrency());
    // Small interleaved chunks: the slow exponents are spread over all.
    const std::uint64_t Chunk = 1 << 16;
    const auto start = std::chrono::steady_clock::now();
    std::atomic<std::uint64_t> next{first};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < Threads; ++t)
        pool.emplace_back([&] {
            for (;;) {
                std::uint64_t from = next.fetch_add(Chunk);
                if (from > last) return;
                Check(from, std::min(last, from + Chunk - 1));
            }
        });
    for (auto& t : pool) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("checked %" PRIu64 " finite floats from %08" PRIx64 " to %08" PRIx64 " in %u threads, %.1f s: %" PRIu64
                " mismatches\n",
                Checked.load(), first, last, Threads, seconds, Mismatches.load());
    // Two signs, 255 finite exponents (0, of the zeros and subnormals, to
    // 254), 2^23 fractions each.
    const std::uint64_t AllFinite = 2ull * 255 * (1ull << 23);
    if (argc != 3 && Checked.load() != AllFinite) {
        std::printf("expected %" PRIu64 " finite floats\n", AllFinite);
        return 1;
    }
    return Mismatches.load() == 0 ? 0 : 1;
}
