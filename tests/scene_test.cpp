// The ready scene (option r): the bounding box kept while the include is
// written, the layer colours of the LAYER table, the textures, camera and
// lights of the scene, and an include that is the same with or without it.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "pov/bounds.h"
#include "pov/names.h"

using namespace Trivex;
using TrivexTest::Converter;
using TrivexTest::Grp;
using ReadyScene_ = Converter;

namespace {

std::string Section(const std::string& name, const std::string& body) {
    return Grp(0, "SECTION") + Grp(2, name) + body + Grp(0, "ENDSEC");
}

std::string Face(const std::string& layer, point a, point b, point c) {
    auto n = [](float v) { return std::to_string(v); };
    return Grp(0, "3DFACE") + Grp(8, layer) + Grp(10, n(a.x)) + Grp(20, n(a.y)) + Grp(30, n(a.z)) +
           Grp(11, n(b.x)) + Grp(21, n(b.y)) + Grp(31, n(b.z)) + Grp(12, n(c.x)) + Grp(22, n(c.y)) +
           Grp(32, n(c.z)) + Grp(13, n(c.x)) + Grp(23, n(c.y)) + Grp(33, n(c.z));
}

std::string Layer(const std::string& name, const std::string& colour) {
    return Grp(0, "LAYER") + Grp(2, name) + Grp(70, 0) + (colour.empty() ? "" : Grp(62, colour)) +
           Grp(6, "CONTINUOUS");
}

std::string View(const std::string& name, point direction) {
    return Grp(0, "VIEW") + Grp(2, name) + Grp(70, 0) + Grp(40, "10") + Grp(41, "10") +
           Grp(11, std::to_string(direction.x)) + Grp(21, std::to_string(direction.y)) +
           Grp(31, std::to_string(direction.z)) + Grp(12, "0") + Grp(22, "0") + Grp(32, "0");
}

std::string Tables(const std::string& layers, const std::string& views) {
    std::string t = Grp(0, "TABLE") + Grp(2, "LAYER") + Grp(70, 1) + layers + Grp(0, "ENDTAB");
    if (!views.empty()) t += Grp(0, "TABLE") + Grp(2, "VIEW") + Grp(70, 1) + views + Grp(0, "ENDTAB");
    return Section("TABLES", t + Grp(0, "TABLE") + Grp(2, "UCS") + Grp(70, 0) + Grp(0, "ENDTAB"));
}

// Three blocks: UNIT of one face, PAIR holding UNIT placed at x 10, and
// UNUSED, which nothing places.
std::string Blocks() {
    return Section("BLOCKS", Grp(0, "BLOCK") + Grp(8, "0") + Grp(2, "UNIT") + Grp(70, 0) +
                                 Face("PART", {0, 0, 0}, {1, 0, 0}, {1, 1, 1}) + Grp(0, "ENDBLK") + Grp(0, "BLOCK") +
                                 Grp(8, "0") + Grp(2, "PAIR") + Grp(70, 0) + Grp(0, "INSERT") + Grp(8, "0") +
                                 Grp(2, "UNIT") + Grp(10, "10") + Grp(20, "0") + Grp(30, "0") + Grp(0, "ENDBLK") +
                                 Grp(0, "BLOCK") + Grp(8, "0") + Grp(2, "UNUSED") + Grp(70, 0) +
                                 Face("PART", {-500, 0, 0}, {0, 0, 0}, {0, 1, 0}) + Grp(0, "ENDBLK"));
}

const std::string FaceEntity = Face("WALL", {0, 0, 0}, {2, 0, 0}, {2, 3, 0});
const std::string ScaledUnit = Grp(0, "INSERT") + Grp(8, "DOORS") + Grp(2, "UNIT") + Grp(10, "5") + Grp(20, "6") +
                               Grp(30, "7") + Grp(41, "-2") + Grp(42, "3") + Grp(43, "4");
const std::string MovedPair = Grp(0, "INSERT") + Grp(8, "DOORS") + Grp(2, "PAIR") + Grp(10, "0") + Grp(20, "0") +
                              Grp(30, "-1") + Grp(41, "1") + Grp(42, "1") + Grp(43, "1");
const std::string Disc = Grp(0, "CIRCLE") + Grp(8, "PIPES") + Grp(10, "-4") + Grp(20, "0") + Grp(30, "0") +
                         Grp(40, "0.5");
const std::string Cylinder = Grp(0, "CIRCLE") + Grp(8, "PIPES") + Grp(10, "0") + Grp(20, "-3") + Grp(30, "0") +
                             Grp(40, "1") + Grp(39, "9");

// A polyface mesh of one face on three of its four vertices: the unused
// one, far out, is written by no triangle.
std::string Polyface() {
    std::string s = Grp(0, "POLYLINE") + Grp(8, "MESHES") + Grp(66, 1) + Grp(70, 64) + Grp(71, 4) + Grp(72, 1);
    const char* const at[4][3] = {{"0", "0", "0"}, {"1", "0", "0"}, {"0", "1", "5"}, {"90", "90", "90"}};
    for (const auto& v : at)
        s += Grp(0, "VERTEX") + Grp(8, "MESHES") + Grp(10, v[0]) + Grp(20, v[1]) + Grp(30, v[2]) + Grp(70, 192);
    return s + Grp(0, "VERTEX") + Grp(8, "MESHES") + Grp(70, 128) + Grp(71, 1) + Grp(72, 2) + Grp(73, 3) +
           Grp(0, "SEQEND");
}

// All of them at the top level.
std::string Geometry() {
    return Blocks() + Section("ENTITIES", FaceEntity + ScaledUnit + MovedPair + Disc + Cylinder);
}

// A name's number first: entering it may move SceneNames.
Box_Type BoxOf(const char* name) {
    const std::uint32_t n = NameNumber(name, AsBlock);
    return SceneNames[n].box;
}

void ExpectBox(const Box_Type& b, point low, point high) {
    TrivexTest::ExpectPoint(b.min, low.x, low.y, low.z);
    TrivexTest::ExpectPoint(b.max, high.x, high.y, high.z);
}

TEST_F(ReadyScene_, BoxOfTrianglesCirclesAndPlacedBlocks) {
    const struct {
        const char* What;
        std::string Entities;
        point Low, High;
    } Cases[] = {
        {"a face: its corners", FaceEntity, {0, 0, 0}, {2, 3, 0}},
        {"a disc: the ball of its radius", Disc, {-4.5f, -0.5f, -0.5f}, {-3.5f, 0.5f, 0.5f}},
        {"a cylinder: both ends' balls", Cylinder, {-1, -4, -1}, {1, -2, 10}},
        {"UNIT, |scale| (2, 3, 4), at (5, 6, 7)", ScaledUnit, {5, 6, 7}, {7, 9, 11}},
        {"PAIR, its UNIT at x 10, at z -1", MovedPair, {10, 0, -1}, {11, 1, 0}},
        {"a polyface mesh: the vertices its faces use", Polyface(), {0, 0, 0}, {1, 1, 5}},
        {"all of them", FaceEntity + ScaledUnit + MovedPair + Disc + Cylinder, {-4.5f, -4, -1}, {11, 9, 11}},
    };
    // With +m the faces go out as mesh2: the same box.
    for (int mesh2 = 0; mesh2 < 2; ++mesh2) {
    for (const auto& c : Cases) {
        SCOPED_TRACE(std::string(c.What) + (mesh2 ? " +m" : ""));
        ResetProgram();
        ReadyScene = 1;
        Mesh2Output = static_cast<std::int16_t>(mesh2);
        const std::string drawing = Blocks() + Section("ENTITIES", c.Entities) + Grp(0, "EOF");
        std::string include;
        AttachOutput(&include);
        ASSERT_EQ(ConvertInMemory(drawing.data(), drawing.size()), 0);
        ExpectBox(SceneBox, c.Low, c.High);
        ExpectBox(BoxOf("UNIT"), {0, 0, 0}, {1, 1, 1});
        ExpectBox(BoxOf("PAIR"), {10, 0, 0}, {11, 1, 1});
        ExpectBox(BoxOf("UNUSED"), {-500, 0, 0}, {0, 1, 0});
        EXPECT_EQ(BoxInUse, &SceneBox);
    }
    }
}

// With full geometry an INSERT is placed by its signed scale, rotation,
// insertion point and extrusion frame, and a block's base point is
// subtracted: the box follows each.
TEST_F(ReadyScene_, BoxOfBlocksPlacedWithFullGeometry) {
    const std::string unit = Grp(0, "BLOCK") + Grp(8, "0") + Grp(2, "UNIT") + Grp(70, 0) + Grp(10, "0") +
                             Grp(20, "0") + Grp(30, "0") + Face("PART", {0, 0, 0}, {1, 0, 0}, {1, 1, 1}) +
                             Grp(0, "ENDBLK");
    const std::string based = Grp(0, "BLOCK") + Grp(8, "0") + Grp(2, "BASED") + Grp(70, 0) + Grp(10, "1") +
                              Grp(20, "0") + Grp(30, "0") + Face("PART", {0, 0, 0}, {1, 0, 0}, {1, 1, 1}) +
                              Grp(0, "ENDBLK");
    const struct {
        const char* What;
        std::string Insert;
        point Low, High;
    } Cases[] = {
        // Mirrored in x to -1..0, turned a quarter: x -1..0 from y, y -1..0 from x; then moved.
        {"mirrored, turned, moved",
         Grp(0, "INSERT") + Grp(8, "0") + Grp(2, "UNIT") + Grp(10, "5") + Grp(20, "0") + Grp(30, "0") +
             Grp(41, "-1") + Grp(50, "90"),
         {4, -1, 0}, {5, 0, 1}},
        // Extrusion (0, 0, -1): the frame's x is the world's -x, its z the world's -z.
        {"upside down",
         Grp(0, "INSERT") + Grp(8, "0") + Grp(2, "UNIT") + Grp(10, "0") + Grp(20, "0") + Grp(30, "0") +
             Grp(210, "0") + Grp(220, "0") + Grp(230, "-1"),
         {-1, 0, -1}, {0, 1, 0}},
        // Two columns 3 apart: x 0..1 and 3..4.
        {"an array",
         Grp(0, "INSERT") + Grp(8, "0") + Grp(2, "UNIT") + Grp(10, "0") + Grp(20, "0") + Grp(30, "0") +
             Grp(70, "2") + Grp(44, "3"),
         {0, 0, 0}, {4, 1, 1}},
        {"its base point at x 1",
         Grp(0, "INSERT") + Grp(8, "0") + Grp(2, "BASED") + Grp(10, "0") + Grp(20, "0") + Grp(30, "0"),
         {-1, 0, 0}, {0, 1, 1}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.What);
        ResetProgram();
        ReadyScene = 1;
        FullGeometry = 1;
        const std::string drawing =
            Section("BLOCKS", unit + based) + Section("ENTITIES", c.Insert) + Grp(0, "EOF");
        std::string include;
        AttachOutput(&include);
        ASSERT_EQ(ConvertInMemory(drawing.data(), drawing.size()), 0);
        // Exact to the float, but for the turns' rounding.
        const Box_Type& b = SceneBox;
        const float got[6] = {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z};
        const float want[6] = {c.Low.x, c.Low.y, c.Low.z, c.High.x, c.High.y, c.High.z};
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(got[k], want[k], 1e-6) << k;
    }
}

// An INSERT of a block that was never declared adds nothing, with full
// geometry or without, also as the first name of the drawing.
TEST_F(ReadyScene_, InsertOfAnUndeclaredBlock) {
    for (int full = 0; full < 2; ++full) {
        SCOPED_TRACE(full);
        ResetProgram();
        ReadyScene = 1;
        FullGeometry = static_cast<std::int16_t>(full);
        const std::string drawing =
            Section("ENTITIES", Grp(0, "INSERT") + Grp(8, "0") + Grp(2, "NOWHERE") + Grp(10, "1") + Grp(20, "2") +
                                    Grp(30, "3") + Grp(50, "30")) +
            Grp(0, "EOF");
        std::string include;
        AttachOutput(&include);
        ASSERT_EQ(ConvertInMemory(drawing.data(), drawing.size()), 0);
        EXPECT_TRUE(BoxIsEmpty(SceneBox));
        // POV-Ray would refuse the object: it is left out.
        EXPECT_EQ(include.find("NOWHERE"), std::string::npos);
    }
}

TEST_F(ReadyScene_, NoBoxKeptWithoutTheOption) {
    const std::string drawing = Geometry() + Grp(0, "EOF");
    ASSERT_EQ(ConvertInMemory(drawing.data(), drawing.size()), 0);
    EXPECT_TRUE(BoxIsEmpty(SceneBox));
}

// The LAYER table's colours change nothing in the include, with the option
// or without, not even where a layer is named VIEW and so ends the search
// for the VIEW table: they are the scene's.
TEST_F(ReadyScene_, IncludeTheSameWhateverTheLayerColours) {
    const std::string drawings[][2] = {
        {Tables(Layer("WALL", "1") + Layer("DOORS", "3"), View("SE", {1, -1, 1})),
         Tables(Layer("WALL", "5") + Layer("DOORS", "250"), View("SE", {1, -1, 1}))},
        {Tables(Layer("VIEW", "5") + Layer("WALL", "1"), View("SE", {1, -1, 1})),
         Tables(Layer("VIEW", "7") + Layer("WALL", "2"), View("SE", {1, -1, 1}))},
    };
    for (int r : {0, 1}) {
        for (const auto& pair : drawings) {
            std::string include[2];
            for (int k : {0, 1}) {
                ResetProgram();
                ReadyScene = static_cast<std::int16_t>(r);
                AttachOutput(&include[k]);
                const std::string drawing = pair[k] + Geometry() + Grp(0, "EOF");
                ASSERT_EQ(ConvertInMemory(drawing.data(), drawing.size()), 0);
            }
            EXPECT_NE(include[0].find("triangle"), std::string::npos);
            EXPECT_EQ(include[0], include[1]);
        }
    }
}

std::string SceneOf(const std::string& drawing) {
    EXPECT_EQ(ConvertInMemory(drawing.data(), drawing.size()), 0);
    std::string scene;
    AttachOutput(&scene);
    WriteReadyScene("out/D.INC", "out/D.pov", "/home/me");
    CloseOutput();
    std::string lf;
    for (char c : scene)
        if (c != '\r') lf += c;
    return lf;
}

const std::string Finish = " finish { ambient 0.12 diffuse 0.75 specular 0.12 roughness 0.04 } }";

std::string TextureFor(const std::string& identifier, const std::string& rgb) {
    return "#ifndef (" + identifier + ")\n  #declare " + identifier + " = texture { pigment { srgb <" + rgb + "> }" +
           Finish + "\n#end\n";
}

// An entity colour's texture: the layer's own where the user declared it.
std::string ColourTextureFor(const std::string& identifier, const std::string& layer, const std::string& pigment) {
    return "#ifndef (" + identifier + ")\n  #ifdef (" + layer + ")\n    #declare " + identifier + " = texture { " +
           layer + " }\n  #else\n    #declare " + identifier + " = texture { pigment { " + pigment + " }" + Finish +
           "\n  #end\n#end\n";
}

// A texture for each layer used as one, in the order met: toned from the
// LAYER table (the first entry of a name counts; colour 0 there is none,
// grey), or, for a layer the table does not list, a soft colour of its own,
// the hues a golden angle apart from one to the next. Before them, each
// layer's texture in an entity's own colour, named after both. None for
// block names, for layers only in the table, or for members of blocks that
// take the colour of what places them (UNIT's PART face does not).
TEST_F(ReadyScene_, TexturesColouredAsDrawn) {
    ReadyScene = 1;
    const std::string layers = Layer("WALL", "1") + Layer("PIPES", "0") + Layer("A-ROOF", "5") +
                               Layer("SPARE", "2") + Layer("WALL", "4");
    const std::string faces = Face("A-ROOF", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}) +
                              Face("0", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}) +
                              Face("GLASS", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}) +
                              Face("WALL", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}) + Grp(62, "3") +
                              Face("WALL", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}) + Grp(420, "16777215") +
                              Face("A-ROOF", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}) + Grp(440, "33554432") +
                              Face("WALL", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}) + Grp(62, "3");
    const std::string scene = SceneOf(Tables(layers, "") + Geometry() + Section("ENTITIES", faces) + Grp(0, "EOF"));
    // Colour 3, green; white, a light grey; the layer's blue, clear (alpha 0).
    const std::string textures =
        ColourTextureFor("Wall_C3", "Wall", "color srgb <0.295,0.802,0.295>") +
        ColourTextureFor("Wall_RGBFFFFFF", "Wall", "color srgb <0.880,0.880,0.880>") +
        ColourTextureFor("A_Roof_T100", "A_Roof", "color srgb <0.120,0.120,0.627> transmit 1.000") +
        TextureFor("Part", "0.800,0.520,0.520") + TextureFor("Wall", "0.665,0.158,0.158") +
        TextureFor("Doors", "0.520,0.800,0.602") + TextureFor("Pipes", "0.648,0.648,0.648") +
        TextureFor("A_Roof", "0.120,0.120,0.627") + TextureFor("_0", "0.683,0.520,0.800") +
        TextureFor("Glass", "0.800,0.765,0.520");
    EXPECT_NE(scene.find(".\n#version 3.7;\nglobal_settings { assumed_gamma 1.0 }\n" + textures +
                         "\n#include \"D.INC\"\n"),
              std::string::npos)
        << scene;
    EXPECT_EQ(scene.find("Spare"), std::string::npos);
    EXPECT_EQ(scene.find("(UNIT)"), std::string::npos);
}

