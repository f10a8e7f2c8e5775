// The web app's icons, painted at build time by the sprite painter the game draws its UI with: the sky
// of the play scene, a stack of tower rings and a ball about to drop on it.
//   merge_tower_icons OUT_DIR    writes icon-192.png, icon-512.png and icon-maskable-512.png
// The maskable icon keeps everything inside the middle 80 % circle that launchers may crop to.
#include "scenes/assets/SdfCanvas.h"

#include <stb_image_write.h>

#include <cstdio>
#include <string>

namespace {

using namespace assets::sdf;

glm::vec4 Colour(int rgb, float alpha = 1.0f) {
  return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f, alpha};
}

engine::TexturePtr PaintIcon(int size, float artScale) {
  assets::SdfCanvas canvas(size, size);
  const glm::vec4 skyTop = Colour(0x5b9cf0), skyBottom = Colour(0xe6c6e4);
  const auto sky = [&](glm::vec2 p) { return glm::mix(skyBottom, skyTop, p.y + 0.5f); };
  canvas.Fill(Box({0, 0}, {0.5f, 0.5f}), sky);
  const auto at = [&](float x, float y) { return glm::vec2(x, y) * artScale; };
  // Three rings of the tower, the top one with a gap.
  const glm::vec4 ring = Colour(0xf0a6e6), ringSide = Colour(0xd985cf), ringTop = Colour(0xf7c4f0);
  for (int i = 2; i >= 0; --i) {
    const float y = -0.3f + 0.16f * float(i);
    canvas.Fill(Box(at(0, y - 0.045f), at(0.3f, 0.05f), 0.05f * artScale), ringSide);
    canvas.Fill(Box(at(0, y), at(0.3f, 0.045f), 0.045f * artScale), i == 2 ? ringTop : ring);
  }
  canvas.Fill(Box(at(0.16f, 0.02f), at(0.07f, 0.1f)), sky);  // the gap the ball falls through
  canvas.Fill(Box(at(0, -0.46f), at(0.08f, 0.1f)), ring);
  // The ball, with a highlight.
  canvas.Fill(Circle(at(-0.02f, 0.27f), 0.15f * artScale), Colour(0xf2c230));
  canvas.Fill(Circle(at(-0.06f, 0.31f), 0.1f * artScale), Colour(0xf8dc52));
  canvas.Fill(Circle(at(-0.08f, 0.35f), 0.035f * artScale), Colour(0xfff4c0), 0.02f * artScale);
  return canvas.ToTexture("icon");
}

bool WritePng(const std::string& path, const engine::Texture& t) {
  if (stbi_write_png(path.c_str(), t.width, t.height, 4, t.rgba.data(), t.width * 4)) return true;
  std::fprintf(stderr, "merge_tower_icons: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const bool ok = WritePng(dir + "/icon-192.png", *PaintIcon(192, 1.0f)) &&
                  WritePng(dir + "/icon-512.png", *PaintIcon(512, 1.0f)) &&
                  WritePng(dir + "/icon-maskable-512.png", *PaintIcon(512, 0.75f));
  return ok ? 0 : 1;
}
