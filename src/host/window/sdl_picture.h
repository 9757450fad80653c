// SPDX-License-Identifier: MIT
// How the window's picture reaches the screen: drawn by our own scaling into
// the window's surface when the renderer would scale in software, else a
// 640 x 200 texture that the renderer scales on the graphics processor.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "host/picture.h"
#include "host/window/layout.h"
#include "host/window/scaler.h"

namespace host {

class WindowPicture {
 public:
  // False when the window can be drawn in neither way (SDL_GetError says why).
  bool open(SDL_Window* window, Fit fit);
  // The placement kind; a change draws the whole window at the next show.
  void set_fit(Fit fit);
  Fit fit() const { return fit_; }

  // Shows the marked pixels of the picture presented (or the whole window
  // when it was resized, exposed or its placement changed).
  void show(const Picture& pic, const Rows& rows);
  // The whole window again.
  void redraw(const Picture& pic);

 private:
  bool open_surface();
  bool open_renderer(SDL_Renderer* picked);
  bool gl_in_software(SDL_Renderer* r) const;
  bool gl_cannot_be_accelerated() const;
  void show_on_surface(const Picture& pic, const Rows& rows);
  void upload(const Picture& pic, const Rows& rows);
  void show_rendered(const Rows& rows);

  SDL_Window* window_ = nullptr;
  Fit fit_ = Fit::whole;
  bool redraw_all_ = true;
  // Drawing into the window's surface.
  bool on_surface_ = false;
  SDL_Surface* surface_ = nullptr;  // the surface drawn last, to see a new one
  Scaler scaler_;
  // Drawing through a renderer.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool software_ = false;        // the renderer keeps what it drew between presents
  int bytes_per_pixel_ = 4;      // of the texture
  uint32_t lit_ = 0, dark_ = 0;  // white and black in the surface's or texture's format
};

}  // namespace host
