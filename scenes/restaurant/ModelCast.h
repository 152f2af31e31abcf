#pragma once

// The restaurant's characters by number, as Model builds them: the seven guests from their
// layout documents, each with its seated overlay and its voice; the two chefs; and the figures of
// the skeleton pairs, each with its front layer.
class ModelCast {
 public:
  struct GuestRow {
    const char* voice;
    const char* document;
    const char* seated;
  };
  struct SkeletonPair {
    const char* first;
    const char* second;
  };

  // The guest of that number (0 to 6); null for another number.
  static const GuestRow* guest(int modelNO);
  // The skeleton pair of that number (0 to 10); null for another number. The chefs' pairs have
  // no front layer.
  static const SkeletonPair* pair(int modelNO);
  static bool isChef(int modelNO);
  // The first half of the character's sound keys; empty for numbers without a voice.
  static const char* voiceGroup(int modelNO);
};
