/*
 * Parses a 3DS file by nested chunk walks: main chunk, editor, named object, then mesh or light.
 * At each level a lambda picks out the ids it knows, returns Done for the rest and passes on the
 * result of the walk below it. Finished records go to the front of the reader's two lists, from
 * which build later makes scene nodes. All helpers read from one shared file position, so their
 * reads must keep the order of the fields in the file.
 */
#include "engine/reader_3ds.h"

#include <memory>

#include "engine/chunk_ids_3ds.h"
#include "engine/chunk_source.h"
#include "pack/pack_file.h"

namespace {

// Object and material names keep at most this many bytes.
constexpr int kNameLimit = 127;

void readMatrix(ChunkSource& in, Matrix& m) {
    // A braced list is evaluated left to right, so the floats land in x, y, z in file order; the
    // arguments of a function call would have no such guarantee.
    for (Vec3& row : m.rows) row = {in.f32(), in.f32(), in.f32()};
}

// The lists below fail their walk when the count says more than the chunk holds: a damaged
// count would read on through the rest of the file and allocate for every entry it claims.
Walk readVertices(ChunkSource& in, const Chunk& chunk, Mesh3DS& mesh) {
    auto list = std::make_unique<VertexList3DS>();
    list->count = in.u16();
    // A vertex is three 4-byte floats, so a count of 100 needs 1200 bytes left in the chunk.
    if (!in.holds(chunk.end, 12 * uint64_t(list->count))) return Walk::Failed;
    list->coords.resize(3 * static_cast<size_t>(list->count));
    for (float& c : list->coords) c = in.f32();
    mesh.vertexList = std::move(list);
    return Walk::Done;
}

Walk readGroup(ChunkSource& in, const Chunk& chunk, std::vector<MaterialGroup3DS>& groups) {
    char name[kNameLimit + 1];
    in.name(name, kNameLimit, chunk.end);
    // The count is read here, inside the initializer, so the name must already have been consumed
    // by the line above.
    MaterialGroup3DS group{name, in.u16(), {}};
    if (!in.holds(chunk.end, 2 * uint64_t(group.faceCount))) return Walk::Failed;
    group.faceIndices.resize(static_cast<size_t>(group.faceCount));
    for (uint16_t& f : group.faceIndices) f = in.u16();
    groups.push_back(std::move(group));
    return Walk::Done;
}

std::unique_ptr<Mapping3DS> readMapping(ChunkSource& in) {
    auto mapping = std::make_unique<Mapping3DS>();
    // These values are read only to move 22 bytes on to the matrix.
    for (int i = 0; i < 11; ++i) in.u16();  // map type, tiling, icon position
    readMatrix(in, mapping->matrix);
    in.u32();                                // scaling
    mapping->planWidth = in.f32() * 200.0f;
    mapping->planHeight = in.f32() * 200.0f;
    return mapping;
}

Walk readFaces(ChunkSource& in, const Chunk& chunk, Mesh3DS& mesh) {
    auto list = std::make_unique<FaceList3DS>();
    list->count = in.u16();
    // Eight bytes per face: three 16-bit corner indices and the 16-bit edge flags. The flags are
    // not stored, so face i starts at index 3 * i.
    if (!in.holds(chunk.end, 8 * uint64_t(list->count))) return Walk::Failed;
    list->indices.resize(3 * static_cast<size_t>(list->count));
    for (int i = 0; i < list->count; ++i) {
        for (int k = 0; k < 3; ++k) list->indices[3 * i + k] = in.u16();
        in.u16();  // edge flags
    }
    mesh.faceList = std::move(list);
    // Sub-chunks follow the face entries directly, so the walk starts where the reads above
    // stopped. Every material group is appended, but only the first mapping is kept.
    return in.walk(in.tell(), chunk.end, [&](const Chunk& sub) {
        if (sub.id == chunk3ds::kFaceMaterial) return readGroup(in, sub, mesh.groups);
        if (sub.id == chunk3ds::kMapping && !mesh.mapping) mesh.mapping = readMapping(in);
        return Walk::Done;
    });
}

// A mesh record, or null when its walk failed or it lacks vertices or faces.
Walk readMesh(ChunkSource& in, const Chunk& chunk, const char* name, std::unique_ptr<Mesh3DS>& out) {
    auto mesh = std::make_unique<Mesh3DS>(name);
    // The sub-chunks start right after the 6-byte chunk header (16-bit id, 32-bit length). If a
    // vertex, face or matrix chunk is repeated, the first one counts.
    Walk w = in.walk(chunk.start + 6, chunk.end, [&](const Chunk& sub) {
        if (sub.id == chunk3ds::kVertexList && !mesh->vertexList) return readVertices(in, sub, *mesh);
        if (sub.id == chunk3ds::kFaceList && !mesh->faceList) return readFaces(in, sub, *mesh);
        if (sub.id == chunk3ds::kLocalMatrix && !mesh->matrix) readMatrix(in, *(mesh->matrix = std::make_unique<Matrix>()));
        return Walk::Done;
    });
    out = nullptr;
    // A mesh lacking vertices or faces is dropped without turning w into a failure.
    if (w == Walk::Failed || !mesh->vertexList || !mesh->faceList) return w;
    if (!mesh->matrix) identity(*(mesh->matrix = std::make_unique<Matrix>()));
    out = std::move(mesh);
    return w;
}

Walk readLight(ChunkSource& in, const Chunk& chunk, const char* name, std::unique_ptr<Light3DS>& out) {
    // Created before the walk can fail, because read links the record without a null check; a
    // light whose walk failed still joins the list.
    out = std::make_unique<Light3DS>();
    out->name = name;
    for (float& p : out->position) p = in.f32();
    out->intensity = 1.0f;
    return in.walk(in.tell(), chunk.end, [&](const Chunk& sub) {
        if (sub.id == chunk3ds::kColourFloat) {
            float r = in.f32(), g = in.f32(), b = in.f32();
            // The mean of the three channels: 1.0, 0.5 and 0.0 give 0.5.
            out->intensity = (r + g + b) * 0.33333334f;
        }
        return Walk::Done;
    });
}

}  // namespace

