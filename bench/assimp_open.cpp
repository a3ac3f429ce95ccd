// assimp_open FILE: a second whole-process reference for opening a model file. Assimp reads
// it, triangulating and making smooth normals where the file has none, the nearest its
// post-processing comes to what Lumora does on opening. scripts/bench-process.py times it and
// reads its peak memory. Assimp's OBJ import gives every face corner a vertex of its own, so
// its vertex count is the corner count, not the file's.

#include <cstdio>

#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/Importer.hpp>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: assimp_open FILE\n");
        return 2;
    }
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(argv[1], aiProcess_Triangulate | aiProcess_GenSmoothNormals);
    if (!scene) {
        std::fprintf(stderr, "%s: %s\n", argv[1], importer.GetErrorString());
        return 1;
    }
    size_t vertices = 0, faces = 0, normals = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        vertices += mesh->mNumVertices;
        faces += mesh->mNumFaces;
        if (mesh->HasNormals())
            normals += mesh->mNumVertices;
    }
    std::printf("%s: vertices %zu, faces %zu, normals %zu, meshes %u\n", argv[1], vertices, faces, normals,
                scene->mNumMeshes);
    return 0;
}
