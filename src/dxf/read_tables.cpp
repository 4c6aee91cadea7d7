// The TABLES section: each entry of the VIEW table is read into View and
// handed to WriteCamera; the LAYER table's names, colours and flags are noted for
// the ready scene in passing; every other table is passed over. View is
// never reset, so a field an entry does not give keeps the previous entry's.
// Reads Group from In; words are matched on the value, whatever the code.
#include "pov/output.h"
#include "pov/povout.h"
#include "pov/scene.h"
#include "census.h"
#include "readers.h"

namespace Trivex {

// One entry's groups, from the one after its "VIEW" up to the next code 0.
static void ReadView() {
    In >> Group;
    while (Group.code != 0) {
        switch (Group.code) {
            case 2: Assign(View.Name, Group); break;
            case 11: Assign(View.Location.x, Group); break;
            case 21: Assign(View.Location.y, Group); break;
            case 31: Assign(View.Location.z, Group); break;
            case 12: Assign(View.LookAt.x, Group); break;
            case 22: Assign(View.LookAt.y, Group); break;
            case 32: Assign(View.LookAt.z, Group); break;
            case 40: Assign(View.Shift.x, Group); break;
            case 41: Assign(View.Shift.y, Group); break;
            case 42: Assign(View.Lens, Group); break;
            case 50: Assign(View.TwistAngle, Group); break;
            default: break;
        }
        In >> Group;
    }
}

// A LAYER entry's name and colour, gathered as its groups go by in the
// search and the skip below, which read the same groups with or without it.
static char LayerName[TextSize];
static std::int16_t LayerColourNumber;
static std::int16_t LayerFlags;
static int InLayer;

static void NoteLayerGroup() {
    if (Group.code == 0) {
        if (InLayer) NoteLayer(LayerName, LayerColourNumber, LayerFlags);
        InLayer = ValueIs("LAYER");
        LayerName[0] = '\0';
        LayerColourNumber = 0;
        LayerFlags = 0;
    } else if (InLayer) {
        if (Group.code == 2) Assign(LayerName, Group);
        else if (Group.code == 62) Assign(LayerColourNumber, Group);
        else if (Group.code == 70) Assign(LayerFlags, Group);
    }
}

void TablesSection() {
    InLayer = 0;
    while (!ValueIs("VIEW") && !ValueIs("ENDSEC")) {
        In >> Group;
        NoteLayerGroup();
    }
    if (ValueIs("ENDSEC")) return;
    // Past the table's name: its entry count in R12, also its handle, owner
    // and subclass in later versions, up to the first entry or the ENDTAB.
    do In >> Group; while (Group.code != 0);
    while (ValueIs("VIEW")) {
        ReadView();
        NoteView(View);
        const std::size_t before = OutputBytes();
        WriteCamera(View);
        CountSetupBytes(OutputBytes() - before);
    }
    NoteLayerGroup();
    do {
        In >> Group;
        NoteLayerGroup();
    } while (!ValueIs("ENDSEC"));
}

}  // namespace Trivex
