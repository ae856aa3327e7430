#pragma once
// A soft dark disc on the ground under a thing: the cheap shadow that makes it stand on the road.
// Every shadow shares one mesh and one material, so all of them in view batch into one draw.
#include <memory>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
}  // namespace engine

namespace content::art {

// The disc: radius 1 on the ground plane, darkest at its centre and clear at its rim (in the
// vertex alpha, so it needs no texture).
std::shared_ptr<engine::Mesh> BlobShadowMesh();
std::shared_ptr<engine::Material> BlobShadowMaterial();
// A child of `parent` named "BlobShadow", `size` wide (x) and deep (z), just over the ground at
// `at` in the parent's space.
engine::GameObject* AddBlobShadow(engine::GameObject* parent, engine::Vec2 size, engine::Vec3 at = engine::Vec3(0));

}  // namespace content::art
