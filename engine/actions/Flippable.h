#pragma once

namespace engine {

// A node that can be mirrored horizontally and vertically (sprites); the flip actions drive it.
class Flippable {
 public:
  virtual ~Flippable() = default;
  virtual void setFlippedX(bool flipped) = 0;
  virtual void setFlippedY(bool flipped) = 0;
  virtual bool isFlippedX() const = 0;
  virtual bool isFlippedY() const = 0;
};

}  // namespace engine