Reader3DS::~Reader3DS() {
    close();
    clear();
}

int Reader3DS::open(const char* fileName) {
    close();
    file = ZPfopen(fileName, "rb");
    return file ? 1 : 0;
}

void Reader3DS::close() {
    if (file) ZPfclose(file);
    // Null marks the file as closed, so a second call, such as the destructor's after loadModel's,
    // does nothing.
    file = nullptr;
}

void Reader3DS::clear() {
    while (std::unique_ptr<Mesh3DS> m = std::move(meshes)) {
        ZPfprintf(ZPstdout, "Mesh at %p:\n  vertices at %p:\n  faces at %p:\n", static_cast<void*>(m.get()),
                  static_cast<void*>(m->vertexList.get()), static_cast<void*>(m->faceList.get()));
        // Taking next out before m is destroyed keeps the deletion from recursing down the chain.
        meshes = std::move(m->next);
    }
    while (std::unique_ptr<Light3DS> l = std::move(lights)) lights = std::move(l->next);
}

int Reader3DS::read() {
    if (!file) return 0;
    clear();
    ChunkSource in(file);
    // Rewinding lets read run again on the same open file, with the old records cleared first.
    ZPfseek(file, 0, SEEK_SET);
    uint16_t id = in.u16();
    if (id != chunk3ds::kMain || in.truncated()) {
        close();
        return 0;
    }
    long end = static_cast<long>(in.u32());
    if (in.truncated()) return 0;
    Walk w = in.walk(6, end, [&](const Chunk& editor) {
        if (editor.id != chunk3ds::kEditor) return Walk::Done;
        return in.walk(editor.start + 6, editor.end, [&](const Chunk& object) {
            if (object.id != chunk3ds::kObject) return Walk::Done;
            char name[kNameLimit + 1];
            in.name(name, kNameLimit, object.end);
            return in.walk(in.tell(), object.end, [&](const Chunk& part) {
                if (part.id == chunk3ds::kTriMesh) {
                    std::unique_ptr<Mesh3DS> mesh;
                    Walk result = readMesh(in, part, name, mesh);
                    if (mesh) {
                        // Pushing at the front reverses file order: meshes A then B end up as B,
                        // A.
                        mesh->next = std::move(meshes);
                        meshes = std::move(mesh);
                    }
                    return result;
                }
                if (part.id == chunk3ds::kLight) {
                    std::unique_ptr<Light3DS> light;
                    Walk result = readLight(in, part, name, light);
                    light->next = std::move(lights);
                    lights = std::move(light);
                    return result;
                }
                return Walk::Done;
            });
        });
    });
    return w == Walk::Failed ? 0 : 1;
}

void loadModel(World& world, const char* fileName, SceneNode* parent) {
    Reader3DS reader;
    // Neither result is checked: when open fails, read returns 0 at once and build finds both
    // lists empty.
    reader.open(fileName);
    reader.read();
    reader.build(&world, parent);
    reader.close();
    reader.clear();
}
