// SPDX-License-Identifier: MIT
// The window's picture on the screen. A renderer that draws in software
// stretches a texture one pixel at a time, about a million pixels a frame at
// scale 2, so there the picture goes straight into the window's surface
// through the scaler, and only the window rows that changed go to the display;
// a renderer on a graphics processor gets the 640 x 200 texture to scale.
#include "host/window/sdl_picture.h"

#ifdef BRINDLEX_HAVE_X11
#include <SDL_syswm.h>
#endif

#include <cstdlib>
#include <cstring>
#include <vector>

namespace host {

bool WindowPicture::open(SDL_Window* window, Fit fit) {
  window_ = window;
  fit_ = fit;
  // Where OpenGL could only be drawn by the processor, its context (some 50 ms
  // of start-up, most of the first frame) would only be made to be set aside.
  if (gl_cannot_be_accelerated()) {
    if (open_surface()) return true;
    return open_renderer(SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE));
  }
  SDL_Renderer* picked = SDL_CreateRenderer(window_, -1, 0);
  SDL_RendererInfo info{};
  const bool in_software = !picked || SDL_GetRendererInfo(picked, &info) != 0 ||
                           (info.flags & SDL_RENDERER_SOFTWARE) || gl_in_software(picked);
  if (in_software) {
    if (picked) SDL_DestroyRenderer(picked);
    if (open_surface()) return true;
    picked = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  return open_renderer(picked);
}

void WindowPicture::set_fit(Fit fit) {
  if (fit != fit_) redraw_all_ = true;
  fit_ = fit;
}

// Only a surface of 4-byte pixels, what every usual display has; any other
// goes through the software renderer.
bool WindowPicture::open_surface() {
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s || s->format->BytesPerPixel != 4 || s->pitch % 4 != 0) return false;
  on_surface_ = true;
  lit_ = SDL_MapRGB(s->format, 255, 255, 255);
  dark_ = SDL_MapRGB(s->format, 0, 0, 0);
  return true;
}

// In software the texture is in the window's own pixel format, which the
// renderer scales without converting.
bool WindowPicture::open_renderer(SDL_Renderer* picked) {
  renderer_ = picked;
  if (!renderer_) return false;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  const uint32_t own = software_ ? SDL_GetWindowPixelFormat(window_) : 0;
  for (const uint32_t format : {own, uint32_t(SDL_PIXELFORMAT_RGB332)}) {
    if (!format || SDL_ISPIXELFORMAT_INDEXED(format) ||
        (SDL_BYTESPERPIXEL(format) != 1 && SDL_BYTESPERPIXEL(format) != 4))
      continue;
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                 kScreenHeight);
    if (!texture_) continue;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_PixelFormat* f = SDL_AllocFormat(format);
    if (!f) return false;
    bytes_per_pixel_ = f->BytesPerPixel;
    lit_ = SDL_MapRGB(f, 255, 255, 255);
    dark_ = SDL_MapRGB(f, 0, 0, 0);
    SDL_FreeFormat(f);
    return true;
  }
  return false;
}

// Whether the renderer is OpenGL on Mesa's processor-drawn rasterizers, which
// costs several times what drawing in software does.
bool WindowPicture::gl_in_software(SDL_Renderer* r) const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const char* name = get ? reinterpret_cast<const char*>(get(kGlRenderer)) : nullptr;
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (std::strstr(name, soft)) return true;
  return false;
}

// Whether the display can be seen to offer no OpenGL drawn on a graphics
// processor before any context is made: an X server without direct rendering
// (DRI3, DRI2) or a vendor's GLX of its own (NVIDIA's) leaves Mesa only its
// processor-drawn rasterizers, as Xvfb does; so does LIBGL_ALWAYS_SOFTWARE.
// Any other display, or one that is not X, is asked through a renderer, and
// gl_in_software then looks at what the context turned out to be.
bool WindowPicture::gl_cannot_be_accelerated() const {
  if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE"); soft && *soft && *soft != '0')
    return true;
#ifdef BRINDLEX_HAVE_X11
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window_, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
  int opcode, event, error;
  for (const char* direct : {"DRI3", "DRI2", "NV-GLX"})
    if (XQueryExtension(wm.info.x11.display, direct, &opcode, &event, &error)) return false;
  return true;
#else
  return false;  // without Xlib, the renderer is asked
#endif
}

