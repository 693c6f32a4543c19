// The floor of a model run: assimp alone loading the file, as the model
// reader asks it to (no post-processing), through its own file system.
//
//   model-load-floor FILE   prints the triangles read

#include <cstdio>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: model-load-floor FILE\n");
        return 2;
    }
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(argv[1], 0);
    if (scene == nullptr) {
        std::fprintf(stderr, "model-load-floor: %s\n", importer.GetErrorString());
        return 1;
    }
    unsigned long long faces = 0;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) faces += scene->mMeshes[i]->mNumFaces;
    std::printf("%llu\n", faces);
    return 0;
}
