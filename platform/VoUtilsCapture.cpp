#include "platform/VoUtils.h"

// Written only by the screen capture while it renders a node; clipped layers read them.
bool VoUtils::s_isCaptureScreen = false;
bool VoUtils::s_isCaptureScreenFrameSize = false;
engine::Vec2 VoUtils::s_isCaptureScreenOffset;
