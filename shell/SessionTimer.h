#pragma once

#include "engine/base/Ref.h"

// Two seconds after a session starts (launch) or starts again (coming back after a long time
// away), hands the platform the more-games data and asks it whether to prompt for a rating.
class SessionTimer : public engine::Ref {
 public:
  // Drops a timer still pending, since the scheduler does not hold its target.
  ~SessionTimer() override;
  void sessionStart();
  void sessionResume();
  void onSessionStartTimer(float elapsed);
  void onSessionResumeTimer(float elapsed);

 private:
  // What both timers do: nothing on the store that offers no more-games data.
  void sendSessionData();
};