// The head comment: one command that renders the scene anti-aliased from
// any folder, the scene's folder given as the library path, since POV-Ray
// looks for an include there only then; the include by its own name.
TEST_F(ReadyScene_, HeadSaysHowToRenderIt) {
    ReadyScene = 1;
    const struct {
        const char* Include;
        const char* Scene;
        const char* Folder;
        const char* Command;
    } Cases[] = {
        {"out/D.INC", "out/D.pov", "/home/me", "povray +L/home/me/out +I/home/me/out/D.pov"},
        {"D.INC", "D.pov", "/", "povray +L/ +I//D.pov"},
        {"/abs/D.INC", "/abs/D.pov", "/home/me", "povray +L/abs +I/abs/D.pov"},
        {"my room.INC", "my room.pov", "/home/me/it's", "povray '+L/home/me/it'\\''s' '+I/home/me/it'\\''s/my room.pov'"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Scene);
        std::string scene;
        AttachOutput(&scene);
        WriteReadyScene(c.Include, c.Scene, c.Folder);
        CloseOutput();
        std::string lf;
        for (char ch : scene)
            if (ch != '\r') lf += ch;
        const char* base = std::strrchr(c.Include, '/') ? std::strrchr(c.Include, '/') + 1 : c.Include;
        EXPECT_EQ(lf.substr(0, lf.find("#version")),
                  std::string("// Renders ") + base + ": a scene written by TRIVEX " TRIVEX_VERSION ".\n" +
                      "// From any folder, anti-aliased (the picture goes to the folder POV-Ray runs in):\n" +
                      "//   " + c.Command + " +W640 +H480 +A0.1 +AM2 +R2 -D\n" +
                      "// A texture declared before this file is read replaces the one given here;\n"
                      "// a layer's texture also replaces the layer's entity colours (its name with\n"
                      "// _C, _RGB or _T after it), unless one of those is declared itself.\n");
        EXPECT_NE(lf.find(std::string("\n#include \"") + base + "\"\n"), std::string::npos);
        // The camera comes after the include, so that POV-Ray uses it.
        EXPECT_LT(lf.find("#include"), lf.find("camera {"));
    }
}

