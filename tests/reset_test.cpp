// ResetProgram: after a run has changed every global it lists, each is back
// as at program start, and a drawing converts as it did the first time.
#include <csetjmp>
#include <string>

#include "harness.h"
#include "polyline_text.h"
#include "pov/bounds.h"
#include "pov/names.h"
#include "preview/screen.h"
#include "process.h"
#include "progress.h"

using namespace Trivex;
using namespace TrivexTest;

namespace {

TEST(ResetProgram, PutsBackEveryGlobalItLists) {
    ResetProgram();  // an earlier test in this process may have grown the tables
    const std::int32_t start_slots = MeshSlots;
    // A mesh larger than the first block, with the preview drawing it.
    std::string text = PolyHeader(16, 20, 20) + GridVertices(20, 20) + SeqEnd();
    std::string scene;
    AttachOutput(&scene);
    AttachInput(text.data(), text.size());
    GraphicsOn = 1;
    In >> Group;
    ReadPolyLine();
    CloseOutput();
    std::jmp_buf somewhere;
    ExitJump = &somewhere;
    Trivex::index = 3;
    ProgressOn = 1;
    CameraOn = ConvertLayerNames = SmoothTriangles = 0;
    ReadyScene = FullGeometry = Mesh2Output = 1;
    NameNumber("A-B");
    AddPoint(SceneBox, {1, 2, 3});
    Box_Type elsewhere = EmptyBox;
    BoxInUse = &elsewhere;
    NoteLayer("WALL", 1, 0);
    ViewPort_Type top{};
    top.Location = {0, 0, 1};
    NoteView(top);
    ASSERT_GT(MeshSlots, start_slots);
    ASSERT_GT(KeyWaits, 0);

    ResetProgram();
    EXPECT_EQ(MeshSlots, start_slots);
    EXPECT_EQ(FaceSlots, start_slots);
    EXPECT_EQ(PolyLine.V_Count, 0);
    ExpectPoint(Mesh[1], 0, 0, 0);
    EXPECT_EQ(Group.code, 0);
    EXPECT_STREQ(Group.value, "");
    EXPECT_EQ(NextByte(In), -1);
    EXPECT_EQ(Trivex::index, 0);
    EXPECT_EQ(KeyWaits, 0);
    EXPECT_EQ(CurrentColour, 15);
    std::int64_t lit = 0;
    for (const auto& row : Canvas)
        for (std::uint8_t c : row) lit += c != 0;
    EXPECT_EQ(lit, 0);
    EXPECT_EQ(ExitJump, nullptr);
    EXPECT_EQ(ProgressOn, 0);
    EXPECT_EQ(CameraOn, 1);
    EXPECT_EQ(ConvertLayerNames, 1);
    EXPECT_EQ(SmoothTriangles, 1);
    EXPECT_EQ(GraphicsOn, 0);
    EXPECT_EQ(ReadyScene, 0);
    EXPECT_EQ(FullGeometry, 0);
    EXPECT_EQ(Mesh2Output, 0);
    EXPECT_EQ(Names.count, 0u);
    EXPECT_EQ(Identifiers.count, 0u);
    EXPECT_EQ(std::string(IdentifierOf(NameNumber("A_B"))), "A_B");  // no longer taken by A-B
    EXPECT_TRUE(BoxIsEmpty(SceneBox));
    EXPECT_EQ(BoxInUse, &SceneBox);
    EXPECT_EQ(LayerColour("WALL"), NoColour);
    std::string ready;
    AttachOutput(&ready);
    WriteReadyScene("d.inc", "d.pov", "/");
    CloseOutput();
    EXPECT_NE(ready.find("from the south-east, above"), std::string::npos);  // the view is gone
}

TEST(ResetProgram, EachConversionAfterItIsTheFirst) {
    std::string sample = ReadFile(std::string(TRIVEX_SOURCE_DIR) + "/samples/SAMPLE.DXF");
    std::string big = ReadFile(std::string(TRIVEX_SOURCE_DIR) + "/tests/cases/BIGMESH.DXF");
    auto convert = [](const std::string& drawing) {
        ResetProgram();
        std::string scene;
        AttachOutput(&scene);
        ConvertInMemory(drawing.data(), drawing.size());
        return scene;
    };
    std::string first = convert(sample);
    ASSERT_FALSE(first.empty());
    convert(big);
    EXPECT_TRUE(convert(sample) == first);
}

}  // namespace
