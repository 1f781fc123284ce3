// Reads every .3ds of Debian's assimp-testmodels with Reader3DS and with libassimp (no
// post-processing) and compares them mesh by mesh: face counts, the material each face ends on,
// and every face corner's position.
//
// How the two loaders' outputs line up:
// - libassimp splits each file mesh into one mesh per material, named by the file mesh's index
//   (file order), its faces in file order; corner a of its face q is corner a of that file face.
// - Faces in no group: ours get "default", libassimp's get "%%%DEFAULT" (these files define no
//   grey material with "default" in its name that libassimp would pick instead).
// - Only materials the file defines are known to libassimp; the test loads the same names into
//   our world, so a group naming anything else stays on "default" on both sides.
// - Without keyframer data libassimp keeps the file's coordinates; with it, it moves each mesh
//   into the frame of its mesh matrix (full inverse), mirrors x when that matrix has a negative
//   determinant, and subtracts the node's pivot (zero in every file here).
// - Our reader drops faces with a vertex index outside the vertex list (libassimp clamps the
//   index) and cuts names at 127 bytes; libassimp matches material names ignoring case and lets
//   the last group of a face win, ours the first. None of these files has such faces, names or
//   overlapping groups, which the counts below would show.
#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/reader_3ds.h"
#include "engine/world.h"

namespace {

namespace fs = std::filesystem;

// Files where the two loaders differ for a reason of interpretation, by path below the models
// folder. Every other file must read (1) and agree in full.
struct KnownDifference {
    const char* file;
    int readResult;
    bool referenceReads;
    const char* reason;
};
const KnownDifference knownDifferences[] = {
    {"invalid/empty.3ds", 0, false, "zero bytes, no main chunk: both loaders refuse it"},
};

const KnownDifference* knownDifference(const std::string& relative) {
    for (const KnownDifference& k : knownDifferences)
        if (relative == k.file) return &k;
    return nullptr;
}

bool has3dsExtension(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".3ds";
}

// The package's .3ds files as dpkg lists them, else those under the usual folders.
std::vector<fs::path> packagedModels() {
    std::vector<fs::path> found;
    if (FILE* list = popen("dpkg -L assimp-testmodels 2>/dev/null", "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, list)) {
            fs::path p(std::string(line, std::strcspn(line, "\n")));
            if (has3dsExtension(p) && fs::is_regular_file(p)) found.push_back(p);
        }
        pclose(list);
    }
    for (const char* folder : {"/usr/share/assimp-testmodels", "/usr/share/assimp/models"}) {
        if (!found.empty() || !fs::is_directory(folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && has3dsExtension(entry.path())) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The models folder: the deepest folder holding every file.
fs::path commonFolder(const std::vector<fs::path>& files) {
    fs::path folder = files.front().parent_path();
    for (const fs::path& f : files)
        while (f.string().rfind(folder.string() + "/", 0) != 0) folder = folder.parent_path();
    return folder;
}

float tolerance(float expected) { return 1e-4f * (1.0f + std::fabs(expected)); }

void expectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance(expected.x)) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance(expected.y)) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance(expected.z)) << what;
}

float determinant(const Matrix& m) {
    const Vec3* r = m.rows;
    return r[0].x * (r[1].y * r[2].z - r[1].z * r[2].y) - r[0].y * (r[1].x * r[2].z - r[1].z * r[2].x) +
           r[0].z * (r[1].x * r[2].y - r[1].y * r[2].x);
}

// One libassimp mesh: the faces of one file mesh that share a material.
struct ReferencePart {
    std::string material;
    std::vector<std::array<Vec3, 3>> corners;
    std::string nodeName;  // the node that holds it
};

void collectNodes(const aiNode* node, std::map<unsigned, std::string>& holder) {
    for (unsigned i = 0; i < node->mNumMeshes; ++i) holder[node->mMeshes[i]] = node->mName.C_Str();
    for (unsigned i = 0; i < node->mNumChildren; ++i) collectNodes(node->mChildren[i], holder);
}

// The parts of each file mesh, by the mesh's index in file order.
std::map<int, std::vector<ReferencePart>> referenceParts(const aiScene* scene) {
    std::map<unsigned, std::string> holder;
    collectNodes(scene->mRootNode, holder);
    std::map<int, std::vector<ReferencePart>> parts;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        const aiMesh* m = scene->mMeshes[i];
        aiString material;
        scene->mMaterials[m->mMaterialIndex]->Get(AI_MATKEY_NAME, material);
        ReferencePart part{material.C_Str() == std::string("%%%DEFAULT") ? "default" : material.C_Str(), {}, holder[i]};
        for (unsigned f = 0; f < m->mNumFaces; ++f) {
            std::array<Vec3, 3> c;
            for (int k = 0; k < 3; ++k) {
                const aiVector3D& v = m->mVertices[m->mFaces[f].mIndices[k]];
                c[k] = {v.x, v.y, v.z};
            }
            part.corners.push_back(c);
        }
        parts[std::stoi(m->mName.C_Str())].push_back(part);
    }
    return parts;
}

// What one file mesh looked like before build: the file's vertex coordinates and the number of
// faces the reader drops.
struct FileMesh {
    std::vector<Vec3> coords;
    int droppedFaces = 0;
};

