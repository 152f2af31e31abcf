#pragma once

#include <functional>

class VoLayer;
class VoLayerJson;

// Builds a bar's layout document, centred on the window and scaled to the screen height, as the
// bar's child at z-order 0. Null with a log line when the document cannot be read; `who` names the
// bar in that line.
VoLayerJson* addProgressLayout(VoLayer* bar, const char* file, const char* who);

// Plays a slide of the document once; `onEnd` runs at its last frame, or at once when the document
// has no such animation, so that a bar never stays busy for ever.
void playProgressSlide(VoLayerJson* layout, const char* name, const std::function<void()>& onEnd);
