#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/platform/JsonMembers.h"

namespace engine::skel {

class Attachment;

// The value readings the skeleton and animation readers share, so that both read a member, a
// number or a colour the same way and from the same defaults.
namespace skeleton_json {

using Json = OrderedJson;

// Member lookup ignores letter case and takes the first match in file order.
const Json* member(const Json& object, const char* key);

float toFloat(const Json& v);
int toInt(const Json& v);
float getFloat(const Json& object, const char* key, float def);
int getInt(const Json& object, const char* key, int def);

// The text of a string member, or null when it is missing or not a string.
const std::string* getString(const Json& object, const char* key);
std::string getString(const Json& object, const char* key, const std::string& def);

std::vector<float> getFloats(const Json& object, const char* key, float scale = 1.f);
std::vector<int> getInts(const Json& object, const char* key);

// RRGGBBAA; white when the member is missing, -1 channels for a text of another length and -1
// for a channel whose pair is not hex.
Color4F getColor(const Json& object, const char* key);

// Whether a deform or a linked mesh may name this attachment: any kind of mesh.
bool isMesh(const Attachment* a);

}  // namespace skeleton_json

}  // namespace engine::skel