std::vector<FileMesh> fileMeshes(const Reader3DS& reader) {
    std::vector<FileMesh> out;
    for (const Mesh3DS* r = reader.meshes.get(); r; r = r->next.get()) {
        FileMesh m;
        for (int i = 0; i < r->vertexList->count; ++i)
            m.coords.push_back({r->vertexList->coords[3 * i], r->vertexList->coords[3 * i + 1], r->vertexList->coords[3 * i + 2]});
        for (int f = 0; f < r->faceList->count; ++f)
            for (int k = 0; k < 3; ++k)
                if (r->faceList->indices[3 * f + k] >= r->vertexList->count) {
                    ++m.droppedFaces;
                    break;
                }
        out.insert(out.begin(), std::move(m));  // records run newest first
    }
    return out;
}

struct Summary {
    std::string file;
    const char* refusal = nullptr;  // why both loaders refuse it
    int meshes = 0;
    int faces = 0;
    std::set<std::string> materials;
    bool keyframed = false;
};

void compareMesh(const Mesh& ours, const FileMesh& file, const std::vector<ReferencePart>& parts, bool keyframed,
                 Summary& summary) {
    SCOPED_TRACE(std::string("mesh ") + ours.getName());
    int referenceFaces = 0;
    for (const ReferencePart& p : parts) referenceFaces += int(p.corners.size());
    EXPECT_EQ(ours.faceCount, referenceFaces - file.droppedFaces);
    summary.faces += ours.faceCount;

    std::set<std::string> ourMaterials, referenceMaterials;
    for (int f = 0; f < ours.faceCount; ++f) ourMaterials.insert(ours.faces[f].material->name.get());
    for (const ReferencePart& p : parts) referenceMaterials.insert(p.material);
    EXPECT_EQ(ourMaterials, referenceMaterials);
    summary.materials.insert(ourMaterials.begin(), ourMaterials.end());

    // libassimp mirrors x in the mesh frame of a mirrored matrix; undo that to compare frames.
    float mirror = keyframed && determinant(ours.local) < 0 ? -1.0f : 1.0f;
    for (const ReferencePart& part : parts) {
        SCOPED_TRACE("material " + part.material);
        if (keyframed) {
            EXPECT_EQ(part.nodeName, ours.getName());
        }
        size_t q = 0;
        for (int f = 0; f < ours.faceCount; ++f) {
            const Face& face = ours.faces[f];
            if (part.material != face.material->name.get()) continue;
            ASSERT_LT(q, part.corners.size());
            for (int k = 0; k < 3; ++k) {
                const Vertex& v = *face.v[k];
                Vec3 back;
                transformPoint(back, v.local, ours.local);
                expectNear(back, file.coords[size_t(&v - ours.vertices.get())], "local by the mesh matrix");
                Vec3 ref = part.corners[q][k];
                ref.x *= mirror;
                if (keyframed) {
                    expectNear(v.local, ref, "local against libassimp's mesh frame");
                } else {
                    expectNear(back, ref, "file coordinates against libassimp's");
                }
            }
            ++q;
        }
        EXPECT_EQ(q, part.corners.size());
    }
}

TEST(AssimpTestModels, ReadLikeLibassimp) {
    std::vector<fs::path> files = packagedModels();
    if (files.empty()) GTEST_SKIP() << "assimp-testmodels is not installed (scripts/install-deps.sh installs it)";
    fs::path folder = commonFolder(files);
    std::vector<Summary> summaries;
    for (const fs::path& path : files) {
        std::string relative = fs::relative(path, folder).string();
        SCOPED_TRACE(relative);
        const KnownDifference* known = knownDifference(relative);

        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path.string(), 0);
        EXPECT_EQ(scene != nullptr, known ? known->referenceReads : true) << importer.GetErrorString();

        World world;
        Reader3DS reader;
        ASSERT_EQ(reader.open(path.c_str()), 1);
        EXPECT_EQ(reader.read(), known ? known->readResult : 1);
        if (!scene) {
            Summary refused;
            refused.file = relative;
            refused.refusal = known ? known->reason : "libassimp refuses it";
            summaries.push_back(refused);
            continue;
        }

        std::vector<FileMesh> before = fileMeshes(reader);
        for (unsigned i = 0; i < scene->mNumMaterials; ++i) {
            aiString name;
            scene->mMaterials[i]->Get(AI_MATKEY_NAME, name);
            if (name.C_Str() != std::string("%%%DEFAULT")) new Material(&world, name.C_Str());
        }
        reader.build(&world, nullptr);
        reader.close();
        reader.clear();

        std::map<int, std::vector<ReferencePart>> parts = referenceParts(scene);
        Summary summary;
        summary.file = relative;
        summary.keyframed = std::string(scene->mRootNode->mName.C_Str()) != "<3DSDummyRoot>";
        int index = 0;
        for (ListIterator<Mesh> it(world.meshes); Mesh* mesh = it.current(); it.next(), ++index) {
            ASSERT_LT(size_t(index), before.size());
            compareMesh(*mesh, before[size_t(index)], parts[index], summary.keyframed, summary);
        }
        summary.meshes = index;
        EXPECT_EQ(size_t(index), parts.size());
        summaries.push_back(summary);
    }
    for (const Summary& s : summaries) {
        if (s.refusal) {
            std::printf("%-40s refused: %s\n", s.file.c_str(), s.refusal);
            continue;
        }
        std::string materials;
        for (const std::string& m : s.materials) materials += (materials.empty() ? "" : ", ") + m;
        std::printf("%-40s %2d meshes %4d faces %s  [%s]\n", s.file.c_str(), s.meshes, s.faces,
                    s.keyframed ? "keyframed" : "static   ", materials.c_str());
    }
}

}  // namespace
