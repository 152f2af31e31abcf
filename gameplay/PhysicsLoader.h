#pragma once

#include <box2d/b2_fixture.h>
#include <box2d/b2_shape.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Types.h"

class b2Body;

// The process-wide cache of physics shape files (property lists under "game/box2d/"): named
// bodies made of convex polygons and circles with their material, collision filter and the
// anchor point their image hangs from. Lives until exit; definitions pile up until reset().
class PhysicsLoader {
 public:
  // One fixture of a body: a fixture definition of the physics library that owns its shape.
  struct FixtureDef {
    FixtureDef() = default;
    FixtureDef(const FixtureDef&) = delete;
    FixtureDef& operator=(const FixtureDef&) = delete;
    ~FixtureDef();

    std::unique_ptr<FixtureDef> next;
    b2FixtureDef fixture;
    int callbackValue = 0;
    std::unique_ptr<b2Shape> shape;  // what fixture.shape points at
  };

  // The fixtures of one named body, in file order, and its anchor point.
  struct BodyDef {
    std::unique_ptr<FixtureDef> fixtures;
    engine::Vec2 anchorPoint;
  };

  // The one loader, made on first use.
  static PhysicsLoader* getInstance();

  // Reads a shape file and replaces the definitions of the bodies it names; a file that cannot
  // be read or lacks its ratio or bodies is logged and changes nothing.
  void addShapesWithFile(const std::string& file);
  // Creates the named body's fixtures on `body` with these filter values, which the stored
  // definitions keep afterwards; an unknown name adds nothing.
  void addFixturesToBody(b2Body* body, const std::string& name, uint16_t categoryBits,
                         uint16_t maskBits, int16_t groupIndex);
  // Creates the named body's fixtures with the filter values stored in its definitions.
  void addFixturesToBodyWithFilter(b2Body* body, const std::string& name);
  // The named body's anchor point; (0.5, 0.5) for a name without a definition.
  engine::Vec2 getAnchorPointForShape(const std::string& name) const;
  // Whether a definition is held under the name.
  bool hasShape(const std::string& name) const;
  // Pixels per metre of the last file read (0 before the first).
  float getPtmRatio() const { return ptmRatio_; }
  // Drops every definition.
  void reset();

 private:
  PhysicsLoader() = default;

  std::map<std::string, std::unique_ptr<BodyDef>> definitions_;
  float ptmRatio_ = 0.f;
};
