#include "gameplay/PhysicsLoader.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_settings.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace {

constexpr const char* kTag = "PhysicsLoader";

const engine::Value* find(const engine::ValueMap& map, const char* key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

int readInt(const engine::ValueMap& map, const char* key) {
  const engine::Value* v = find(map, key);
  return v ? v->asInt() : 0;
}

float readFloat(const engine::ValueMap& map, const char* key) {
  const engine::Value* v = find(map, key);
  return v ? v->asFloat() : 0.f;
}

bool readBool(const engine::ValueMap& map, const char* key) {
  const engine::Value* v = find(map, key);
  return v ? v->asBool() : false;
}

std::string readString(const engine::ValueMap& map, const char* key) {
  const engine::Value* v = find(map, key);
  return v ? v->asString() : std::string();
}

const engine::ValueMap* readMap(const engine::ValueMap& map, const char* key) {
  const engine::Value* v = find(map, key);
  return v && v->getType() == engine::Value::Type::MAP ? &v->asValueMap() : nullptr;
}

const engine::ValueVector* readVector(const engine::ValueMap& map, const char* key) {
  const engine::Value* v = find(map, key);
  return v && v->getType() == engine::Value::Type::VECTOR ? &v->asValueVector() : nullptr;
}

// Metres from the body's origin: a thousand screens across, far beyond any shape; beyond it the
// library's float arithmetic no longer holds a shape's size.
constexpr float kMaxCoordinate = 1e5f;

bool finite(const b2Vec2& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) <= kMaxCoordinate &&
         std::fabs(v.y) <= kMaxCoordinate;
}

double cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
  return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

// The points with those closer than the library's weld distance taken once.
std::vector<b2Vec2> weldedPoints(const std::vector<b2Vec2>& points) {
  std::vector<b2Vec2> welded;
  const float weld = 0.5f * b2_linearSlop;
  for (const b2Vec2& p : points) {
    bool unique = true;
    for (const b2Vec2& q : welded) {
      if (b2DistanceSquared(p, q) < weld * weld) {
        unique = false;
        break;
      }
    }
    if (unique) {
      welded.push_back(p);
    }
  }
  return welded;
}

