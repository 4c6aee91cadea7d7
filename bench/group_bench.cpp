// The group reader alone over about 100 MB of 3DFACE groups in memory.
#include <benchmark/benchmark.h>

#include <cstring>

#include "drawing_gen.h"
#include "dxf/group.h"

// The text is built once, on the first call, and lives until the program ends, so the input can be
// attached to its bytes without a copy here.
static const std::string& Drawing() {
    static std::string text = [] {
        TrivexBench::Random r;
        std::string s = TrivexBench::Head();
        while (s.size() < 100u * 1000 * 1000) TrivexBench::Face(s, r);
        // Tail supplies the "EOF" value that ends the loop in ReadToEof.
        return s + TrivexBench::Tail();
    }();
    return text;
}

// Every group of In up to its "EOF"; the count.
static long ReadToEof() {
    Trivex::Group = {};
    long groups = 0;
    // The test follows the read, so the EOF group is counted too.
    do {
        Trivex::In >> Trivex::Group;
        ++groups;
    } while (std::strcmp(Trivex::Group.value, "EOF") != 0);
    return groups;
}

static void ReadGroups(benchmark::State& state) {
    const std::string& text = Drawing();
    for (auto _ : state) {
        // Each pass reads to the end, so the input has to be attached afresh to start at the first
        // byte.
        Trivex::AttachInput(text.data(), text.size());
        benchmark::DoNotOptimize(ReadToEof());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadGroups)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same drawing from a file (in the page cache after the first pass).
static void ReadGroupsFromFile(benchmark::State& state) {
    const std::string& text = Drawing();
    static const char* path = "/tmp/trivex_group_bench.dxf";
    if (FILE* f = std::fopen(path, "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    for (auto _ : state) {
        // Opening and closing fall inside the timed loop, so they count towards each pass.
        if (!Trivex::OpenInput(path)) {
            state.SkipWithError("cannot open the generated drawing");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        benchmark::DoNotOptimize(ReadToEof());
        Trivex::CloseInput();
    }
    std::remove(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadGroupsFromFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

static void AssignFloats(benchmark::State& state) {
    const char* values[] = {"123.456000", "0.5", "-1234.567891", "1e-3", "  42.000000", "998.123456"};
    Trivex::Group_Type g;
    float sum = 0;
    for (auto _ : state) {
        for (const char* v : values) {
            // The copy into the group is timed along with the conversion.
            std::strcpy(g.value, v);
            float f;
            Trivex::Assign(f, g);
            sum += f;
        }
    }
    // Using the sum keeps the compiler from dropping the conversions.
    benchmark::DoNotOptimize(sum);
    // The 6 is the number of entries in values and must change with it.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 6));
}
BENCHMARK(AssignFloats);

BENCHMARK_MAIN();
