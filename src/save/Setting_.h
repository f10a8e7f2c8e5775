#pragma once
// The player's settings as saved.

struct Setting_ {
  bool Heptic = false;  // vibration on
  bool Sound = false;   // sounds on

  bool operator==(const Setting_&) const = default;
};
