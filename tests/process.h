// Test support: run the built trivex (or any program) in a folder of its
// own and collect its exit status, standard output and standard error.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace TrivexTest {

struct RunResult {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out, err;
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

// A new empty folder under the test temp dir.
inline std::filesystem::path ScratchDir(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / ("trivex_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs program with args in dir; standard input is /dev/null, or the file
// `in` names.
inline RunResult RunIn(const std::filesystem::path& dir, const std::string& program,
                       const std::vector<std::string>& args, const std::string& in = "/dev/null") {
    std::string out = (dir / ".stdout").string(), err = (dir / ".stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(dir);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    RunResult r;
    if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int st = 0;
        waitpid(pid, &st, 0);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    std::filesystem::current_path(cwd);
    posix_spawn_file_actions_destroy(&actions);
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
}

inline RunResult RunTrivexIn(const std::filesystem::path& dir, const std::vector<std::string>& args,
                             const std::string& in = "/dev/null") {
    return RunIn(dir, TRIVEX_BINARY, args, in);
}

// The sample drawing and every end-to-end fixture, in name order.
inline std::vector<std::filesystem::path> FixtureDrawings() {
    namespace fs = std::filesystem;
    std::vector<fs::path> files = {fs::path(TRIVEX_SOURCE_DIR) / "samples" / "SAMPLE.DXF"};
    for (const auto& e : fs::directory_iterator(fs::path(TRIVEX_SOURCE_DIR) / "tests" / "cases"))
        if (e.path().extension() == ".DXF") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace TrivexTest
