/*
 * Loads a particle list into an autoreleased emitter and, when asked, derives a sound key from the
 * list's path and plays that sound; a failed load returns before any sound starts.
 */
#include "shell/ParticleSystemQuadEx.h"

#include <string>

#include "shell/Common.h"
#include "tables/ConfigDataTemplate.h"
#include "tables/SoundTemplate.h"

ParticleSystemQuadEx* ParticleSystemQuadEx::create(const char* file, bool playSound) {
  if (!file) return nullptr;
  auto* particle = new ParticleSystemQuadEx();
  if (!particle->initWithFile(file)) {
    delete particle;
    return nullptr;
  }
  particle->autorelease();
  if (playSound) particle->playSoundEffect(file);
  return particle;
}

void ParticleSystemQuadEx::playSoundEffect(const char* file) {
  if (!file) return;
  std::string name(file);
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return;
  name.erase(0, slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return;
  // Only the last extension goes: "particles/a.b.plist" gives the key "Effect:a.b".
  name.erase(dot);
  const std::string key = "Effect:" + name;
  // An effect without a sound of its own ends here quietly.
  if (!hasSoundKey(key)) return;
  SoundTemplate* row = ConfigDataTemplate<SoundTemplate>::Find(key);
  if (!row) return;
  Common::sound.play(key, row->timeLimit, row->delay, row->loop, row, row->volume);
}