TEST_F(ReadyScene_, FileNamesCannotBreakOutOfTheirPlace) {
    std::string scene;
    AttachOutput(&scene);
    WriteReadyScene("a \"b\\c\".INC", "a\nb.pov", "/x\r/y");
    CloseOutput();
    EXPECT_NE(scene.find("#include \"a \\\"b\\\\c\\\".INC\"\r\n"), std::string::npos) << scene;
    EXPECT_NE(scene.find("// Renders a \"b\\c\".INC: "), std::string::npos) << scene;
    EXPECT_NE(scene.find("povray '+L/x?/y' '+I/x?/y/a?b.pov' +W640"), std::string::npos) << scene;
}

// The camera: from the south-east above without views, along the first
// view with them (straight down: north up in the picture), always z up and
// right-handed, aimed at the middle of the box.
TEST_F(ReadyScene_, CameraFramesTheBoxAlongTheFirstView) {
    const struct {
        std::string Views;
        const char* Direction;
        const char* Sky;
    } Cases[] = {
        {"", "<0.57735,-0.57735,0.57735>", "<0,0,1>"},
        {View("FRONT", {0, -10, 0}) + View("TOP", {0, 0, 1}), "<0,-1,0>", "<0,0,1>"},
        {View("TOP", {0, 0, 5}) + View("FRONT", {0, -10, 0}), "<0,0,1>", "<0,1,0>"},
        {View("NONE", {0, 0, 0}), "<0.57735,-0.57735,0.57735>", "<0,0,1>"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Direction);
        ResetProgram();
        AttachOutput(&Scene);
        ReadyScene = 1;
        const std::string scene = SceneOf(Tables(Layer("WALL", "1"), c.Views) + Geometry() + Grp(0, "EOF"));
        const std::string camera = scene.substr(scene.find("camera {"));
        EXPECT_EQ(camera.rfind(std::string("camera {\n  location <3.25,2.5,5> + ") + c.Direction + " * max(", 0), 0u)
            << camera;
        EXPECT_NE(camera.find(std::string("\n  sky ") + c.Sky + "\n  right -x * image_width / image_height\n"
                              "  angle 40\n  look_at <3.25,2.5,5>\n}\n"),
                  std::string::npos)
            << camera;
        EXPECT_NE(scene.find("its box runs from <-4.5,-4,-1> to <11,9,11>."), std::string::npos);
    }
}

