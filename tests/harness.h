// Test support: point In at text, capture Out and the console, and reset
// the program's globals as at start-up.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "dxf/group.h"
#include "dxf/readers.h"
#include "options.h"
#include "pov/output.h"
#include "pov/povout.h"
#include "pov/scene.h"
#include "records.h"
#include "run.h"

namespace TrivexTest {

// Every global as at program start (run.h lists them).
using Trivex::ResetProgram;

// One group as DXF writes it: the code right-justified in three columns.
inline std::string Grp(int code, const std::string& value) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d\n", code);
    return text + value + "\n";
}
inline std::string Grp(int code, int value) { return Grp(code, std::to_string(value)); }

inline void ExpectPoint(Trivex::point p, float x, float y, float z) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}

struct Converter : ::testing::Test {
    std::string Text;       // the DXF input
    std::string Scene;      // what was written to Out
    std::stringstream Console, Errors;
    std::streambuf* SavedOut = nullptr;
    std::streambuf* SavedErr = nullptr;

    void SetUp() override {
        ResetProgram();
        SavedOut = std::cout.rdbuf(Console.rdbuf());
        SavedErr = std::cerr.rdbuf(Errors.rdbuf());
        Trivex::AttachOutput(&Scene);
    }
    void TearDown() override {
        Trivex::CloseOutput();
        Trivex::CloseInput();
        std::cout.rdbuf(SavedOut);
        std::cerr.rdbuf(SavedErr);
    }
    // Inside EXPECT_EXIT: both console streams to the real standard error,
    // which is what the death test matches.
    void ConsoleToStderr() {
        std::cout.rdbuf(SavedErr);
        std::cerr.rdbuf(SavedErr);
    }
    // Reads from this text from now on.
    void Input(const std::string& text) {
        Text = text;
        Trivex::AttachInput(Text.data(), Text.size());
        Trivex::Group = {};
    }
    // Everything written so far, line ends as stored (CR LF).
    std::string Written() {
        Trivex::FlushOutput();
        return Scene;
    }
    // The same with CR LF shown as LF, for readable expectations.
    std::string WrittenLF() {
        std::string s = Written(), r;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
            r += s[i];
        }
        return r;
    }
};

}  // namespace TrivexTest
