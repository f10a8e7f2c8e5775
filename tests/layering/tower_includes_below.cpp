// Compiles: the tower sees its own headers and those of every layer below it.
#include "bus/StaticEvents.h"
#include "currency/Currency_Manager.h"
#include "platform/physics/Physics.h"
#include "save/Level.h"
#include "tower/IDemotable.h"

std::size_t TowerProbe() { return StaticEvents::TotalSubscriptions() + sizeof(Level); }