// A drawing whose height is small against its width or depth is a plan:
// seen from straight above whatever its views say, north up. A tall or a
// deep one is not; nor a drawing that is one point, which has no extent.
TEST_F(ReadyScene_, FlatDrawingSeenFromAbove) {
    const struct {
        const char* What;
        point A, B, C;
        const char* Direction;
    } Cases[] = {
        {"flat", {0, 0, 0}, {100, 0, 0}, {100, 50, 0}, "<0,0,1>"},
        {"height a 30th of its width", {0, 0, 0}, {90, 0, 3}, {90, 50, 0}, "<0,0,1>"},
        {"height a 20th", {0, 0, 0}, {100, 0, 5}, {100, 50, 0}, "<0,-1,0>"},
        {"flat on end, a wall", {0, 0, 0}, {100, 0, 0}, {100, 0, 50}, "<0,-1,0>"},
        {"a point", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, "<0,-1,0>"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.What);
        ResetProgram();
        ReadyScene = 1;
        const std::string scene =
            SceneOf(Tables(Layer("WALL", "1"), View("FRONT", {0, -10, 0})) +
                    Section("ENTITIES", Face("WALL", c.A, c.B, c.C) + Grp(0, "CIRCLE") + Grp(8, "WALL") +
                                            Grp(10, "1") + Grp(20, "1") + Grp(30, "1") + Grp(40, "0")) +
                    Grp(0, "EOF"));
        EXPECT_NE(scene.find(std::string(" + ") + c.Direction + " * max("), std::string::npos) << scene;
        // A flat drawing stands on no ground.
        EXPECT_EQ(scene.find("\nplane {") == std::string::npos, std::string(c.Direction) == "<0,0,1>") << scene;
    }
}

