#pragma once
// Object tags the game assigns and compares, and the collision layers it names.
#include <string>

struct Tags {
  static inline const std::string Slab = "Slab";  // a damageable slab part
  static inline const std::string Win = "Win";    // the platform under the last row
  static inline const std::string Ball = "Ball";  // a falling ball
  static inline const std::string Un = "Un";      // no longer to be picked or damaged
  static inline const std::string Pick = "Pick";  // a table ball that may be picked up

  static inline const std::string DefaultLayer = "Default";
  static inline const std::string BallLayer = "Ball";
};
