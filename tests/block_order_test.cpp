// The order of block declarations: a block that places blocks defined
// later waits for them, in memory or, past the bound, in a temporary file;
// placements that close a cycle or name no block are left out; a drawing in
// order is written as read. Whole conversions through ConvertInMemory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "pov/block_order.h"

using namespace Trivex;
using TrivexTest::Grp;

namespace {

// A block: its INSERTs of the blocks named in places, then faces squares.
std::string BlockText(const std::string& name, const std::vector<std::string>& places, int faces) {
    std::string t = Grp(0, "BLOCK") + Grp(8, "0") + Grp(2, name) + Grp(70, 0) + Grp(10, 0) + Grp(20, 0) + Grp(30, 0);
    for (const std::string& p : places)
        t += Grp(0, "INSERT") + Grp(8, "0") + Grp(2, p) + Grp(10, 1) + Grp(20, 0) + Grp(30, 0);
    for (int k = 0; k < faces; ++k)
        t += Grp(0, "3DFACE") + Grp(8, "F") + Grp(10, k) + Grp(20, 0) + Grp(30, 0) + Grp(11, k + 1) + Grp(21, 0) +
             Grp(31, 0) + Grp(12, k + 1) + Grp(22, 1) + Grp(32, 0) + Grp(13, k) + Grp(23, 1) + Grp(33, 0);
    return t + Grp(0, "ENDBLK") + Grp(8, "0");
}

std::string BlockName(int k) {
    char name[16];
    std::snprintf(name, sizeof name, "B%d", k);
    return name;
}

std::string Drawing(const std::string& blocks) {
    return Grp(0, "SECTION") + Grp(2, "BLOCKS") + blocks + Grp(0, "ENDSEC") + Grp(0, "EOF");
}

// "A:B,C B: C:" - block A places B and C, B and C place nothing.
std::string DrawingOf(const std::string& layout) {
    std::istringstream words(layout);
    std::string word, blocks;
    while (words >> word) {
        const std::size_t colon = word.find(':');
        std::vector<std::string> places;
        std::istringstream list(word.substr(colon + 1));
        for (std::string p; std::getline(list, p, ',');) places.push_back(p);
        blocks += BlockText(word.substr(0, colon), places, 1);
    }
    return Drawing(blocks);
}

struct Conversion {
    int status;
    std::string include, errors;
};

Conversion Convert(const std::string& dxf, std::size_t most = std::size_t{64} << 20) {
    ResetProgram();
    HeldMemoryMost = most;
    Conversion c;
    AttachOutput(&c.include);
    std::stringstream errors;
    std::streambuf* saved = std::cerr.rdbuf(errors.rdbuf());
    c.status = ConvertInMemory(dxf.data(), dxf.size());
    std::cerr.rdbuf(saved);
    CloseOutput();
    c.errors = errors.str();
    HeldMemoryMost = std::size_t{64} << 20;
    return c;
}

// The blocks in the order declared.
std::string Declared(const std::string& include) {
    static const std::regex Head(R"(#declare (\S+) = union \{)");
    std::string order;
    for (std::sregex_iterator m(include.begin(), include.end(), Head), end; m != end; ++m) {
        if (!order.empty()) order += ' ';
        order += (*m)[1].str();
    }
    return order;
}

// Each object whose block is not declared before it, as POV-Ray would
// refuse it.
std::vector<std::string> PlacedUndeclared(const std::string& include) {
    static const std::regex Line(R"((?:#declare (\S+) = union \{)|(?:object \{\r\n +(\S+)\r\n))");
    std::set<std::string> declared;
    std::vector<std::string> wrong;
    for (std::sregex_iterator m(include.begin(), include.end(), Line), end; m != end; ++m) {
        if ((*m)[1].matched) declared.insert((*m)[1].str());
        else if (!declared.count((*m)[2].str())) wrong.push_back((*m)[2].str());
    }
    return wrong;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(BlockOrder, EachBlockAfterTheBlocksItPlaces) {
    const struct {
        const char* Blocks;    // as read
        const char* Declared;  // as written
        int LeftOut;           // placements left out
    } Cases[] = {
        {"A: B:A C:B", "A B C", 0},            // in order
        {"A:C B:C C:", "C A B", 0},            // freed together: in the order read
        {"A:B B:C C:", "C B A", 0},            // a chain, freed one by one
        {"A:C B: C:", "B C A", 0},             // one waiting does not hold the next
        {"A:B,C B:D C: D:", "C D B A", 0},     // the last it waits for frees it
        {"A:B B:A", "B A", 1},                 // the placement read last closes the ring
        {"A:A B:A", "A B", 1},                 // a block in itself
        {"A:B B:C C:A D:C", "C B A D", 1},     // a ring of three, and one that waits on it
        {"A:X B:A", "A B", 1},                 // X defined nowhere
        {"A:B,B,B B:", "B A", 0},              // three placements of one block
        {"A:B B:A,A C:A,B", "B A C", 2},       // each placement closing the ring is left out
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Blocks);
        const Conversion r = Convert(DrawingOf(c.Blocks));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(Declared(r.include), c.Declared);
        EXPECT_EQ(PlacedUndeclared(r.include), std::vector<std::string>{});
        EXPECT_EQ(Count(r.errors, "left out"), c.LeftOut) << r.errors;
    }
}

// Blocks that each place the one after them, read last to first, are held
// until the last one read: written, they are the drawing read in order,
// byte for byte, wherever they waited - in memory, in the temporary file,
// or in memory when no temporary file can be made. The large blocks are
// longer than the output buffer.
TEST(BlockOrder, HeldInMemoryOrInTheFileTheSame) {
    for (const int faces : {1, 3000}) {
        const int n = faces == 1 ? 60 : 4;
        SCOPED_TRACE(faces);
        std::vector<std::string> blocks;
        for (int k = 0; k < n; ++k) {
            std::vector<std::string> places;
            if (k > 0) places.push_back(BlockName(k - 1));
            blocks.push_back(BlockText(BlockName(k), places, faces));
        }
        std::string inOrder, reversed;
        for (int k = 0; k < n; ++k) inOrder += blocks[k], reversed += blocks[n - 1 - k];
        const Conversion first = Convert(Drawing(inOrder));
        ASSERT_EQ(first.status, 0);
        EXPECT_EQ(PlacedUndeclared(first.include), std::vector<std::string>{});
        for (const std::size_t most : {std::size_t{64} << 20, std::size_t{1}, std::size_t{5000}}) {
            SCOPED_TRACE(most);
            const Conversion r = Convert(Drawing(reversed), most);
            EXPECT_EQ(r.status, 0);
            EXPECT_TRUE(r.include == first.include);
            EXPECT_EQ(r.errors, first.errors);
        }
        const char* folder = std::getenv("TMPDIR");
        const std::string saved = folder ? folder : "";
        setenv("TMPDIR", "/nonexistent/folder", 1);
        const Conversion r = Convert(Drawing(reversed), 1);
        if (folder) setenv("TMPDIR", saved.c_str(), 1);
        else unsetenv("TMPDIR");
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.include == first.include);
        EXPECT_NE(r.errors.find("Warning : No temporary file for the blocks held back"), std::string::npos);
    }
}