// A colour's texture takes the name the layer's name and the colour make,
// and clashes with no layer of that name, met before or after it: each
// gets an identifier of its own, declared once.
TEST_F(ReadyScene_, ColourTexturesClashWithNoLayerName) {
    const std::string coloured = Face("WALL", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}) + Grp(62, "3");
    const std::string named = Face("WALL_C3", {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const struct {
        const char* What;
        std::string Faces;
        const char* Layer;   // WALL_C3's identifier
        const char* Colour;  // WALL in colour 3
    } Cases[] = {
        {"the layer first", named + coloured, "Wall_C3", "Wall_C3_2"},
        {"the colour first", coloured + named, "Wall_C3_2", "Wall_C3"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.What);
        ResetProgram();
        ReadyScene = 1;
        std::string include;
        AttachOutput(&include);
        const std::string drawing = Section("ENTITIES", c.Faces) + Grp(0, "EOF");
        ASSERT_EQ(ConvertInMemory(drawing.data(), drawing.size()), 0);
        CloseOutput();
        EXPECT_NE(include.find(std::string("texture { ") + c.Layer + " }"), std::string::npos) << include;
        EXPECT_NE(include.find(std::string("texture { ") + c.Colour + " }"), std::string::npos) << include;
        std::string scene;
        AttachOutput(&scene);
        WriteReadyScene("D.INC", "D.pov", "/");
        CloseOutput();
        for (const char* identifier : {c.Layer, c.Colour}) {
            const std::string declared = std::string("#declare ") + identifier + " = ";
            const std::size_t first = scene.find(declared);
            EXPECT_NE(first, std::string::npos) << identifier;
            // Declared once: the colour texture's two branches are one declaration.
            EXPECT_EQ(scene.find(std::string("#ifndef (") + identifier + ")"),
                      scene.rfind(std::string("#ifndef (") + identifier + ")"));
        }
    }
}

}  // namespace

