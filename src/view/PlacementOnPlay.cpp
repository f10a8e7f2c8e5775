#include "view/PlacementOnPlay.h"

#include "bus/StaticEvents.h"
#include "platform/ui/RectTransform.h"

void PlacementOnPlay::OnEnable() {
  StaticEvents::StartGameEvent.Subscribe<&PlacementOnPlay::Place>(this);
  StaticEvents::TutorialEvents.Tutorial1Event.Subscribe<&PlacementOnPlay::Place>(this);
}

void PlacementOnPlay::OnDisable() {
  StaticEvents::StartGameEvent.Unsubscribe<&PlacementOnPlay::Place>(this);
  StaticEvents::TutorialEvents.Tutorial1Event.Unsubscribe<&PlacementOnPlay::Place>(this);
}

void PlacementOnPlay::Place() {
  engine::RectTransform* rect = target.Get();
  if (!rect) return;
  rect->anchorMin = anchor;
  rect->anchorMax = anchor;
  rect->pivot = pivot;
  if (size.x > 0 && size.y > 0) rect->sizeDelta = size;
  rect->SetAnchoredPosition(position);
}
