// The TABLES section: each entry of the VIEW table is read into View and
// handed to WriteCamera; every other table is passed over. View is never
// reset, so a field an entry does not give keeps the previous entry's.
// Reads Group from In; words are matched on the value, whatever the code.
#include "pov/povout.h"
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

void TablesSection() {
    while (!ValueIs("VIEW") && !ValueIs("ENDSEC")) In >> Group;
    if (ValueIs("ENDSEC")) return;
    // Past the table's name: its entry count in R12, also its handle, owner
    // and subclass in later versions, up to the first entry or the ENDTAB.
    do In >> Group; while (Group.code != 0);
    while (ValueIs("VIEW")) {
        ReadView();
        WriteCamera(View);
    }
    do In >> Group; while (!ValueIs("ENDSEC"));
}

}  // namespace Trivex