namespace {

// The frame's rule on samples built box by box: a plan of 20 x 20 unit
// boxes from 0 to 100, with what each case adds to it. Far-off objects, or
// the far end of a line leaving the plan, are left out; a border, a second
// part or a sparse edge near enough is kept, and then the frame is the
// whole box. A block's box of many objects counts for them all.
TEST(DrawingFrame, DenseBoxLeavesOutOnlyWhatIsFarOff) {
    struct Added {
        Box_Type Box;
        double Weight;
    };
    const float F = 1e6f;
    const struct {
        const char* What;
        bool Plan;  // the grid of 400
        std::vector<Added> More;
        Box_Type Frame;
        double Outside;  // objects outside the frame
    } Cases[] = {
        {"three far-off objects", true,
         {{{{F, F, 0}, {F, F, 0}}, 1}, {{{-F, 0, 0}, {-F, 1, 0}}, 1}, {{{0, -F, 0}, {2, -F, 0}}, 1}},
         {{0, 0, 0}, {96, 96, 0}}, 3},
        {"a line from the plan far out", true, {{{{50, 50, 0}, {F, F / 2, 0}}, 1}}, {{0, 0, 0}, {96, 96, 0}}, 1},
        {"a far-off object high up", true, {{{{0, 0, F}, {0, 0, F}}, 1}}, {{0, 0, 0}, {96, 96, 0}}, 1},
        {"a border around the plan", true, {{{{-20, -20, 0}, {120, 120, 0}}, 1}}, {{-20, -20, 0}, {120, 120, 0}}, 0},
        {"a second part as large, apart", true, {{{{300, 0, 0}, {400, 96, 0}}, 400}}, {{0, 0, 0}, {400, 96, 0}}, 0},
        {"a sparse edge near the plan", true,
         {{{{150, 0, 0}, {151, 1, 0}}, 1}, {{{200, 0, 0}, {201, 1, 0}}, 1}, {{{260, 0, 0}, {261, 1, 0}}, 1}},
         {{0, 0, 0}, {261, 96, 0}}, 0},
        {"a block of the plan's objects and two far-off lines", false,
         {{{{0, 0, 0}, {96, 96, 0}}, 400}, {{{F, 0, 0}, {F, 5, 0}}, 1}, {{{0, F, 0}, {5, F, 0}}, 1}},
         {{0, 0, 0}, {96, 96, 0}}, 2},
        {"a dense hatch in a sparse plan", false,
         {{{{0, 0, 0}, {1, 1, 0}}, 100}, {{{800, 600, 0}, {801, 601, 0}}, 100}, {{{0, 600, 0}, {1, 601, 0}}, 100},
          {{{400, 300, 0}, {410, 310, 0}}, 2000}, {{{F, F, 0}, {F, F, 0}}, 1}},
         {{0, 0, 0}, {801, 601, 0}}, 1},
        {"nothing but two far-apart objects", false, {{{{0, 0, 0}, {1, 1, 0}}, 1}, {{{F, F, 0}, {F, F, 0}}, 1}},
         {{0, 0, 0}, {F, F, 0}}, 0},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.What);
        ResetBounds();
        Box_Type whole = EmptyBox;
        if (c.Plan)
            for (int i = 0; i < 20; ++i)
                for (int j = 0; j < 20; ++j) {
                    const Box_Type b = {{5.0f * i, 5.0f * j, 0}, {5.0f * i + 1, 5.0f * j + 1, 0}};
                    AddSample(SceneSample, b, 1);
                    AddBox(whole, b);
                }
        for (const auto& a : c.More) {
            AddSample(SceneSample, a.Box, a.Weight);
            AddBox(whole, a.Box);
        }
        const Box_Type frame = DenseBox(SceneSample, whole);
        ExpectBox(frame, c.Frame.min, c.Frame.max);
        EXPECT_NEAR(ShareOutside(SceneSample, frame) * SceneSample.Weight, c.Outside, 1e-9);
    }
}

