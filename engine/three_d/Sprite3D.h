#pragma once

#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/three_d/AABB.h"

namespace engine {

class Mesh;
class Texture2D;

// A 3D model in the node tree: meshes read from an OBJ file, drawn with depth testing and one
// texture under the node's transform (its x and y as usual, z as given by the model).
class Sprite3D : public Node {
 public:
  // The model of an OBJ file found through the file utilities; null (with a log line) when it is
  // missing or malformed.
  static Sprite3D* create(const std::string& modelFile);
  // The same with a texture for every mesh.
  static Sprite3D* create(const std::string& modelFile, const std::string& textureFile);
  ~Sprite3D() override;
  virtual bool initWithFile(const std::string& modelFile);

  // Sets the texture of every mesh (the blend follows its alpha kind); a file that cannot be
  // loaded leaves them as they were.
  void setTexture(const std::string& textureFile);
  void setTexture(Texture2D* texture);

  const std::vector<Mesh*>& getMeshes() const { return meshes_; }
  size_t getMeshCount() const { return meshes_.size(); }
  // The first mesh of that name, or null.
  Mesh* getMeshByName(const std::string& name) const;
  // The box around the visible meshes, in the model's own space.
  AABB getAABB() const;

  void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
  const BlendFunc& getBlendFunc() const { return blendFunc_; }

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 private:
  void onDraw();

  std::vector<Mesh*> meshes_;  // retained
  BlendFunc blendFunc_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  CustomCommand command_;
  Mat4 drawTransform_;
};

}  // namespace engine