// A drawing cut inside a block: the blocks held back are written when the
// run ends with its error, before nothing is lost, the cut one included.
TEST(BlockOrder, HeldBlocksWrittenWhenTheInputEndsEarly) {
    std::string dxf = Grp(0, "SECTION") + Grp(2, "BLOCKS") + BlockText("A", {"B"}, 1) + BlockText("B", {}, 2);
    dxf.resize(dxf.rfind("ENDBLK") - 5);  // into B's last face
    const Conversion r = Convert(dxf);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Declared(r.include), "B A");
    EXPECT_EQ(Count(r.include, "triangle"), 2 + 2);  // A's face, and B's first
}

// Outside the blocks, an INSERT or a DIMENSION of a block defined nowhere
// before it is left out, named in its warning, escaped.
TEST(BlockOrder, PlacementsOfNoBlockInTheEntities) {
    FullGeometry = 0;
    const std::string entities =
        Grp(0, "SECTION") + Grp(2, "ENTITIES") + Grp(0, "INSERT") + Grp(8, "0") + Grp(2, "A") + Grp(0, "INSERT") +
        Grp(8, "0") + Grp(2, "NO\x1b[2JWHERE") + Grp(0, "DIMENSION") + Grp(8, "0") + Grp(2, "*D7") + Grp(0, "ENDSEC");
    std::string dxf = Drawing(BlockText("A", {}, 1));
    dxf.resize(dxf.size() - Grp(0, "EOF").size());
    dxf += entities + Grp(0, "SECTION") + Grp(2, "BLOCKS") + BlockText("*D7", {}, 1) + Grp(0, "ENDSEC") + Grp(0, "EOF");
    ResetProgram();
    FullGeometry = 1;
    Conversion r;
    AttachOutput(&r.include);
    std::stringstream errors;
    std::streambuf* saved = std::cerr.rdbuf(errors.rdbuf());
    r.status = ConvertInMemory(dxf.data(), dxf.size());
    std::cerr.rdbuf(saved);
    CloseOutput();
    r.errors = errors.str();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Count(r.include, "object {"), 1);
    EXPECT_NE(r.errors.find("Warning : Insert of block \"NO\\x1B[2JWHERE\" left out: no block of that name is "
                            "defined before it.\n"),
              std::string::npos)
        << r.errors;
    EXPECT_NE(r.errors.find("Warning : Dimension of block \"*D7\" left out"), std::string::npos) << r.errors;
    EXPECT_EQ(PlacedUndeclared(r.include), std::vector<std::string>{});
    ResetProgram();
}
