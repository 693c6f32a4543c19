#include "ModelReader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <assimp/IOStream.hpp>
#include <assimp/IOSystem.hpp>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include "engine/MessageTexts.h"
#include "imagefiles/GltfCheck.h"
#include "imagefiles/ModelCompleteness.h"
#include "imagefiles/SourceLimits.h"
#include "scene/PolygonTriangles.h"

namespace miragedots {
namespace {

Status Refusal(FailureKind kind, const char* text) { return Status::Fail(kind, kSourceFileCaption, text); }

std::string LowerExtensionOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// A file of our opener as assimp's readers see it: they ask for its size
// first and seek about freely. Reads go straight to the file, so a large
// model is copied once, into assimp's own buffer.
class FileStream : public Assimp::IOStream {
public:
    explicit FileStream(std::unique_ptr<ByteFile> file) : file_(std::move(file)) {}

    // Finds the size by halving: a read past the end delivers nothing. False
    // when a read failed.
    bool FindSize()
    {
        uint64_t low = 0;          // a size the file has at least
        uint64_t high = 1;         // a size it does not reach
        while (Holds(high)) {
            low = high;
            if (high > (uint64_t{1} << 46)) return false;
            high *= 2;
        }
        if (failed_) return false;
        while (high - low > 1) {
            const uint64_t middle = low + (high - low) / 2;
            if (Holds(middle)) low = middle;
            else high = middle;
        }
        size_ = static_cast<size_t>(low);
        return !failed_ && file_->SeekToStart();
    }

    size_t Read(void* buffer, size_t size, size_t count) override
    {
        if (size == 0 || position_ >= size_) return 0;
        const size_t whole = std::min(count, (size_ - position_) / size);
        size_t done = 0;
        uint8_t* out = static_cast<uint8_t*>(buffer);
        if (!file_->SeekTo(position_)) return 0;
        while (done < whole * size) {
            const long long got = file_->Read(out + done, whole * size - done);
            if (got <= 0) break;
            done += static_cast<size_t>(got);
        }
        position_ += done / size * size;
        return done / size;
    }
    size_t Write(const void*, size_t, size_t) override { return 0; }
    aiReturn Seek(size_t offset, aiOrigin origin) override
    {
        size_t base = 0;
        if (origin == aiOrigin_CUR) base = position_;
        if (origin == aiOrigin_END) base = size_;
        if (offset > size_ - std::min(base, size_)) return aiReturn_FAILURE;
        position_ = base + offset;
        return aiReturn_SUCCESS;
    }
    size_t Tell() const override { return position_; }
    size_t FileSize() const override { return size_; }
    void Flush() override {}

    // The whole file in one piece (for the checks of the text formats).
    bool ReadAll(std::vector<uint8_t>& bytes)
    {
        bytes.resize(size_);
        const size_t got = Read(bytes.data(), 1, size_);
        position_ = 0;
        return got == size_;
    }

private:
    // Whether the file holds at least `size` bytes.
    bool Holds(uint64_t size)
    {
        if (size == 0) return true;
        uint8_t byte = 0;
        if (!file_->SeekTo(size - 1)) return failed_ = true, false;
        const long long got = file_->Read(&byte, 1);
        if (got < 0) return failed_ = true, false;
        return got == 1;
    }

    std::unique_ptr<ByteFile> file_;
    size_t size_ = 0;
    size_t position_ = 0;
    bool failed_ = false;
};

// assimp opens the model and the files it names through this, so that a
// model reads from whatever our opener reads (disk, or memory in the tests
// and the fuzzer). Only reading is allowed.
class OpenerIOSystem : public Assimp::IOSystem {
public:
    // `alias` names `path` for assimp, which picks its reader by the
    // extension: a model told by its content under another name is handed
    // over under its own format's extension.
    OpenerIOSystem(FileOpener& files, std::string alias, std::string path)
        : files_(files), alias_(std::move(alias)), path_(std::move(path))
    {
    }

