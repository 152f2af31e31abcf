#pragma once

#include <string>

#include "engine/skeleton/Atlas.h"

namespace engine {
class Texture2D;
}

namespace engine::skel {

// The registry of replacement attachment textures: an atlas page whose file name is a key here
// takes the registered texture instead of loading the file. Safe from any thread.

// Registers a texture (not retained) under a key; a key already present keeps its texture.
void _addSlotAttachmentTexture(const std::string& key, Texture2D* texture);
// The texture registered under the key, or null.
Texture2D* _getSlotAttachmentTexture(const std::string& key);
void _removeSlotAttachmentTexture(const std::string& key);

// The main-thread page loader: the registry first, then the texture cache. The page keeps its
// texture retained and gives it back when the atlas goes away; its size becomes the texture's.
PageTextureLoader textureCachePageLoader();
// The page loader for background threads, which never make GL textures: a page whose texture
// the cache holds takes it (retained under the cache's lock); any other page gets its size from
// the image file and, unless a replacement is registered for it, its image is decoded here for
// the main thread to make into a texture. Either way the page ends up with its texture on the
// main thread at the latest when it first draws. Atlases read with it must be disposed of on the
// main thread, since their pages may hold textures.
PageTextureLoader backgroundPageLoader();
// Main thread: gives a page without a texture its texture (registry, then texture cache) and
// returns whether it has one now. A failure is logged once and not tried again.
bool loadPageTexture(AtlasPage& page);

}  // namespace engine::skel
