/*
 * Holds the trigger callbacks of both relay classes, which differ only in the event they raise.
 * Owner() gives a reference, so the pointer handed to handlers is never null.
 */
#include "bus/GenericTriggerEnter.h"
#include "bus/GenericTriggerStay.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

void GenericTriggerEnter::OnTriggerEnter(engine::Collider& other) { TriggerEnterEvent.Raise(&other.Owner()); }
void GenericTriggerEnter::OnTriggerExit(engine::Collider& other) { TriggerExitEvent.Raise(&other.Owner()); }
void GenericTriggerStay::OnTriggerStay(engine::Collider& other) { TriggerStayEvent.Raise(&other.Owner()); }
void GenericTriggerStay::OnTriggerExit(engine::Collider& other) { TriggerExitEvent.Raise(&other.Owner()); }
