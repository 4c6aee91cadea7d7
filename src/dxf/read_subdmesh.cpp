// The MESH reader (+f): the level-0 vertices and faces of a subdivision
// mesh (AcDbSubDMesh) into SubDMesh (geometry.h) and the mesh storage, as a
// polyface mesh of faces of three and four corners, with vertex normals by
// the polyface rule when SmoothTriangles is set. Reads In into Group from
// the group after the name up to the next code 0, which it leaves pushed
// back.
#include <cstdint>

#include "geometry.h"
#include "options.h"
#include "readers.h"

namespace Trivex {

namespace {

// Where in the entity the groups are read: group 92 opens the vertex list,
// 93 the face list, 94 and 95 the edges and creases that follow it.
enum MeshPart { Header, VertexList, FaceList, Rest };

// Vertex numbers are stored in 32 bits: a mesh keeps this many vertices,
// and a face naming one beyond them is left out.
constexpr std::int32_t MeshVertexLimit = INT32_MAX - 1;

struct FaceBuilder {
    std::int32_t Corners;      // indices the face announced
    std::int32_t Seen;         // indices read so far
    std::int32_t First[4];     // the first four vertex numbers
    std::int32_t Previous;     // the last one, for the fan past four corners
};

void AddFace(std::int32_t& Face_Count, const std::int32_t* corners, std::int32_t n) {
    ReserveFaceSlot(Face_Count);
    for (std::int32_t k = 0; k < 4; ++k) Faces[Face_Count][k] = k < n ? corners[k] : 0;
    VCount[Face_Count] = n;
    ++Face_Count;
}

// A 0-based index as a vertex number; one the mesh cannot hold names a
// vertex past every stored one.
std::int32_t VertexNumber(std::int32_t index) {
    return static_cast<std::int32_t>(index >= 0 && index < MeshVertexLimit ? index + 1 : MeshVertexLimit + 1);
}

// One more index of the face being read. Up to four corners the face waits
// to be whole; from the fifth on it is cut into a fan of triangles about
// its first corner, the four corners first read giving the first two.
void AddIndex(FaceBuilder& f, std::int32_t index, std::int32_t& Face_Count) {
    const std::int32_t v = VertexNumber(index);
    if (f.Seen < 4) {
        f.First[f.Seen] = v;
    } else {
        if (f.Seen == 4) {
            const std::int32_t a[3] = {f.First[0], f.First[1], f.First[2]};
            const std::int32_t b[3] = {f.First[0], f.First[2], f.First[3]};
            AddFace(Face_Count, a, 3);
            AddFace(Face_Count, b, 3);
        }
        const std::int32_t t[3] = {f.First[0], f.Previous, v};
        AddFace(Face_Count, t, 3);
    }
    f.Previous = v;
    ++f.Seen;
}

void EndFace(FaceBuilder& f, std::int32_t& Face_Count) {
    if (f.Seen <= 4) AddFace(Face_Count, f.First, f.Seen);
    f = {};
}

}  // namespace

void ReadSubDMesh() {
    SubDMesh.Look = DefaultLook;
    SubDMesh.Type = PolyLineFlag::PolyfaceMesh;
    SubDMesh.M_Count = SubDMesh.N_Count = 0;
    // The bounds serve the preview, which a MESH does not reach.
    SubDMesh.min = MaxVector;
    SubDMesh.max = MinVector;
    MeshPart part = Header;
    std::int32_t announced = 0;   // vertices, then face-list entries, still to come
    std::int32_t Vertex_Count = 1;
    std::int32_t Face_Count = 0;
    std::int32_t given = 0;       // vertex groups 10 read
    FaceBuilder face{};
    Mesh[0] = ZeroVector;

    In >> Group;
    while (Group.code != 0) {
        std::int32_t value = 0;
        switch (Group.code) {
            case 5: Assign(SubDMesh.Handle, Group); break;
            case 8: Assign(SubDMesh.Layer, Group); break;
            case 92:
                Assign(value, Group);
                part = VertexList;
                announced = value;
                break;
            case 93:
                if (face.Corners > 0) EndFace(face, Face_Count);
                Assign(value, Group);
                part = FaceList;
                announced = value;
                break;
            case 94:
            case 95: part = Rest; break;
            case 10:
            case 20:
            case 30:
                if (part != VertexList) break;
                if (Group.code == 10) {
                    if (given >= announced) {
                        part = Rest;
                        break;
                    }
                    ++given;
                    if (Vertex_Count > MeshVertexLimit) break;
                    ReserveVertexSlot(Vertex_Count);
                    Mesh[Vertex_Count] = ZeroVector;
                    Normals[Vertex_Count] = ZeroVector;
                    ++Vertex_Count;
                }
                if (given >= 1 && given <= MeshVertexLimit) {
                    point& q = Mesh[Vertex_Count - 1];
                    Assign(Group.code == 10 ? q.x : Group.code == 20 ? q.y : q.z, Group);
                }
                break;
            case 90:
                if (part != FaceList || announced <= 0) break;
                Assign(value, Group);
                --announced;
                if (face.Corners == 0) {
                    face.Corners = value;
                    // A face of no corners ends at once.
                    if (value <= 0) EndFace(face, Face_Count);
                } else {
                    AddIndex(face, value, Face_Count);
                    if (face.Seen == face.Corners) EndFace(face, Face_Count);
                }
                break;
            default: ReadLookGroup(SubDMesh.Look); break;
        }
        In >> Group;
    }
    // A list cut short still gives the face begun.
    if (face.Corners > 0) EndFace(face, Face_Count);
    Group.lastread = 1;

    if (AddFaceRecordNormals(Vertex_Count, Face_Count)) WarnFacesSkipped();
    SubDMesh.V_Count = Vertex_Count;
    SubDMesh.F_Count = Face_Count;
}

}  // namespace Trivex
