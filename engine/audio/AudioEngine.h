#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// What an audio id is doing right now; the numbers are the ones the game compares against.
enum class AudioState : int {
  ERROR = -1,        // unknown, stopped, finished or failed id
  INITIALIZING = 0,  // never reported here: a play has its data decoded before it returns
  PLAYING = 1,
  PAUSED = 2,
};

// Sound effects and background music by id, mixed for real on SDL_mixer.
// Every play gets an id that is never reused in the process; a call with an unknown or stale id
// does nothing. An effect sounds at its own volume times the global effect volume, the music at its
// own volume. Effects share the decoded data of their file; the music streams from its file, one at
// a time. The audio device opens on first use; without one every play logs and returns INVALID_ID.
// Call from the game thread only: the mixer's own thread only records finished plays, and the game
// thread settles them (ids ending, finish callbacks) in update() and at the start of every call.
class AudioEngine {
 public:
  static constexpr int INVALID_ID = -1;

  // Called with the id and the file name as it was given to play, after a play ended by itself.
  using FinishCallback = std::function<void(int id, const std::string& file)>;

  // Plays a file as a sound effect (volume clamped to 0..1) and returns its id, or INVALID_ID.
  static int playEffect(const std::string& file, bool loop = false, float volume = 1.0f);
  // Plays a file as the background music, replacing any music playing, and returns its id or
  // INVALID_ID.
  static int playMusic(const std::string& file, bool loop = true, float volume = 1.0f);

  // Stops one play; its id becomes unknown and its finish callback is not called.
  static void stop(int id);
  // Pauses one playing id.
  static void pause(int id);
  // Resumes one paused id.
  static void resume(int id);
  // Returns what the id is doing; ERROR for an id that is not (or no longer) known.
  static AudioState getState(int id);

  // Returns the id's own volume (0..1), or 0 for an unknown id.
  static float getVolume(int id);
  // Sets the id's own volume, sounding it as the kind it was played as.
  static void setVolume(int id, float volume);
  // Sets the id's own volume and sounds it as given for music, times the global effect volume
  // otherwise, whatever it was played as.
  static void setVolume(int id, float volume, bool asMusic);

  // Returns the global effect volume (1 at start).
  static float getEffectsVolume();
  // Stores the global effect volume for later effect plays; sounding ids keep their loudness.
  static void setEffectsVolume(float volume);
  // Stores the global effect volume and sounds every known id but exceptId at its own volume times
  // it (the music included); INVALID_ID leaves out none.
  static void setEffectsVolumeAndApply(float volume, int exceptId = INVALID_ID);

  // Opens the audio device now rather than at the first use; false when there is none.
  static bool open();
  // Decodes a file into the shared cache ahead of its first play; false when it cannot be played.
  static bool preload(const std::string& file);
  // Stops every play of the file and frees its decoded data (but a kept file's).
  static void uncache(const std::string& file);
  // Keeps the file's decoded data through later uncache calls, for sounds every scene plays:
  // they are then read from their file once while the device stays open.
  static void keepDecoded(const std::string& file);
  // Stops every effect and frees all decoded data.
  static void uncacheAll();

  // Pauses every playing id, the music included.
  static void pauseAll();
  // Resumes every paused id, the music included.
  static void resumeAll();
  // Pauses every playing id but one.
  static void pauseAllExcept(int id);
  // Resumes every paused id but one.
  static void resumeAllExcept(int id);
  // Stops every known id but one; INVALID_ID stops everything.
  static void stopAllExcept(int id);
  // Stops every known id not in the list; an empty list stops everything.
  static void stopAllExcept(const std::vector<int>& ids);
  // Stops every known id, the music included.
  static void stopAll();

  // Sets the function to call when this id ends by itself; an unknown id is ignored.
  static void setFinishCallback(int id, FinishCallback callback);

  // Settles plays that ended by themselves and runs their finish callbacks (once per frame).
  static void update();
  // Stops everything, frees all data and closes the audio device; the next call opens it again.
  static void end();

  // Returns the mixer channel an effect id sounds on, or -1 for the music and unknown ids.
  static int getChannel(int id);
  // Returns the number of mixer channels currently allocated (0 before the device is open).
  static int getChannelCount();
};

}  // namespace engine
