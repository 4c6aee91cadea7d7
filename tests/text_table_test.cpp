// The text table: every text found again by its exact bytes and length, a
// text that only starts like a held one (or that a held one starts) not
// found, also when the shorter one ends the table's block; the same
// numbers whatever the hash key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pov/keyed_hash.h"
#include "pov/text_table.h"

using namespace Trivex;

namespace {

struct TableOf {
    TextTable_Type t;
    ~TableOf() { ClearTextTable(t); }
};

// 15 texts of 255 characters, one of 253 and "A" fill the first 4096-byte
// block exactly, so that "A" and its NUL are its last two bytes. A 255
// character text starting with "A" whose search starts at the slot of "A"
// (found by trying) must be compared within "A"'s own length: read on,
// it would run 254 bytes past the block (AddressSanitizer catches that in
// the sanitized build; here the result must be right).
TEST(TextTable, ALongTextMeetsTheShortOneAtTheEndOfTheBlock) {
    TableOf table;
    TextTable_Type& t = table.t;
    std::vector<std::string> held;
    for (int k = 0; k < 15; ++k) held.push_back(std::string(255, static_cast<char>('a' + k)));
    held.push_back(std::string(253, 'z'));
    held.push_back("A");
    for (const auto& s : held) AddText(t, s.data(), s.size());
    ASSERT_EQ(t.used, 4096u);
    ASSERT_EQ(t.size, 4096u);
    const std::uint32_t last = static_cast<std::uint32_t>(held.size() - 1);
    ASSERT_EQ(LengthOf(t, last), 1u);
    const std::uint32_t home = HomeOf(t, "A", 1);
    std::string probe;
    for (int i = 0; i < 100000 && probe.empty(); ++i) {
        std::string s(255, 'A');
        const std::string digits = std::to_string(i);
        s.replace(1, digits.size(), digits);
        if (HomeOf(t, s.data(), s.size()) == home) probe = s;
    }
    ASSERT_FALSE(probe.empty());
    EXPECT_EQ(FindText(t, probe.data(), probe.size()), -1);
    EXPECT_EQ(FindText(t, "A", 1), static_cast<std::int64_t>(last));
    EXPECT_EQ(FindText(t, "AA", 2), -1);
    EXPECT_EQ(FindText(t, "", 0), -1);
    for (std::uint32_t n = 0; n < held.size(); ++n) {
        EXPECT_EQ(FindText(t, held[n].data(), held[n].size()), static_cast<std::int64_t>(n));
        EXPECT_EQ(LengthOf(t, n), held[n].size());
        // Cut short by one, and one longer: neither is held.
        if (held[n].size() > 1) {
            EXPECT_EQ(FindText(t, held[n].data(), held[n].size() - 1), -1);
        }
        std::string longer = held[n];
        longer.push_back('!');
        EXPECT_EQ(FindText(t, longer.data(), longer.size()), -1);
    }
}

// Numbers follow the order of adding, not the key: a table filled under
// two keys numbers and finds alike, through its growth from 128 slots.
TEST(TextTable, NumbersDoNotDependOnTheKey) {
    const HashKey_Type saved = HashKey;
    std::vector<std::string> texts;
    for (int i = 0; i < 5000; ++i) texts.push_back(std::to_string(i * 7919 % 10007).append("T"));
    for (int round = 0; round < 2; ++round) {
        NewHashKey();
        TableOf table;
        for (std::uint32_t n = 0; n < texts.size(); ++n) {
            ASSERT_EQ(FindText(table.t, texts[n].data(), texts[n].size()), -1);
            ASSERT_EQ(AddText(table.t, texts[n].data(), texts[n].size()), n);
        }
        for (std::uint32_t n = 0; n < texts.size(); ++n)
            ASSERT_EQ(FindText(table.t, texts[n].data(), texts[n].size()), static_cast<std::int64_t>(n));
    }
    HashKey = saved;
}

// Texts that differ only after a run of zero bytes, or in length alone
// (the last word is filled with zeros), hash apart.
TEST(KeyedHash, LengthAndTrailingZerosCount) {
    const char zeros[8] = {};
    EXPECT_NE(HashBytes(zeros, 1), HashBytes(zeros, 2));
    EXPECT_NE(HashBytes(zeros, 4), HashBytes(zeros, 8));
    EXPECT_NE(HashBytes("ab", 2), HashBytes("ab\0", 3));
    EXPECT_EQ(HashBytes("abcdefg", 7), HashBytes(std::string("abcdefg").c_str(), 7));
    const std::uint32_t w[3] = {1, 2, 3}, v[3] = {1, 2, 4};
    EXPECT_NE(HashWords(w, 3), HashWords(v, 3));
    EXPECT_NE(HashWords(w, 2), HashWords(w, 3));
}

#if defined(__SSE2__)
// Four triples hashed at once in the vector unit give HashTriple's top
// bits, under any key, for words with any bits set.
TEST(KeyedHash, FourTriplesAtOnceAsEachAlone) {
    const HashKey_Type saved = HashKey;
    std::uint64_t state = 88172645463325252u;
    auto next = [&state] {  // xorshift
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        return state;
    };
    for (int round = 0; round < 200; ++round) {
        if (round % 20 == 0) NewHashKey();
        if (round == 100) HashKey.triple[0] = HashKey.triple[1] = HashKey.triple[2] = HashKey.triple[3] = ~0ull;
        std::uint32_t w[12];
        for (std::uint32_t& v : w) v = static_cast<std::uint32_t>(next() >> (next() % 33));
        if (round % 3 == 0) w[round % 12] = 0xffffffffu;
        const TripleLanes_Type k = TripleLanes();
        auto load = [&w](int at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + at)); };
        std::uint32_t got[4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(got), HashTriples4(k, load(0), load(4), load(8)));
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(got[t], static_cast<std::uint32_t>(HashTriple(w[3 * t], w[3 * t + 1], w[3 * t + 2]) >> 32))
                << round << " " << t;
    }
    HashKey = saved;
}
#endif

}  // namespace
