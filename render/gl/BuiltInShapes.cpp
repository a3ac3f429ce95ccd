#include "render/gl/BuiltInShapes.h"

#include "model/core/TriangleList.h"
#include "render/core/ShapeGeometry.h"

BuiltInShapes g_shapes;

namespace {

// Normal from the position (the sphere is centred on the origin), then the planar texture
// coordinates, then the position itself.
void EmitSphereVertex(const Vec3d& v)
{
    const Vec3d n = Normalise(v);
    const TexCoord tc = PlanarTexCoord(v);
    glNormal3d(n.x, n.y, n.z);
    glTexCoord2d(tc.s, tc.t);
    glVertex3d(v.x, v.y, v.z);
}

void CompileSphere()
{
    glEnable(GL_NORMALIZE);  // recorded in the list; the frame's attribute pop undoes it
    const auto& v = IcosahedronVertices();
    for (const auto& face : IcosahedronFaces()) {
        std::vector<Triangle> triangles;
        SubdivideTriangle(v[face[0]], v[face[1]], v[face[2]], kSphereSubdivisionDepth, triangles);
        glBegin(GL_TRIANGLES);
        for (const Triangle& t : triangles) {
            EmitSphereVertex(t.a);
            EmitSphereVertex(t.b);
            EmitSphereVertex(t.c);
        }
        glEnd();
    }
}

// Triangles, so that a geometry stage for triangles takes the cube; cut as the list's
// GL_QUADS were, so the picture without a shader stays the same.
void CompileCube()
{
    glBegin(GL_TRIANGLES);
    for (const CubeFace& face : CubeFaces()) {
        glNormal3d(face.normal.x, face.normal.y, face.normal.z);
        for (size_t t = 0; t < PolygonTriangleCount(4); ++t) {
            for (uint32_t corner : PolygonTriangle(4, t)) {
                const Vec3d& c = face.corners[corner];
                const TexCoord tc = PlanarTexCoord(c);
                glTexCoord2d(tc.s, tc.t);
                glVertex3d(c.x, c.y, c.z);
            }
        }
    }
    glEnd();
}

}  // namespace

void BuildShapeLists()
{
    if (g_shapes.built)
        return;
    g_shapes.sphereList = glGenLists(2);
    g_shapes.cubeList = g_shapes.sphereList + 1;
    glNewList(g_shapes.sphereList, GL_COMPILE);
    CompileSphere();
    glEndList();
    glNewList(g_shapes.cubeList, GL_COMPILE);
    CompileCube();
    glEndList();
    g_shapes.built = true;
}
