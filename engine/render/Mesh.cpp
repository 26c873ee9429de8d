/*
 * Holds triangle geometry with optional per-vertex attributes, and builds boxes, quads and planes
 * from it. The setters replace whole arrays, and geometry changes end in touch(), while problem()
 * reuses its last answer as long as version_ is unchanged. Setters don't compare array sizes, so
 * arrays may be filled in any order and checked afterwards with problem() and attributeProblem().
 * Sub-meshes are the exception: setIndices resets them, so setSubMeshes has to follow it. The
 * shape builders collect corners in local arrays and hand them to finish(), which makes the mesh.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Atomic, so meshes built on different threads do not share an id. Counting starts at 1.
uint64_t nextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// Extends one attribute array so that it matches the vertex count after an append. Joining 3
// coloured vertices to 4 uncoloured ones gives 4 fallback colours followed by the 3 source
// colours, 7 in all.
template <class T>
void appendOrDefault(std::vector<T>& dst, size_t dstCountBefore, const std::vector<T>& src, size_t srcCount,
                     const T& fallback, bool keep) {
    // An attribute stays only when both sides have it or the destination had none yet.
    if (!keep) {
        // An empty array means the attribute is absent, which attributeProblem() accepts; a
        // half-filled one would be reported.
        dst.clear();
        return;
    }
    // Brings the old part to exactly the old vertex count first, or the new entries would belong
    // to the wrong vertices.
    dst.resize(dstCountBefore, fallback);
    if (src.size() == srcCount)
        dst.insert(dst.end(), src.begin(), src.end());
    else
        dst.insert(dst.end(), srcCount, fallback);
}

}  // namespace

Mesh::Mesh(std::string meshName) : name(std::move(meshName)), id_(nextMeshId()) {}

// The copy gets its own id and does not take over the cached problem() result, so it is checked
// afresh. The member list is written by hand: a new data member has to be added here and in the
// assignment below.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      id_(nextMeshId()),
      dynamic_(other.dynamic_),
      positions_(other.positions_),
      normals_(other.normals_),
      tangents_(other.tangents_),
      colors_(other.colors_),
      uvs_(other.uvs_),
      indices_(other.indices_),
      subMeshes_(other.subMeshes_),
      bounds_(other.bounds_) {}

// Keeps this mesh's id_, unlike the copy constructor, and calls touch() because the contents under
// that id have changed.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name = other.name;
    dynamic_ = other.dynamic_;
    positions_ = other.positions_;
    normals_ = other.normals_;
    tangents_ = other.tangents_;
    colors_ = other.colors_;
    uvs_ = other.uvs_;
    indices_ = other.indices_;
    subMeshes_ = other.subMeshes_;
    bounds_ = other.bounds_;
    touch();
    return *this;
}

// Bounds depend on positions alone, so this is the one array setter that recomputes them. Normals
// and tangents are left as they were and need their own update if the shape changed.
void Mesh::setPositions(std::vector<glm::vec3> positions) {
    positions_ = std::move(positions);
    recalculateBounds();
    touch();
}
void Mesh::setNormals(std::vector<glm::vec3> normals) {
    normals_ = std::move(normals);
    touch();
}
void Mesh::setTangents(std::vector<glm::vec4> tangents) {
    tangents_ = std::move(tangents);
    touch();
}
void Mesh::setColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    touch();
}
void Mesh::setUvs(std::vector<glm::vec2> uvs) {
    uvs_ = std::move(uvs);
    touch();
}
// Earlier sub-mesh ranges may not fit the new indices, so they are replaced by a single one
// spanning the whole array.
void Mesh::setIndices(std::vector<uint32_t> indices) {
    indices_ = std::move(indices);
    subMeshes_.assign(1, SubMesh{0, static_cast<uint32_t>(indices_.size())});
    touch();
}

// Checks the full list before storing it, so a refusal leaves the previous sub-meshes in place.
// Ranges may overlap or leave gaps; only the end of each is tested.
bool Mesh::setSubMeshes(std::vector<SubMesh> subMeshes) {
    for (const SubMesh& s : subMeshes) {
        // Added in 64 bits because a 32-bit sum could wrap: 4294967295 + 2 would become 1 and
        // pass.
        if (static_cast<uint64_t>(s.firstIndex) + s.indexCount > indices_.size()) {
            log::error("mesh " + name + ": sub-mesh " + std::to_string(s.firstIndex) + "+" +
                       std::to_string(s.indexCount) + " lies outside its " + std::to_string(indices_.size()) +
                       " indices; refused");
            return false;
        }
    }
    subMeshes_ = std::move(subMeshes);
    touch();
    return true;
}

void Mesh::clear() {
    positions_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uvs_.clear();
    indices_.clear();
    subMeshes_.clear();
    bounds_ = {};
    touch();
}

// Starts from the first vertex rather than from zero, so a mesh far from the origin does not get a
// box stretched back to it. Without vertices the bounds return to their default value.
void Mesh::recalculateBounds() {
    if (positions_.empty()) {
        bounds_ = {};
        return;
    }
    glm::vec3 lo = positions_.front();
    glm::vec3 hi = lo;
    for (const glm::vec3& p : positions_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_ = {lo, hi};
}

// Sums the face normals around each vertex and normalises the result, so vertices shared between
// triangles shade smoothly and duplicated ones keep hard edges. If problem() reports bad indices
// the triangles are skipped, since an index could reach past positions_, and each normal becomes
// straight up.
void Mesh::recalculateNormals() {
    std::vector<glm::vec3> n(positions_.size(), glm::vec3(0.0f));
    if (problem().empty()) {
        for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
            const uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
            // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out.
            const glm::vec3 face = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
            n[a] += face;
            n[b] += face;
            n[c] += face;
        }
    }
    for (glm::vec3& v : n) {
        const float len = glm::length(v);
        // Vertices used by no triangle, or whose faces cancel out, have no direction to normalise;
        // they get up instead of a division by zero.
        v = len > 1e-12f ? v / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    normals_ = std::move(n);
    touch();
}

// Adds a transformed copy of the other mesh's vertices and indices behind this mesh's own. The old
// vertex count is read before anything grows, because attribute padding and index offsets both
// depend on it. The result has one sub-mesh, so earlier divisions are lost.
void Mesh::append(const Mesh& other, const glm::mat4& transform) {
    const size_t before = positions_.size();
    const size_t count = other.positions_.size();
    const bool wasEmpty = before == 0;
    // The inverse transpose keeps normals perpendicular under uneven scale. Stretching x by 2
    // turns a surface direction (1,-1,0) into (2,-1,0) and its normal (1,1,0) into (0.5,1,0),
    // whose dot product is still 0.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // Normals and tangents need real data on both sides, or on the source alone when this mesh is
    // empty. Colours and UVs survive with data on one side, the gap being filled with white or
    // zero.
    const bool keepNormals = (wasEmpty || normals_.size() == before) && other.normals_.size() == count;
    const bool keepTangents = (wasEmpty || tangents_.size() == before) && other.tangents_.size() == count;
    const bool keepColors = (wasEmpty || colors_.size() == before || other.colors_.size() == count);
    const bool keepUvs = (wasEmpty || uvs_.size() == before || other.uvs_.size() == count);

    std::vector<glm::vec3> movedNormals;
    if (keepNormals) {
        movedNormals.reserve(count);
        for (const glm::vec3& v : other.normals_) movedNormals.push_back(glm::normalize(normalMatrix * v));
    }
    std::vector<glm::vec4> movedTangents;
    if (keepTangents) {
        // Tangents lie in the surface, so they go through the matrix itself, not the normal
        // matrix; w is carried over unchanged.
        movedTangents.reserve(count);
        for (const glm::vec4& t : other.tangents_)
            movedTangents.emplace_back(glm::normalize(glm::mat3(transform) * glm::vec3(t)), t.w);
    }
    appendOrDefault(normals_, before, movedNormals, count, glm::vec3(0, 1, 0), keepNormals);
    appendOrDefault(tangents_, before, movedTangents, count, glm::vec4(1, 0, 0, 1), keepTangents);
    appendOrDefault(colors_, before, other.colors_, count, Color{1, 1, 1, 1}, keepColors);
    appendOrDefault(uvs_, before, other.uvs_, count, glm::vec2(0.0f), keepUvs);

    positions_.reserve(before + count);
    for (const glm::vec3& p : other.positions_) positions_.push_back(glm::vec3(transform * glm::vec4(p, 1.0f)));
    // Source indices count from the source's first vertex: with 4 vertices already here, its
    // triangle 0, 1, 2 becomes 4, 5, 6.
    const auto base = static_cast<uint32_t>(before);
    // A transform that mirrors flips the winding; swap two corners to keep faces outward.
    const bool mirrors = glm::determinant(glm::mat3(transform)) < 0.0f;
    // Marks where the appended triangles begin, so that a mirroring transform leaves the winding
    // of the earlier ones alone.
    const size_t firstNew = indices_.size();
    for (size_t i = 0; i < other.indices_.size(); ++i) indices_.push_back(base + other.indices_[i]);
    if (mirrors)
        for (size_t i = firstNew; i + 2 < indices_.size(); i += 3) std::swap(indices_[i + 1], indices_[i + 2]);
    subMeshes_.assign(1, SubMesh{0, static_cast<uint32_t>(indices_.size())});
    recalculateBounds();
    touch();
}

// Returns an empty string when the indices form whole triangles that refer to existing vertices,
// otherwise the first fault found. An empty mesh passes. The scan over the indices runs again only
// once version_ has moved on from the version last checked.
std::string Mesh::problem() const {
    if (checkedVersion_ == version_) return checkedProblem_;
    checkedVersion_ = version_;
    checkedProblem_.clear();
    const size_t n = positions_.size();
    if (indices_.size() % 3 != 0) {
        checkedProblem_ = std::to_string(indices_.size()) + " indices is not a whole number of triangles";
    } else {
        for (uint32_t i : indices_)
            if (i >= n) {
                checkedProblem_ = "index " + std::to_string(i) + " is past its " + std::to_string(n) + " vertices";
                break;
            }
    }
    return checkedProblem_;
}

// Lists each attribute whose size is neither zero nor the vertex count, joined by semicolons.
// Unlike problem(), it is worked out on each call and does not look at the indices.
std::string Mesh::attributeProblem() const {
    const size_t n = positions_.size();
    std::string out;
    auto check = [&](const char* what, size_t size) {
        if (size != 0 && size != n) {
            if (!out.empty()) out += "; ";
            out += std::string(what) + " has " + std::to_string(size) + " entries for " + std::to_string(n) +
                   " vertices";
        }
    };
    check("normals", normals_.size());
    check("tangents", tangents_.size());
    check("colors", colors_.size());
    check("uvs", uvs_.size());
    return out;
}

namespace {

// One face of four corners, clockwise seen from outside: `normal` points out, `up` is
// the face's up as seen from outside. `half` scales right and up.
void addFace(std::vector<glm::vec3>& p, std::vector<glm::vec3>& n, std::vector<glm::vec2>& uv,
             std::vector<uint32_t>& idx, const glm::vec3& center, const glm::vec3& normal, const glm::vec3& up,
             float halfRight, float halfUp) {
    // Derives right from the other two axes: up (0,1,0) with normal (0,0,-1) gives (1,0,0). Both
    // inputs must be unit length and perpendicular, or the face comes out with the wrong size.
    const glm::vec3 right = glm::cross(up, -normal);
    const glm::vec3 r = right * halfRight;
    const glm::vec3 u = up * halfUp;
    const auto base = static_cast<uint32_t>(p.size());
    // Corners run top left, top right, bottom right, bottom left, matching the UVs below and the
    // triangles 0-1-2 and 0-2-3. Each face owns its four corners, so neighbouring faces can keep
    // different normals.
    p.insert(p.end(), {center - r + u, center + r + u, center + r - u, center - r - u});
    n.insert(n.end(), 4, normal);
    uv.insert(uv.end(), {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0), glm::vec2(0, 0)});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + i);
}

MeshPtr finish(std::string meshName, std::vector<glm::vec3> p, std::vector<glm::vec3> n, std::vector<glm::vec2> uv,
               std::vector<uint32_t> idx, const Color& color) {
    auto mesh = std::make_shared<Mesh>(std::move(meshName));
    // Read before p is moved from, because the colour array still needs the count.
    const size_t count = p.size();
    mesh->setPositions(std::move(p));
    mesh->setNormals(std::move(n));
    mesh->setUvs(std::move(uv));
    mesh->setColors(std::vector<Color>(count, color));
    mesh->setIndices(std::move(idx));
    return mesh;
}

}  // namespace

// Each face is pushed out by half the size along its normal. For size (2,4,6) the right face sits
// at x = 1 with half-width 3 and half-height 2. Six faces give 24 vertices and 36 indices.
MeshPtr makeBox(const glm::vec3& size, const Color& color, const glm::vec3& center) {
    std::vector<glm::vec3> p, n;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> idx;
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    addFace(p, n, uv, idx, center - Z * h.z, -Z, Y, h.x, h.y);  // front (facing -z)
    addFace(p, n, uv, idx, center + Z * h.z, Z, Y, h.x, h.y);   // back
    addFace(p, n, uv, idx, center + X * h.x, X, Y, h.z, h.y);   // right
    addFace(p, n, uv, idx, center - X * h.x, -X, Y, h.z, h.y);  // left
    // Y is the normal here, so the face needs another up axis; with Z as up, half the depth takes
    // the place of half the height.
    addFace(p, n, uv, idx, center + Y * h.y, Y, Z, h.x, h.z);   // top
    addFace(p, n, uv, idx, center - Y * h.y, -Y, -Z, h.x, h.z); // bottom
    return finish("Box", std::move(p), std::move(n), std::move(uv), std::move(idx), color);
}

// Centred on the origin and facing -z, so it is seen from the front by a camera looking along +z.
MeshPtr makeQuad(float width, float height, const Color& color) {
    std::vector<glm::vec3> p, n;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> idx;
    addFace(p, n, uv, idx, glm::vec3(0.0f), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0), width * 0.5f, height * 0.5f);
    return finish("Quad", std::move(p), std::move(n), std::move(uv), std::move(idx), color);
}

// Builds a flat grid in the xz plane, centred on the origin and facing up, whose cells share their
// corner vertices. With 2 by 3 segments there are 12 vertices and 36 indices.
MeshPtr makePlane(float width, float length, int segmentsX, int segmentsZ, const Color& color) {
    // At least one segment each way, as the counts are divisors below.
    segmentsX = std::max(1, segmentsX);
    segmentsZ = std::max(1, segmentsZ);
    std::vector<glm::vec3> p, n;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> idx;
    for (int z = 0; z <= segmentsZ; ++z)
        for (int x = 0; x <= segmentsX; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(segmentsX);
            const float v = static_cast<float>(z) / static_cast<float>(segmentsZ);
            p.emplace_back((u - 0.5f) * width, 0.0f, (v - 0.5f) * length);
            n.emplace_back(0.0f, 1.0f, 0.0f);
            uv.emplace_back(u, v);
        }
    // A row has one more vertex than it has cells. With 2 segments the stride is 3, so the cell at
    // x = 1, z = 1 uses bl 4, br 5, tl 7 and tr 8.
    const auto row = static_cast<uint32_t>(segmentsX + 1);
    for (int z = 0; z < segmentsZ; ++z)
        for (int x = 0; x < segmentsX; ++x) {
            const uint32_t bl = static_cast<uint32_t>(z) * row + static_cast<uint32_t>(x);
            const uint32_t br = bl + 1, tl = bl + row, tr = tl + 1;
            // Seen from above with +z up the screen and +x to the right: clockwise.
            for (uint32_t i : {tl, tr, br, tl, br, bl}) idx.push_back(i);
        }
    return finish("Plane", std::move(p), std::move(n), std::move(uv), std::move(idx), color);
}

// Returns an axis-aligned box that encloses the transformed one without visiting its eight
// corners. It can be roomier than the contents: a box with half-size 1 turned 45 degrees about y
// gets half-sizes of about 1.414 in x and z. The matrix must be affine, since the resulting w is
// dropped.
Bounds transformBounds(const Bounds& local, const glm::mat4& m) {
    // Centre and extents (Arvo): the world half-size is |M| times the local half-size.
    const glm::vec3 c = glm::vec3(m * glm::vec4(local.center(), 1.0f));
    const glm::vec3 e = local.extents();
    glm::vec3 we(0.0f);
    // glm stores columns first, so m[j][i] is row i, column j. The absolute values keep negative
    // rotation or mirror terms from shrinking the box.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) we[i] += std::abs(m[j][i]) * e[j];
    return {c - we, c + we};
}

}  // namespace engine
