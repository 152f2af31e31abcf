/*
 * Shows a black layer, plays a video over it through the platform and moves on when the platform
 * reports back. Playback starts once the transition into the scene has finished, and the
 * platform's answer leads to the next scene whatever its result.
 */
#include "shell/CGMovie.h"

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/SceneFlow.h"

namespace {
constexpr const char* kMovie = "movie/cg.mp4";
constexpr const char* kSkipPicture = "button/next.png";
constexpr float kSkipMargin = 20.f;
}  // namespace

engine::Scene* CGMovie::createScene() {
  engine::Scene* scene = engine::Scene::create();
  CGMovie* movie = new CGMovie();
  if (movie->init()) {
    movie->autorelease();
    scene->addChild(movie);
  } else {
    // The layer is not autoreleased before its setup succeeds, so a failed one is deleted by hand.
    delete movie;
  }
  return scene;
}

CGMovie::~CGMovie() = default;

bool CGMovie::init() {
  if (!engine::Layer::init()) {
    return false;
  }
  addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255)));
  return true;
}

void CGMovie::onEnterTransitionDidFinish() {
  engine::Layer::onEnterTransitionDidFinish();
  playCGMovie();
}

void CGMovie::playCGMovie() {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  std::string skipPicture;
  engine::Rect skipRect;
  // The first run after installation shows the whole video: no skip button.
  if (!VoUtils::isFirstRunAfterInstall()) {
    skipPicture = files->fullPathForFilename(kSkipPicture);
    // The picture is loaded here only for its size. With a visible width of 1363, a picture 100
    // wide starts at x 1243, leaving the margin of 20 on its right.
    engine::Image picture;
    if (!skipPicture.empty() && picture.initWithImageFile(skipPicture)) {
      const float width = static_cast<float>(picture.getWidth());
      const float height = static_cast<float>(picture.getHeight());
      skipRect = engine::Rect(Common::getVisibleSize().width - width - kSkipMargin, kSkipMargin, width, height);
    }
  }
  // The platform answers later, on a frame of its own: the layer is kept until then.
  engine::RefPtr<CGMovie> self(this);
  // Both arguments of the answer are ignored, so a video that fails to play does not hold the
  // player here.
  VoUtils::playVideo(files->fullPathForFilename(kMovie).c_str(), [self](int, const char*) { self->gotoNextScene(); },
                     skipPicture.c_str(), skipRect, engine::Rect());
}

void CGMovie::gotoNextScene() { SceneFlow::moveOn(GAME_NONE, SceneExit::MovieDone); }
