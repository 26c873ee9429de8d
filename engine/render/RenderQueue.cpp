/*
 * Turns a scene's enabled render components into a FramePlan. planFrame gathers the components
 * once and then builds one CameraPass per camera: the view comes first, then the frustum and the
 * lights, because planMeshes and planEffects read them from the pass. Both append CPU-built
 * triangles to the pass's shared geometry and describe them by index range, so a command has to be
 * made right after its triangles and before anything else is appended. The lists are sorted last,
 * once they are complete. Commands keep plain pointers to materials and meshes, so those must
 * outlive the plan.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/LensFlare.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

// Built on first use and kept until the program ends, so commands can hold its address. Having one
// address also lets renderers without a material be merged with each other.
const Material& defaultMaterial() {
    static const Material m = [] {
        Material d("Default");
        d.color = {0.8f, 0.8f, 0.8f, 1.0f};
        return d;
    }();
    return m;
}

const Material& defaultParticleMaterial() {
    static const Material m = [] {
        Material d("DefaultParticle");
        d.blend = BlendMode::Additive;
        d.lit = false;
        d.texture = makeSoftDisc(64, 0.0f);
        return d;
    }();
    return m;
}

// Being one shared material, it lets planEffects put a camera's blob shadows into a single
// command.
const Material& blobShadowMaterial() {
    static const Material m = [] {
        Material d("BlobShadow");
        d.blend = BlendMode::Transparent;
        d.lit = false;
        d.texture = makeSoftDisc(64, 0.3f);
        return d;
    }();
    return m;
}

// Errs towards true: a spot's cone is not looked at, so a box behind the lamp but within its range
// still counts as reached. That costs some shading work but never loses light.
bool pixelLightsReach(const LightSelection& lights, const Bounds& bounds) {
    for (const Light* l : lights.pixel) {
        if (l->type == LightType::Directional) return true;
        // The nearest point of the box to the light, against the light's range.
        const glm::vec3 p = l->transform().position();
        // Clamping each axis gives the light's own position when it is inside the box, so the
        // distance is 0. For a box from 0 to 2 on each axis and a light at (5, 1, 1), the nearest
        // point is (2, 1, 1) and the squared distance 9. A range of 3 does not reach it, as the
        // light has faded to nothing there.
        const glm::vec3 nearest = glm::clamp(p, bounds.min, bounds.max);
        const glm::vec3 d = nearest - p;
        if (glm::dot(d, d) < l->range() * l->range()) return true;
    }
    return false;
}

bool liesFlat(const Bounds& bounds) {
    const glm::vec3 s = bounds.size();
    // A box 20 by 20 and 5 tall is flat (5 * 4 = 20); at 6 tall it is not (24). The narrower side
    // decides, so a long thin wall does not count.
    return s.y * 4.0f <= std::min(s.x, s.z);
}

namespace {

struct SceneContents {
    std::vector<Camera*> cameras;
    std::vector<const Light*> lights;
    std::vector<MeshRenderer*> meshes;
    std::vector<ParticleSystem*> particles;
    std::vector<TrailRenderer*> trails;
    std::vector<Projector*> projectors;
    std::vector<BlobShadow*> shadows;
    std::vector<LensFlare*> flares;
};

// Lists the persistent scene before the active one. The casts are unchecked, so a component's
// renderKind must match its real class.
SceneContents gather(Engine& engine) {
    std::vector<RenderComponent*> all;
    engine.persistentScene().findObjectsOfType(all);
    if (engine.hasActiveScene()) engine.scene().findObjectsOfType(all);
    SceneContents c;
    for (RenderComponent* rc : all) {
        if (!rc->enabled()) continue;
        switch (rc->renderKind()) {
            case RenderComponent::Kind::Camera: c.cameras.push_back(static_cast<Camera*>(rc)); break;
            case RenderComponent::Kind::Light: {
                const auto* light = static_cast<const Light*>(rc);
                // A light with an empty mask can light nothing; dropped here, it does not count
                // towards the plan's lampCount either.
                if (light->cullingMask != LayerMask::none()) c.lights.push_back(light);
                break;
            }
            case RenderComponent::Kind::MeshRenderer: c.meshes.push_back(static_cast<MeshRenderer*>(rc)); break;
            case RenderComponent::Kind::ParticleSystem: c.particles.push_back(static_cast<ParticleSystem*>(rc)); break;
            case RenderComponent::Kind::TrailRenderer: c.trails.push_back(static_cast<TrailRenderer*>(rc)); break;
            case RenderComponent::Kind::Projector: c.projectors.push_back(static_cast<Projector*>(rc)); break;
            case RenderComponent::Kind::BlobShadow: c.shadows.push_back(static_cast<BlobShadow*>(rc)); break;
            case RenderComponent::Kind::LensFlare: c.flares.push_back(static_cast<LensFlare*>(rc)); break;
        }
    }
    // Lower depth first; equal depths keep scene order.
    std::stable_sort(c.cameras.begin(), c.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return c;
}

// The lights meant for at least one layer this camera draws.
std::vector<const Light*> lightsFor(const std::vector<const Light*>& lights, const Camera& cam) {
    std::vector<const Light*> out;
    out.reserve(lights.size());
    for (const Light* l : lights)
        if ((l->cullingMask.bits & cam.cullingMask.bits) != 0) out.push_back(l);
    return out;
}

// A broken mesh is reported once, not every frame.
bool drawable(const Mesh& mesh) {
    // Keyed by mesh id for the whole run. The mesh is still checked on each call, so one that is
    // mended gets drawn again, but a second break is not logged.
    static std::unordered_set<uint64_t> reported;
    // A mesh with nothing in it is passed over without a message, unlike one with a problem.
    if (mesh.positions().empty() || mesh.indices().empty()) return false;
    const std::string problem = mesh.problem();
    if (problem.empty()) return true;
    if (reported.insert(mesh.id()).second) log::error("mesh " + mesh.name + " is not drawn: " + problem);
    return false;
}

ViewSetup makeView(const Camera& cam, int width, int height) {
    ViewSetup v;
    v.camera = &cam;
    const ViewportRect& r = cam.rect();
    // The edges are rounded rather than the size, so cameras side by side share an edge without
    // gap or overlap. In a window 101 pixels wide, two halves meet at 50.5, rounded to 51: the
    // left gets 51 pixels and the right 50.
    const int x0 = static_cast<int>(std::lround(r.x * static_cast<float>(width)));
    const int y0 = static_cast<int>(std::lround(r.y * static_cast<float>(height)));
    const int x1 = static_cast<int>(std::lround((r.x + r.width) * static_cast<float>(width)));
    const int y1 = static_cast<int>(std::lround((r.y + r.height) * static_cast<float>(height)));
    v.x = x0;
    v.y = y0;
    // At least one pixel each way, so an empty rectangle cannot cause a division by zero in the
    // aspect below.
    v.width = std::max(1, x1 - x0);
    v.height = std::max(1, y1 - y0);
    const float aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
    v.view = cam.viewMatrix();
    v.projection = cam.projectionMatrix(aspect);
    v.viewProjection = v.projection * v.view;
    const Transform& t = cam.transform();
    v.position = t.position();
    v.right = t.right();
    v.up = t.up();
    v.forward = t.forward();
    v.mirrored = cam.mirrored;
    v.clear = cam.clear;
    v.background = cam.backgroundColor;
    return v;
}

// Normals, colours and texture coordinates are optional in a mesh: a list that does not have one
// entry per vertex is ignored and the RenderVertex default stays.
RenderVertex vertexOf(const Mesh& m, size_t i) {
    RenderVertex v;
    v.position = m.positions()[i];
    if (m.normals().size() == m.vertexCount()) v.normal = m.normals()[i];
    if (m.colors().size() == m.vertexCount()) {
        const Color& c = m.colors()[i];
        v.color = {c.r, c.g, c.b, c.a};
    }
    if (m.uvs().size() == m.vertexCount()) v.uv = m.uvs()[i];
    return v;
}

// Appends one sub-mesh moved into world space.
void appendWorld(const Mesh& m, const glm::mat4& model, uint32_t first, uint32_t count, RenderGeometry& out) {
    // A mesh's indices count from its own first vertex, so they are shifted by what is already
    // there: after 100 vertices, index 3 becomes 103.
    const auto base = static_cast<uint32_t>(out.vertices.size());
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling,
    // where the model matrix itself would tilt them. With x doubled, the normal (1, 1, 0) becomes
    // (0.5, 1, 0) before it is brought back to length 1.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    // The whole mesh is copied even for one sub-mesh, because its indices may point at any of the
    // vertices.
    for (size_t i = 0; i < m.vertexCount(); ++i) {
        RenderVertex v = vertexOf(m, i);
        v.position = glm::vec3(model * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normalMatrix * v.normal;
        const float len = glm::length(n);
        v.normal = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
        out.vertices.push_back(v);
    }
    // A mirroring transform reverses the winding of triangles. Swapping two corners turns it back;
    // otherwise face culling would remove the side meant to be seen.
    const bool mirrors = glm::determinant(glm::mat3(model)) < 0.0f;
    const std::vector<uint32_t>& idx = m.indices();
    // Takes whole triangles only and stays inside the index list: a count of 8 gives two triangles
    // and leaves the last two indices out.
    for (size_t k = first; k + 3 <= static_cast<size_t>(first) + count && k + 3 <= idx.size(); k += 3) {
        out.indices.push_back(base + idx[k]);
        out.indices.push_back(base + idx[mirrors ? k + 2 : k + 1]);
        out.indices.push_back(base + idx[mirrors ? k + 1 : k + 2]);
    }
}

// Covers everything from firstIndex to the present end of the geometry, so call it before anything
// else is appended. The mesh stays null and the model the identity, since the vertices are already
// in world space.
DrawCommand rangeCommand(const Material* material, uint32_t firstIndex, const RenderGeometry& g, float distance,
                         bool cull) {
    DrawCommand c;
    c.material = material;
    c.firstIndex = firstIndex;
    c.indexCount = static_cast<uint32_t>(g.indices.size()) - firstIndex;
    c.distance = distance;
    c.cullFaces = cull;
    return c;
}

float distanceTo(const Bounds& b, const glm::vec3& p) { return glm::length(b.center() - p); }

// The share of the camera's picture height a box at this distance covers (its
// bounding sphere's diameter against the height of the view at that distance).
float screenHeight(const Bounds& b, float distance, const Camera& cam) {
    const float diameter = glm::length(b.size());
    // In an orthographic view distance does not matter. In perspective, a diagonal of 2 at
    // distance 10 with a 60 degree field of view gives 2 / 11.55, about 0.17. The lower limit on
    // distance avoids dividing by zero when the camera is at the box's centre.
    const float viewHeight = cam.orthographic ? 2.0f * cam.orthographicSize()
                                              : 2.0f * std::max(distance, 1e-3f) * std::tan(glm::radians(cam.fieldOfView()) * 0.5f);
    return diameter / viewHeight;
}

// Works in two steps: large or transparent sub-meshes become commands at once, while small opaque
// ones are collected and then merged by group. Needs pass.view and pass.lights to be filled in.
void planMeshes(const SceneContents& sc, const Camera& cam, const Frustum& frustum, CameraPass& pass) {
    struct Candidate {
        const MeshRenderer* renderer;
        const Mesh* mesh;
        const Material* material;
        uint32_t first, count;
        float distance;
        bool pixelLit, flat;
    };
    std::vector<Candidate> small;
    for (const MeshRenderer* r : sc.meshes) {
        // The layer is tested before the frustum, so what this camera never draws is not counted
        // as culled.
        if (!r->mesh || !cam.cullingMask.contains(r->object().layer())) continue;
        const Bounds b = r->bounds();
        if (!frustum.intersects(b)) {
            ++pass.culled;
            continue;
        }
        const float dist = distanceTo(b, pass.view.position);
        const Mesh* chosen = &*r->mesh;
        if (!r->lods.empty()) {
            chosen = r->meshForScreenHeight(screenHeight(b, dist, cam));
            // No mesh for this size means the thing is too small to draw; it is neither counted as
            // culled nor marked as seen.
            if (!chosen) continue;
        }
        const Mesh& mesh = *chosen;
        if (!drawable(mesh)) continue;
        r->markSeen();
        const glm::mat4& model = r->transform().localToWorldMatrix();
        const bool pixelLit = pixelLightsReach(pass.lights, b);
        const bool flat = liesFlat(b);
        for (size_t s = 0; s < mesh.subMeshes().size(); ++s) {
            const SubMesh& sm = mesh.subMeshes()[s];
            if (sm.indexCount < 3) continue;
            // From here on the material is never null, which the grouping and the sort by material
            // id rely on.
            const Material* mat = r->materialFor(s);
            if (!mat) mat = &defaultMaterial();
            // Transparent sub-meshes stay separate so that each can be sorted by its own distance.
            // The limit is on the whole mesh's vertices, as appendWorld copies them all; exactly
            // 512 still merges.
            if (!mat->transparent() && mesh.vertexCount() <= kBatchVertexLimit) {
                small.push_back({r, &mesh, mat, sm.firstIndex, sm.indexCount, dist, pixelLit, flat});
                continue;
            }
            DrawCommand c;
            c.material = mat;
            c.mesh = &mesh;
            c.model = model;
            c.firstIndex = sm.firstIndex;
            c.indexCount = sm.indexCount - sm.indexCount % 3;
            c.distance = dist;
            c.cullFaces = !mat->doubleSided;
            c.pixelLit = pixelLit;
            c.liesFlat = flat;
            (mat->transparent() ? pass.transparent : pass.opaque).push_back(c);
        }
    }
    // Merge small meshes that share a material and whether pixel lights reach them; a lone
    // one is drawn from its own buffers.
    using GroupKey = std::pair<const Material*, bool>;
    struct GroupHash {
        size_t operator()(const GroupKey& k) const { return std::hash<const Material*>()(k.first) * 2u + k.second; }
    };
    std::unordered_map<GroupKey, std::vector<const Candidate*>, GroupHash> groups;
    // The map's own order is unspecified, so the keys are listed as first met, which keeps the
    // plan the same for the same scene.
    std::vector<GroupKey> order;
    for (const Candidate& c : small) {
        auto& g = groups[{c.material, c.pixelLit}];
        if (g.empty()) order.push_back({c.material, c.pixelLit});
        // Pointers into small stay valid because it no longer grows.
        g.push_back(&c);
    }
    for (const GroupKey& key : order) {
        const Material* mat = key.first;
        const auto& g = groups[key];
        if (g.size() == 1) {
            const Candidate& c = *g.front();
            DrawCommand d;
            d.material = mat;
            d.mesh = c.mesh;
            d.model = c.renderer->transform().localToWorldMatrix();
            d.firstIndex = c.first;
            d.indexCount = c.count - c.count % 3;
            d.distance = c.distance;
            d.cullFaces = !mat->doubleSided;
            d.pixelLit = key.second;
            d.liesFlat = c.flat;
            pass.opaque.push_back(d);
            continue;
        }
        const auto first = static_cast<uint32_t>(pass.geometry.indices.size());
        float nearest = g.front()->distance;
        // One upright member makes the merged command count as upright, and the nearest member
        // sets its distance.
        bool flat = true;
        for (const Candidate* c : g) {
            appendWorld(*c->mesh, c->renderer->transform().localToWorldMatrix(), c->first, c->count, pass.geometry);
            nearest = std::min(nearest, c->distance);
            flat = flat && c->flat;
        }
        DrawCommand d = rangeCommand(mat, first, pass.geometry, nearest, !mat->doubleSided);
        d.mergedCount = static_cast<int>(g.size());
        d.pixelLit = key.second;
        d.liesFlat = flat;
        pass.opaque.push_back(d);
    }
}

// Particles, trails and projectors follow one pattern: note where the indices end, let the effect
// append its triangles, then make a command for the new range.
void planEffects(const SceneContents& sc, const Camera& cam, const Frustum& frustum, const QualityPreset& q,
                 double now, CameraPass& pass) {
    const ViewSetup& v = pass.view;
    // Also marks the effect as seen or counts it as culled, so call it once per effect and camera.
    auto visible = [&](const RenderComponent& rc, const Bounds& b) {
        if (!cam.cullingMask.contains(rc.object().layer())) return false;
        if (frustum.intersects(b)) {
            rc.markSeen();
            return true;
        }
        ++pass.culled;
        return false;
    };
    for (const ParticleSystem* ps : sc.particles) {
        if (ps->particleCount() == 0) continue;
        const Bounds b = ps->bounds();
        if (!visible(*ps, b)) continue;
        const Material* mat = ps->material ? ps->material.get() : &defaultParticleMaterial();
        const auto first = static_cast<uint32_t>(pass.geometry.indices.size());
        ps->buildQuads(v.position, v.right, v.up, pass.geometry);
        pass.transparent.push_back(rangeCommand(mat, first, pass.geometry, distanceTo(b, v.position), false));
    }
    for (const TrailRenderer* tr : sc.trails) {
        const Bounds b = tr->bounds();
        if (!visible(*tr, b)) continue;
        const Material* mat = tr->material ? tr->material.get() : &defaultParticleMaterial();
        const auto first = static_cast<uint32_t>(pass.geometry.indices.size());
        tr->buildStrip(v.position, now, pass.geometry);
        // A trail in view may still add no triangles; an empty command would be of no use.
        if (pass.geometry.indices.size() == first) continue;
        pass.transparent.push_back(rangeCommand(mat, first, pass.geometry, distanceTo(b, v.position), false));
    }
    for (const Projector* pr : sc.projectors) {
        const Bounds b = pr->bounds();
        if (!visible(*pr, b)) continue;
        const Material* mat = pr->material ? pr->material.get() : &defaultParticleMaterial();
        const auto first = static_cast<uint32_t>(pass.geometry.indices.size());
        pr->buildGeometry(pass.geometry);
        if (pass.geometry.indices.size() == first) continue;
        pass.transparent.push_back(rangeCommand(mat, first, pass.geometry, distanceTo(b, v.position), false));
    }
    if (q.blobShadows) {
        const auto first = static_cast<uint32_t>(pass.geometry.indices.size());
        // Counts only shadows that really added triangles. Nothing else appends during this loop,
        // so one range from first covers them all.
        int count = 0;
        for (const BlobShadow* bs : sc.shadows) {
            if (!visible(*bs, bs->bounds())) continue;
            const size_t before = pass.geometry.indices.size();
            bs->buildQuad(pass.geometry);
            if (pass.geometry.indices.size() != before) ++count;
        }
        if (count > 0) {
            DrawCommand d = rangeCommand(&blobShadowMaterial(), first, pass.geometry, 0.0f, false);
            d.mergedCount = count;
            pass.shadows.push_back(d);
        }
    }
    const FlareLayer* flareLayer = cam.getComponent<FlareLayer>();
    // A camera without a FlareLayer still shows flares; only a disabled one turns them off.
    if (q.lensFlares && (!flareLayer || flareLayer->enabled())) {
        for (const LensFlare* lf : sc.flares) {
            if (!cam.cullingMask.contains(lf->object().layer()) || lf->brightness <= 0.0f) continue;
            const glm::vec4 src = lf->source();
            // A source with w = 0 is a direction, such as a sun's: the camera's position then has
            // no effect on where it appears.
            const glm::vec4 clip = v.viewProjection * src;
            if (clip.w <= 1e-5f) continue;  // behind the camera
            const glm::vec3 ndc = glm::vec3(clip) / clip.w;
            if (std::abs(ndc.x) > 1.0f || std::abs(ndc.y) > 1.0f) continue;
            FlareCommand f;
            f.ndc = glm::vec2(ndc);
            // Maps -1..1 to 0..1, so 0.5 becomes 0.75; a source infinitely far away gets the
            // farthest depth.
            f.depth = src.w == 0.0f ? 1.0f : std::clamp(ndc.z * 0.5f + 0.5f, 0.0f, 1.0f);
            f.color = lf->color;
            // Fades towards the edges of the picture.
            const float edge = std::max(std::abs(ndc.x), std::abs(ndc.y));
            // Full strength up to 0.75 of the way to the edge, then falling: 0.4 at 0.9 and 0 at
            // the edge, where the flare is dropped.
            f.brightness = lf->brightness * std::clamp((1.0f - edge) * 4.0f, 0.0f, 1.0f);
            f.size = lf->size;
            if (f.brightness > 0.0f) pass.flares.push_back(f);
        }
    }
}

}  // namespace

FramePlan planFrame(Engine& engine, int width, int height, const QualityPreset& quality) {
    FramePlan plan;
    plan.width = std::max(1, width);
    plan.height = std::max(1, height);
    plan.quality = quality;
    // Without an active scene, or without RenderSettings in it, the look keeps its defaults.
    if (engine.hasActiveScene())
        if (const RenderSettings* rs = engine.scene().findModule<RenderSettings>()) plan.look = *rs;

    const SceneContents sc = gather(engine);
    const double now = engine.time().time();
    // Made only to find the sun over all gathered lights, regardless of camera. A sun and four
    // lamps give a lampCount of 4; a second directional light counts as a lamp.
    const LightSelection all = selectLights(sc.lights, kMaxPixelLights, glm::vec3(0.0f), nullptr, 0);
    plan.lampCount = static_cast<int>(sc.lights.size()) - (all.sun ? 1 : 0);
    // Bloom is settled for the whole frame: one camera with a disabled BloomEffect turns it off
    // for all, while a camera without the component changes nothing.
    for (const Camera* cam : sc.cameras)
        if (const BloomEffect* bloom = cam->getComponent<BloomEffect>(); bloom && !bloom->enabled())
            plan.quality.bloom = false;
    for (const Camera* cam : sc.cameras) {
        CameraPass pass;
        pass.view = makeView(*cam, plan.width, plan.height);
        const Frustum frustum = Frustum::fromMatrix(pass.view.viewProjection);
        const std::vector<const Light*> lights = lightsFor(sc.lights, *cam);
        pass.lights = selectLights(lights, quality.pixelLights, pass.view.position, &frustum, quality.vertexLights);
        planMeshes(sc, *cam, frustum, pass);
        planEffects(sc, *cam, frustum, quality, now, pass);

        struct Group {
            float nearest;
            bool flat;
        };
        // Summed up per material rather than per command, so the lit and unlit batches of one
        // material stay next to each other in the sorted list.
        std::unordered_map<const Material*, Group> groups;
        for (const DrawCommand& c : pass.opaque) {
            auto [it, fresh] = groups.emplace(c.material, Group{c.distance, c.liesFlat});
            if (!fresh) it->second = {std::min(it->second.nearest, c.distance), it->second.flat && c.liesFlat};
        }
        std::stable_sort(pass.opaque.begin(), pass.opaque.end(), [&groups](const DrawCommand& a, const DrawCommand& b) {
            if (a.material != b.material) {
                const Group& ga = groups.at(a.material);
                const Group& gb = groups.at(b.material);
                // When just one of the two is flat, a goes first exactly if b is the flat one.
                if (ga.flat != gb.flat) return gb.flat;
                if (ga.nearest != gb.nearest) return ga.nearest < gb.nearest;
                // Settles equal distances by id; without it, commands of two materials could mix
                // and the order would not be consistent.
                return a.material->id() < b.material->id();
            }
            return a.distance < b.distance;
        });
        // Each command is placed as a whole by one distance; triangles inside it are not sorted
        // here.
        std::stable_sort(pass.transparent.begin(), pass.transparent.end(),
                         [](const DrawCommand& a, const DrawCommand& b) { return a.distance > b.distance; });
        // Moving the pass is fine because its commands refer to the geometry by index, not by
        // pointer.
        plan.passes.push_back(std::move(pass));
    }
    return plan;
}

}  // namespace engine