// The convex hull, counter-clockwise, without collinear points (monotone chain).
std::vector<b2Vec2> convexHull(std::vector<b2Vec2> points) {
  std::sort(points.begin(), points.end(), [](const b2Vec2& a, const b2Vec2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  std::vector<b2Vec2> hull(2 * points.size());
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  hull.resize(k > 0 ? k - 1 : 0);
  return hull;
}

// The physics library falls back to a 1 x 1 m box, or divides by a zero area, for polygons
// that collapse once close points are welded; those are refused here instead.
bool polygonIsSound(const std::vector<b2Vec2>& points) {
  const std::vector<b2Vec2> welded = weldedPoints(points);
  if (welded.size() < 3) {
    return false;
  }
  const std::vector<b2Vec2> hull = convexHull(welded);
  if (hull.size() < 3) {
    return false;
  }
  // The library works in floats about the first vertex; a polygon far from the body's origin
  // compared with its own size loses its area or its moment of inertia to rounding there, and
  // the library stops the process on either. Area, centroid and the moment about the centroid
  // are taken in doubles and must stand clear of that rounding.
  double area = 0;
  double cx = 0;
  double cy = 0;
  for (size_t i = 1; i + 1 < hull.size(); ++i) {
    const double a = cross(hull[0], hull[i], hull[i + 1]) * 0.5;
    area += a;
    cx += a * (double(hull[0].x) + hull[i].x + hull[i + 1].x) / 3.0;
    cy += a * (double(hull[0].y) + hull[i].y + hull[i + 1].y) / 3.0;
  }
  if (!(area > 4.0 * FLT_EPSILON)) {
    return false;
  }
  cx /= area;
  cy /= area;
  double inertia = 0;  // about the centroid, per unit density
  for (size_t i = 0; i < hull.size(); ++i) {
    const size_t j = (i + 1) % hull.size();
    const double x1 = hull[i].x - cx, y1 = hull[i].y - cy;
    const double x2 = hull[j].x - cx, y2 = hull[j].y - cy;
    const double d = x1 * y2 - x2 * y1;
    inertia += d * (x1 * x1 + x1 * x2 + x2 * x2 + y1 * y1 + y1 * y2 + y2 * y2) / 12.0;
  }
  const double reach = cx * cx + cy * cy + 1.0;
  return inertia > 1e-4 * area * reach && inertia > FLT_EPSILON;
}

// The same limits for a circle: a centre within reach of the library's floats, and a moment of
// inertia about the centre that the parallel-axis sum about the body's origin does not lose.
bool circleIsSound(const b2Vec2& centre, float radius) {
  if (!finite(centre) || !(radius <= kMaxCoordinate)) {
    return false;
  }
  const double r2 = double(radius) * radius;
  const double reach = double(centre.x) * centre.x + double(centre.y) * centre.y + 1.0;
  const double inertia = b2_pi * r2 * r2 * 0.5;  // about the centre, per unit density
  return 0.5 * r2 > 1e-4 * reach && inertia > FLT_EPSILON;
}

// The body being read, for its log lines and the scale of its points.
struct BodyReading {
  const std::string& file;
  const std::string& name;
  float ratio;
};

// A fixture's material and collision filter, and what it hands to contact callbacks.
struct FixtureMaterial {
  b2FixtureDef base;
  int callbackValue = 0;
};

FixtureMaterial readMaterial(const engine::ValueMap& f) {
  FixtureMaterial material;
  b2FixtureDef& base = material.base;
  base.filter.categoryBits = static_cast<uint16_t>(readInt(f, "filter_categoryBits"));
  base.filter.maskBits = static_cast<uint16_t>(readInt(f, "filter_maskBits"));
  base.filter.groupIndex = static_cast<int16_t>(readInt(f, "filter_groupIndex"));
  base.friction = readFloat(f, "friction");
  base.density = readFloat(f, "density");
  base.restitution = readFloat(f, "restitution");
  base.isSensor = readBool(f, "isSensor");
  material.callbackValue = readInt(f, "userdataCbValue");
  return material;
}

// Appends a fixture of that shape at the end of the body's list, keeping the file's order.
void appendFixture(PhysicsLoader::BodyDef& body, const FixtureMaterial& material, std::unique_ptr<b2Shape> shape) {
  auto def = std::make_unique<PhysicsLoader::FixtureDef>();
  def->fixture = material.base;
  def->callbackValue = material.callbackValue;
  def->shape = std::move(shape);
  def->fixture.shape = def->shape.get();
  std::unique_ptr<PhysicsLoader::FixtureDef>* slot = &body.fixtures;
  while (*slot) {
    slot = &(*slot)->next;
  }
  *slot = std::move(def);
}

// One fixture per sound polygon of the list; the others are skipped with a log line.
void readPolygons(const BodyReading& r, const engine::ValueMap& f, const FixtureMaterial& material,
                  PhysicsLoader::BodyDef& body) {
  const engine::ValueVector* polygons = readVector(f, "polygons");
  if (!polygons) {
    engine::logPrint(engine::LogPriority::WARN, kTag, "%s: a polygon fixture of %s has no polygons", r.file.c_str(),
                     r.name.c_str());
    return;
  }
  for (const engine::Value& polygonValue : *polygons) {
    std::vector<b2Vec2> points;
    bool pointsRead = polygonValue.getType() == engine::Value::Type::VECTOR;
    if (pointsRead) {
      for (const engine::Value& pointValue : polygonValue.asValueVector()) {
        const engine::Vec2 p = engine::PointFromString(pointValue.asString());
        points.emplace_back(p.x / r.ratio, p.y / r.ratio);
        pointsRead = pointsRead && finite(points.back());
      }
    }
    if (!pointsRead || points.size() < 3 || points.size() > b2_maxPolygonVertices || !polygonIsSound(points)) {
      engine::logPrint(engine::LogPriority::WARN, kTag,
                       "%s: skipped a polygon of %s (%zu points; 3 to %d non-degenerate allowed)", r.file.c_str(),
                       r.name.c_str(), points.size(), b2_maxPolygonVertices);
      continue;
    }
    auto shape = std::make_unique<b2PolygonShape>();
    shape->Set(points.data(), static_cast<int32>(points.size()));
    appendFixture(body, material, std::move(shape));
  }
}

void readCircle(const BodyReading& r, const engine::ValueMap& f, const FixtureMaterial& material,
                PhysicsLoader::BodyDef& body) {
  const engine::ValueMap* circle = readMap(f, "circle");
  const float radius = circle ? readFloat(*circle, "radius") / r.ratio : 0.f;
  if (!circle || !(radius > 0.f) || !std::isfinite(radius)) {
    engine::logPrint(engine::LogPriority::WARN, kTag, "%s: skipped a circle of %s without a radius", r.file.c_str(),
                     r.name.c_str());
    return;
  }
  const engine::Vec2 position = engine::PointFromString(readString(*circle, "position"));
  const b2Vec2 centre(position.x / r.ratio, position.y / r.ratio);
  if (!circleIsSound(centre, radius)) {
    engine::logPrint(engine::LogPriority::WARN, kTag,
                     "%s: skipped a circle of %s (radius %g at %g,%g: too large, too far out or too small)",
                     r.file.c_str(), r.name.c_str(), double(radius), double(centre.x), double(centre.y));
    return;
  }
  auto shape = std::make_unique<b2CircleShape>();
  shape->m_radius = radius;
  shape->m_p = centre;
  appendFixture(body, material, std::move(shape));
}

// The body's definition, or null (logged) when it has no fixtures.
std::unique_ptr<PhysicsLoader::BodyDef> readBody(const BodyReading& r, const engine::ValueMap& bodyMap) {
  const engine::ValueVector* fixtures = readVector(bodyMap, "fixtures");
  if (!fixtures || fixtures->empty()) {
    engine::logPrint(engine::LogPriority::WARN, kTag, "%s: body %s has no fixtures", r.file.c_str(), r.name.c_str());
    return nullptr;
  }
  auto body = std::make_unique<PhysicsLoader::BodyDef>();
  body->anchorPoint = engine::PointFromString(readString(bodyMap, "anchorpoint"));
  for (const engine::Value& fixtureValue : *fixtures) {
    if (fixtureValue.getType() != engine::Value::Type::MAP) {
      engine::logPrint(engine::LogPriority::WARN, kTag, "%s: a fixture of %s is not a dictionary", r.file.c_str(),
                       r.name.c_str());
      continue;
    }
    const engine::ValueMap& f = fixtureValue.asValueMap();
    const FixtureMaterial material = readMaterial(f);
    const std::string type = readString(f, "fixture_type");
    if (type == "POLYGON") {
      readPolygons(r, f, material, *body);
    } else if (type == "CIRCLE") {
      readCircle(r, f, material, *body);
    }
  }
  return body;
}

}  // namespace

PhysicsLoader::FixtureDef::~FixtureDef() {
  // Unlinked one by one so that a long list never deepens the stack.
  std::unique_ptr<FixtureDef> rest = std::move(next);
  while (rest) {
    rest = std::move(rest->next);
  }
}

PhysicsLoader* PhysicsLoader::getInstance() {
  static PhysicsLoader* instance = new PhysicsLoader();
  return instance;
}

void PhysicsLoader::addShapesWithFile(const std::string& file) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::string path = files->fullPathForFilename(file);
  if (path.empty()) {
    engine::logPrint(engine::LogPriority::WARN, kTag, "shape file %s not found", file.c_str());
    return;
  }
  const engine::ValueMap root = files->getValueMapFromFile(path);
  const engine::ValueMap* metadata = readMap(root, "metadata");
  const engine::ValueMap* bodies = readMap(root, "bodies");
  if (!metadata || !bodies) {
    engine::logPrint(engine::LogPriority::WARN, kTag,
                     "shape file %s is not a shape list (no metadata or bodies)", file.c_str());
    return;
  }
  const float ratio = readFloat(*metadata, "ptm_ratio");
  if (!(ratio > 0.f) || !std::isfinite(ratio)) {
    engine::logPrint(engine::LogPriority::WARN, kTag, "shape file %s has ptm ratio %g",
                     file.c_str(), double(ratio));
    return;
  }
  ptmRatio_ = ratio;

  for (const auto& [bodyName, bodyValue] : *bodies) {
    if (bodyValue.getType() != engine::Value::Type::MAP) {
      engine::logPrint(engine::LogPriority::WARN, kTag, "%s: body %s is not a dictionary",
                       file.c_str(), bodyName.c_str());
      continue;
    }
    if (auto body = readBody(BodyReading{file, bodyName, ratio}, bodyValue.asValueMap())) {
      definitions_[bodyName] = std::move(body);
    }
  }
}