void WindowPicture::show(const Picture& pic, const Rows& rows) {
  if (on_surface_) return show_on_surface(pic, rows);
  upload(pic, rows);
  show_rendered(rows);
}

void WindowPicture::redraw(const Picture& pic) {
  redraw_all_ = true;
  show(pic, Rows{});
}

// The surface keeps what was drawn into it, so a frame touches only the
// window rows of the marked pixels; a new surface (after a resize) or a new
// placement draws the whole window, border and all.
void WindowPicture::show_on_surface(const Picture& pic, const Rows& rows) {
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s || s->format->BytesPerPixel != 4) return;
  const Placement p = place(fit_, s->w, s->h);
  const Placement& was = scaler_.placement();
  const bool all =
      redraw_all_ || s != surface_ || p.x != was.x || p.y != was.y || p.w != was.w || p.h != was.h;
  surface_ = s;
  redraw_all_ = false;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  const Pixels out{static_cast<uint32_t*>(s->pixels), s->pitch / 4};
  const bool inside = p.x >= 0 && p.y >= 0 && p.x + p.w <= s->w && p.y + p.h <= s->h;
  if (all) {
    SDL_FillRect(s, nullptr, dark_);
    if (inside) {
      scaler_.place(p, lit_, dark_);
      scaler_.draw_all(pic, out);
    } else {
      // A window too small for the picture shows nothing, until it grows.
      redraw_all_ = true;
    }
  } else {
    scaler_.draw(pic, rows, out);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (all) {
    SDL_UpdateWindowSurface(window_);
    return;
  }
  std::vector<SDL_Rect> changed;
  scaler_.for_each_changed(rows, [&](const Placement& r) {
    changed.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
  });
  if (!changed.empty()) SDL_UpdateWindowSurfaceRects(window_, changed.data(), int(changed.size()));
}

// Puts the marked pixels of the picture into the texture.
void WindowPicture::upload(const Picture& pic, const Rows& rows) {
  for_each_band(rows, [&](const Band& b) {
    const SDL_Rect band{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &band, &pixels, &pitch) != 0) return;
    for (int y = 0; y < band.h; ++y) {
      const uint8_t* row = &pic[(band.y + y) * kScreenWidth + band.x];
      uint8_t* line = static_cast<uint8_t*>(pixels) + y * pitch;
      if (bytes_per_pixel_ == 1) {
        for (int x = 0; x < band.w; ++x) line[x] = row[x] ? uint8_t(lit_) : uint8_t(dark_);
      } else {
        auto* wide = reinterpret_cast<uint32_t*>(line);
        for (int x = 0; x < band.w; ++x) wide[x] = row[x] ? lit_ : dark_;
      }
    }
    SDL_UnlockTexture(texture_);
  });
}

// Puts the texture on the window: in software, which keeps what it drew,
// only the marked pixels of a whole-multiple picture; else, or after a
// resize or an expose, the whole picture in its black border.
void WindowPicture::show_rendered(const Rows& rows) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
  const Placement r = place(fit_, w, h);
  const bool all = redraw_all_ || !software_ || fit_ != Fit::whole;
  redraw_all_ = false;
  if (r.x < 0 || r.y < 0) {
    // A window too small for the picture shows nothing.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    redraw_all_ = true;
    return;
  }
  const int k = r.w / kScreenWidth;
  if (all) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect to{r.x, r.y, r.w, r.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &to);
  } else {
    for_each_band(rows, [&](const Band& b) {
      const SDL_Rect from{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
      const SDL_Rect to{r.x + k * from.x, r.y + 2 * k * from.y, k * from.w, 2 * k * from.h};
      SDL_RenderCopy(renderer_, texture_, &from, &to);
    });
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace host
