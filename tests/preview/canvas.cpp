// The window test's reference: converts a drawing with the preview on but no
// window, so the picture is drawn into the canvas only, then compares that
// canvas with a picture grabbed from the real window (a binary PPM, the
// canvas scaled by a whole factor). Exit 0 when every pixel matches.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "pov/output.h"
#include "preview/screen.h"
#include "run.h"

using namespace Trivex;

namespace {

std::string ReadAll(const char* path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A binary PPM (P6, maxval 255): width, height and the RGB bytes.
bool ReadPPM(const std::string& data, int& width, int& height, const unsigned char*& pixels) {
    std::size_t at = 0;
    auto number = [&](int& value) {
        while (at < data.size()) {
            if (data[at] == '#') {
                while (at < data.size() && data[at] != '\n') ++at;
            } else if (std::isspace(static_cast<unsigned char>(data[at]))) {
                ++at;
            } else {
                break;
            }
        }
        std::size_t start = at;
        while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at]))) ++at;
        if (start == at) return false;
        value = std::stoi(data.substr(start, at - start));
        return true;
    };
    int maxval = 0;
    if (data.compare(0, 2, "P6") != 0) return false;
    at = 2;
    if (!number(width) || !number(height) || !number(maxval) || maxval != 255) return false;
    ++at;  // the one blank after maxval
    if (data.size() - at < static_cast<std::size_t>(width) * height * 3) return false;
    pixels = reinterpret_cast<const unsigned char*>(data.data() + at);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: trivex_canvas DRAWING GRAB.ppm [+/-options]\n";
        return 2;
    }
    std::vector<char*> args = {argv[0], argv[1], argv[1]};
    std::string graphics = "+g";
    args.push_back(graphics.data());
    for (int i = 3; i < argc; ++i) args.push_back(argv[i]);
    ApplyOptions(static_cast<int>(args.size()), args.data());

    // No OpenScreen: the key waits return at once and nothing is shown.
    std::string drawing = ReadAll(argv[1]), scene;
    ClearScreen();
    AttachOutput(&scene);
    if (ConvertInMemory(drawing.data(), drawing.size()) != 0) {
        std::cerr << "trivex_canvas: the conversion failed\n";
        return 2;
    }

    std::string grab = ReadAll(argv[2]);
    int width = 0, height = 0;
    const unsigned char* pixels = nullptr;
    if (!ReadPPM(grab, width, height, pixels)) {
        std::cerr << "trivex_canvas: " << argv[2] << " is no binary PPM\n";
        return 2;
    }
    int zoom = width / ScreenWidth;
    if (zoom < 1 || width != zoom * ScreenWidth || height != zoom * ScreenHeight) {
        std::cout << "size " << width << "x" << height << " is no whole multiple of 640x480\n";
        return 1;
    }
    long lit[16] = {}, wrong = 0;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) ++lit[Canvas[y][x]];
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t want = Palette[Canvas[y / zoom][x / zoom]];
            const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
            std::uint32_t got = static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
            if (got != want && wrong++ < 5) {
                std::printf("pixel %d,%d: want %06X got %06X\n", x, y, want, got);
            }
        }
    }
    std::printf("zoom %d, white %ld, green %ld, blue %ld, %ld pixels differ\n", zoom, lit[15], lit[2], lit[1], wrong);
    return wrong == 0 ? 0 : 1;
}
