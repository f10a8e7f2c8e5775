#include "platform/ui/UIImage.h"

#include <algorithm>

namespace engine {

float UIImage::VisibleFraction() const {
  if (!filled) return 1.0f;
  if (!(fillAmount > 0.0f)) return 0.0f;  // also NaN
  return std::min(fillAmount, 1.0f);
}

}  // namespace engine