    bool Exists(const char* path) const override { return files_.OpenForReading(Real(path)) != nullptr; }
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream* Open(const char* path, const char* mode) override
    {
        if (std::strchr(mode, 'w') != nullptr || std::strchr(mode, 'a') != nullptr) return nullptr;
        auto file = files_.OpenForReading(Real(path));
        if (!file) return nullptr;
        auto stream = std::make_unique<FileStream>(std::move(file));
        if (!stream->FindSize()) return nullptr;
        // A PLY or ASCII STL file cut short would be read as if whole: it
        // does not open. Only a file that begins as one is checked.
        // assimp reads a file named ".ply" as PLY whatever it holds.
        uint8_t start[5] = {};
        const size_t got = stream->Read(start, 1, sizeof start);
        stream->Seek(0, aiOrigin_SET);
        const bool namedPly = LowerExtensionOf(path) == "ply";
        if (namedPly || (got >= 3 && std::memcmp(start, "ply", 3) == 0) ||
            (got == 5 && std::memcmp(start, "solid", 5) == 0)) {
            std::vector<uint8_t> bytes;
            if (!stream->ReadAll(bytes)) return nullptr;
            const ModelFileVerdict verdict = CheckModelFile(bytes.data(), bytes.size(), namedPly);
            if (verdict == ModelFileVerdict::IndexPastVertices) indexPast_ = true;
            if (verdict != ModelFileVerdict::Sound) return nullptr;
        }
        // A glTF file is held to its own sizes before assimp trusts them.
        const std::string extension = LowerExtensionOf(path);
        if (extension == "gltf" || extension == "glb") {
            std::vector<uint8_t> bytes;
            if (!stream->ReadAll(bytes) || !GltfIsSound(bytes.data(), bytes.size())) return nullptr;
        }
        return stream.release();
    }
    void Close(Assimp::IOStream* stream) override { delete stream; }

    // Whether a file was held back for a face naming a vertex it does not hold.
    bool indexPast() const { return indexPast_; }

private:
    std::string Real(const char* path) const { return path == alias_ ? path_ : std::string(path); }

