// Placeholder entry point until the window backend lands.
#include "platform/core/Log.h"

int main() {
  LOG_INFO("merge tower");
  return 0;
}
