#pragma once

#include <functional>
#include <string>
#include <vector>

// Sound effects and music: the registry of effect keys and files, plays by key or position,
// the music, the stored mute settings and volume fades.
class VoSound {
 public:
  // Registers a sound file under a key and preloads it; a missing file is logged, not registered.
  static void addEffect(const std::string& key, const std::string& file);
  static void addEffect(const std::string& file);
  // Registers the file only when its key is not registered yet.
  static void addEffectOnce(const std::string& file);
  // Keeps the file's decoded sound through later clearing of the registered effects (their
  // plays still stop), so a sound every scene uses is read from its file once.
  static void keepEffectDecoded(const std::string& file);
  // The registry key of a file path: its base name without the last extension.
  static std::string getEffectKeyByFileName(const std::string& file);
  // The position of the first entry with the key, or -1.
  static int getEffectIndexByKey(const std::string& key);
  static std::string getEffectFileNameByKey(const std::string& key);
  // Frees the decoded data of the file; it stays registered.
  static void releaseEffect(const std::string& file);
  static void releaseEffectByKey(const std::string& key);
  // Unregisters and frees every registered file not in the list.
  static void clearAllEffectExcept(const std::vector<std::string>& files);
  // The same with the files as arguments, ended by a null.
  static void clearAllEffectExcept(const char* file, ...);
  // Unregisters and frees every file.
  static void clearEffect();
  static void clearAllEffect();

  // Plays the effect registered under the key; -1 for an unknown key. Muted effects start silent.
  static int playEffect(const std::string& key, bool loop = false, float volume = 1.f);
  // Plays without the mute check.
  static int playEffectForce(const std::string& key, bool loop = false, float volume = 1.f);
  // The same by position in the registry; -1 outside it.
  static int playEffectByIndex(int index, bool loop = false, float volume = 1.f);
  static int playEffectForceByIndex(int index, bool loop = false, float volume = 1.f);
  // Stop, pause and resume one id.
  static void stopEffect(int id);
  static void pauseEffect(int id);
  static void resumeEffect(int id);
  // Stops, pauses or resumes every effect (the music is left alone).
  static void stopAllEffect();
  static void pauseAllEffect();
  static void resumeAllEffect();
  // Stops every effect but the ids given and the music.
  static void stopAllEffectExcept(const std::vector<int>& ids);
  // The same with the ids as arguments, ended by a 0 (the first is always an id).
  static void stopAllEffectExcept(int id, ...);
  // What an id is doing.
  static bool isEffectPlaying(int id);
  static bool isEffectPaused(int id);
  static bool isEffectPlayingOrPaused(int id);
  // Pauses and resumes every sound, the music included (background and foreground).
  static void pauseSound3x();
  static void resumeSound();

  // Starts a looping music and returns its id; the music already playing is kept as it is.
  static int playBackgroundMusic(const std::string& file, float volume = 1.f);
  // Stops the music and forgets its file.
  static void stopBackgroundMusic();
  static void pauseBackgroundMusic();
  static void resumeBackgroundMusic();
  // Stores the music volume and sounds it unless the music is muted.
  static void setBackgroundMusicVolume(float volume);
  static float getBackgroundMusicVolume();
  // The music's audio id, -1 without music.
  static int getBackgroundMusicId();

  // The mute settings "isEffectMute" and "isBGMusicMute", written and flushed on a change.
  static bool getIsEffectMute();
  static bool getIsBGMusicMute();
  static void setIsEffectMute(bool mute);
  static void setIsBGMusicMute(bool mute);
  // Stores a switch that nothing reads yet.
  static void setVolume0ToMute(bool flag);
  // Silences the whole game while everything keeps running, and brings it back.
  static void pauseGameSound();
  static void resumeGameSound();

  // Fades an id to a volume after a delay and returns the fade's key; the callback runs once at
  // the end.
  static std::string setEffectVolumeFadeTo(int id, float duration, float volume, float delay,
                                           bool stopAtEnd, const std::function<void()>& callback);
  // Fades an id out and stops it (the music through stopBackgroundMusic).
  static std::string stopEffectFadeOut(int id, float duration, float delay,
                                       const std::function<void()>& callback);
  // Ends a fade where it is: nothing is stopped and its callback is not called.
  static void breakEffectVolumeFade(const std::string& key);

  // The registry (keys and files side by side), the mute caches and the music's state.
  static std::vector<std::string> s_effectKeyVector;
  static std::vector<std::string> s_effectVector;
  static int s_effectMute;    // -1 not read yet, 0 sound on, 1 muted
  static int s_bgMusicMute;   // the same for the music
  static int s_bgMusicEffectId;
  static std::string s_currentBGMusic;
  static float s_bgMusicVolume;
  static bool s_bgMusicIsPlaying;
  static bool s_volume0Mute;
};
