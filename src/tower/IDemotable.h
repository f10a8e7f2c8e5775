#pragma once
// What a damage slab asks of a ball that touched it: to drop one level. The balls stand on the tower, so
// the tower knows them only through this; the ball's side of it lives with the ball's components.
class IDemotable {
 public:
  virtual ~IDemotable() = default;
  virtual void DemoteOneLevel() = 0;
};