    FileOpener& files_;
    std::string alias_;
    std::string path_;
    bool indexPast_ = false;
};

const char* ExtensionOf(ModelFormat format)
{
    switch (format) {
    case ModelFormat::Stl: return "stl";
    case ModelFormat::Obj: return "obj";
    case ModelFormat::Ply: return "ply";
    case ModelFormat::Gltf: return "gltf";
    case ModelFormat::Glb: return "glb";
    }
    return "";
}

// Every mesh of the scene where its nodes put it, as one list of
// triangles: a polygon of n corners becomes n - 2 triangles inside its
// outline, a convex one the fan from its first corner (assimp's own
// triangulation is not asked for: it stops the program on some damaged
// files instead of refusing them).
Status GatherTriangles(const aiScene& model, scene::Mesh& mesh)
{
    std::vector<scene::Vec3> corners;
    std::vector<std::array<uint32_t, 3>> cut;
    struct Visit {
        const aiNode* node;
        aiMatrix4x4 transform;
    };
    std::vector<Visit> pending;
    if (model.mRootNode != nullptr) pending.push_back({model.mRootNode, model.mRootNode->mTransformation});
    while (!pending.empty()) {
        const Visit visit = pending.back();
        pending.pop_back();
        const aiNode& node = *visit.node;
        for (unsigned i = 0; i < node.mNumMeshes; ++i) {
            if (node.mMeshes[i] >= model.mNumMeshes || model.mMeshes[node.mMeshes[i]] == nullptr)
                return Refusal(FailureKind::Malformed, messages::kReadingModel);
            const aiMesh& part = *model.mMeshes[node.mMeshes[i]];
            if ((part.mVertices == nullptr && part.mNumVertices > 0) || (part.mFaces == nullptr && part.mNumFaces > 0))
                return Refusal(FailureKind::Malformed, messages::kReadingModel);
            size_t triangles = 0;
            for (unsigned f = 0; f < part.mNumFaces; ++f)
                if (part.mFaces[f].mNumIndices >= 3) triangles += part.mFaces[f].mNumIndices - 2;
            if (mesh.triangles.size() + triangles > kMaxModelTriangles)
                return Refusal(FailureKind::TooLarge, messages::kModelTooLarge);
            if (triangles == 0) continue;
            const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
            mesh.vertices.reserve(mesh.vertices.size() + part.mNumVertices);
            mesh.triangles.reserve(mesh.triangles.size() + triangles);
            const bool placed = !visit.transform.IsIdentity();
            for (unsigned v = 0; v < part.mNumVertices; ++v) {
                const aiVector3D p = placed ? visit.transform * part.mVertices[v] : part.mVertices[v];
                mesh.vertices.push_back({p.x, p.y, p.z});
            }
            for (unsigned f = 0; f < part.mNumFaces; ++f) {
                const aiFace& face = part.mFaces[f];
                if (face.mNumIndices < 3) continue;
                if (face.mIndices == nullptr) return Refusal(FailureKind::Malformed, messages::kReadingModel);
                for (unsigned k = 0; k < face.mNumIndices; ++k)
                    if (face.mIndices[k] >= part.mNumVertices)
                        return Refusal(FailureKind::Malformed, messages::kModelIndexPastVertices);
                const unsigned* index = face.mIndices;
                if (face.mNumIndices == 3) {
                    mesh.triangles.push_back({first + index[0], first + index[1], first + index[2]});
                    continue;
                }
                corners.clear();
                for (unsigned k = 0; k < face.mNumIndices; ++k) corners.push_back(mesh.vertices[first + index[k]]);
                scene::CutPolygon(corners, cut);
                for (const auto& t : cut) mesh.triangles.push_back({first + index[t[0]], first + index[t[1]], first + index[t[2]]});
            }
        }
        for (unsigned c = 0; c < node.mNumChildren; ++c) {
            const aiNode* child = node.mChildren[c];
            if (child != nullptr) pending.push_back({child, visit.transform * child->mTransformation});
        }
    }
    if (mesh.triangles.empty()) return Refusal(FailureKind::Malformed, messages::kModelWithoutTriangles);
    return Status::Ok();
}

}  // namespace

std::optional<ModelFormat> ModelFormatOf(const std::string& path, const uint8_t* start, size_t size)
{
    if (size >= 4 && std::memcmp(start, "ply", 3) == 0 && (start[3] == '\n' || start[3] == '\r')) return ModelFormat::Ply;
    if (size >= 4 && std::memcmp(start, "glTF", 4) == 0) return ModelFormat::Glb;
    const std::string extension = LowerExtensionOf(path);
    if (extension == "stl") return ModelFormat::Stl;
    if (extension == "obj") return ModelFormat::Obj;
    if (extension == "ply") return ModelFormat::Ply;
    if (extension == "gltf") return ModelFormat::Gltf;
    if (extension == "glb") return ModelFormat::Glb;
    return std::nullopt;
}

Status ReadModel(FileOpener& files, const std::string& path, scene::Mesh& mesh)
{
    mesh = scene::Mesh{};
    const auto file = files.OpenForReading(path);
    if (!file) return Refusal(FailureKind::IoFailed, messages::kCannotOpenSource);
    uint8_t start[16] = {};
    const long long got = file->Read(start, sizeof start);
    const auto format = ModelFormatOf(path, start, got > 0 ? static_cast<size_t>(got) : 0);
    // Only our formats reach assimp, each under its own extension: assimp
    // would otherwise try every reader it has on the file (some of which
    // trust a size in the file for their memory).
    if (!format) return Refusal(FailureKind::Unsupported, messages::kReadingModel);
    std::string alias = path;
    if (LowerExtensionOf(path) != ExtensionOf(*format)) alias = path + "." + ExtensionOf(*format);
    try {
        Assimp::Importer importer;
        auto* io = new OpenerIOSystem(files, alias, path);
        importer.SetIOHandler(io);  // the importer owns it
        // No post-processing: depth needs the faces as they are. Normals,
        // materials, textures and animation are not asked for. assimp logs
        // nothing unless a logger is made, and none is.
        const aiScene* model = importer.ReadFile(alias, 0);
        if (model == nullptr && io->indexPast()) return Refusal(FailureKind::Malformed, messages::kModelIndexPastVertices);
        if (model == nullptr || (model->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0)
            return Refusal(FailureKind::Malformed, messages::kReadingModel);
        const Status gathered = GatherTriangles(*model, mesh);
        if (!gathered) mesh = scene::Mesh{};
        return gathered;
    } catch (const std::bad_alloc&) {
        mesh = scene::Mesh{};
        return Refusal(FailureKind::OutOfMemory, messages::kModelTooLarge);
    } catch (...) {
        mesh = scene::Mesh{};
        return Refusal(FailureKind::Malformed, messages::kReadingModel);
    }
}

}  // namespace miragedots
