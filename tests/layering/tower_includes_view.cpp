// Must not compile: the tower stands below the view and sees none of its headers.
#include "view/CameraController.h"