// More objects than the sample holds: it stays within its size, spread
// over all of them (every other one dropped as it fills), and the frame is
// the same as from a few.
TEST(DrawingFrame, SampleStaysBoundedAndEven) {
    ResetBounds();
    Box_Type whole = EmptyBox;
    const int n = 300;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const Box_Type b = {{1.0f * i, 1.0f * j, 0}, {1.0f * i + 0.5f, 1.0f * j + 0.5f, 0}};
            AddSample(SceneSample, b, 1);
            AddBox(whole, b);
        }
    const Box_Type far = {{1e7f, 1e7f, 0}, {1e7f, 1e7f, 0}};
    for (int k = 0; k < 20; ++k) {
        AddSample(SceneSample, far, 1);
        AddBox(whole, far);
    }
    EXPECT_LE(SceneSample.Count, SampleSize);
    EXPECT_GT(SceneSample.Count, SampleSize / 2);
    EXPECT_EQ(SceneSample.Weight, n * n + 20);
    // Kept boxes stand for equal shares: as many in the first half of the
    // rows as in the second, within a stride.
    int low = 0;
    for (std::int32_t k = 0; k < SceneSample.Count; ++k) low += SceneSample.o[k].min.x < n / 2;
    EXPECT_NEAR(low, SceneSample.Count / 2, 2);
    const Box_Type frame = DenseBox(SceneSample, whole);
    EXPECT_LE(frame.max.x, n);
    EXPECT_LE(frame.max.y, n);
    EXPECT_GE(frame.max.x, n - 2);
    EXPECT_LE(frame.min.x, 1);
    // 20 far-off boxes among 90 000: the sample holds about one in 32.
    EXPECT_GT(ShareOutside(SceneSample, frame) * SceneSample.Weight, 0);
}

}  // namespace