void PhysicsLoader::addFixturesToBody(b2Body* body, const std::string& name, uint16_t categoryBits,
                                      uint16_t maskBits, int16_t groupIndex) {
  auto it = definitions_.find(name);
  if (it == definitions_.end()) {
    engine::logPrint(engine::LogPriority::WARN, kTag, "no shape named %s", name.c_str());
    return;
  }
  for (FixtureDef* def = it->second->fixtures.get(); def; def = def->next.get()) {
    def->fixture.filter.categoryBits = categoryBits;
    def->fixture.filter.maskBits = maskBits;
    def->fixture.filter.groupIndex = groupIndex;
    if (body) {
      body->CreateFixture(&def->fixture);
    }
  }
}

void PhysicsLoader::addFixturesToBodyWithFilter(b2Body* body, const std::string& name) {
  auto it = definitions_.find(name);
  if (it == definitions_.end()) {
    engine::logPrint(engine::LogPriority::WARN, kTag, "no shape named %s", name.c_str());
    return;
  }
  if (!body) {
    return;
  }
  for (FixtureDef* def = it->second->fixtures.get(); def; def = def->next.get()) {
    body->CreateFixture(&def->fixture);
  }
}

engine::Vec2 PhysicsLoader::getAnchorPointForShape(const std::string& name) const {
  auto it = definitions_.find(name);
  return it == definitions_.end() ? engine::Vec2(0.5f, 0.5f) : it->second->anchorPoint;
}

bool PhysicsLoader::hasShape(const std::string& name) const {
  return definitions_.count(name) != 0;
}

void PhysicsLoader::reset() { definitions_.clear(); }
