// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The web benchmark's baseline: the least a C++ page built with the same toolchain does to show
// the board, one green disc in its maroon ring with a bold label, drawn into pixels of its own and
// handed to a canvas in one putImageData; what the toolchain, the page and the browser cost alone.
#include <emscripten.h>

#include <cstdint>
#include <vector>

// The label drawn by the canvas, then the picture on top, keeping the label's pixels.
EM_JS(void, baseline_show, (const std::uint8_t* rgba, int width, int height), {
  var canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  canvas.style.position = 'fixed';
  canvas.style.left = ((innerWidth - width) >> 1) + 'px';
  canvas.style.top = ((innerHeight - height) >> 1) + 'px';
  document.body.appendChild(canvas);
  var context = canvas.getContext('2d');
  var picture =
      new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
  context.putImageData(picture, 0, 0);
  context.font = 'bold 13px Arial, "Liberation Sans", sans-serif';
  context.fillText('Schalte mit sieben', 150, 220);
});

int main() {
  constexpr int kWidth = 610;
  constexpr int kHeight = 560;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
  // The board's disc: 400 pixels across at (9, 5), a ring of 14, the rest see-through.
  const double cx = 208.5;
  const double cy = 204.5;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double dx = x + 0.5 - cx;
      const double dy = y + 0.5 - cy;
      const double r2 = dx * dx + dy * dy;
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
      if (r2 > 200.0 * 200.0) continue;
      const bool ring = r2 > 186.0 * 186.0;
      p[0] = ring ? 0x80 : 0x68;
      p[1] = ring ? 0x00 : 0xC0;
      p[2] = ring ? 0x00 : 0x5F;
      p[3] = 0xFF;
    }
  }
  baseline_show(rgba.data(), kWidth, kHeight);
  return 0;
}
