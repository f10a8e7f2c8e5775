// Must not compile: the records are the game's lowest layer and see no header of the bus above them.
#include "bus/StaticEvents.h"
