#pragma once
// Turns the skid-mark ring into triangles: one quad per section that continues a section
// still in the ring, from the predecessor's edges to its own. Vertex colours are black with
// the mark's intensity as alpha, so the intensity fades the mark in and out.
namespace engine {
class Mesh;
}

namespace game {

class VX_Skidmarks;

// Replaces the mesh's contents with the ring's live quads (fresh lists every call).
void BuildSkidmarkMesh(const VX_Skidmarks& marks, engine::Mesh& mesh);

}  // namespace game
