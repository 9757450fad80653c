// SPDX-License-Identifier: MIT
// The window's title: "Brindlex" at rest, the generation and the population
// while Go runs, "recording" while F9 records, a notice while one lasts. One
// function composes it from the state, so whatever else the title should show
// is added in one place.
#pragma once
#include <cstdint>
#include <string>

namespace host {

struct TitleState {
  bool running = false;  // Go is computing generations
  unsigned gen = 0;      // the generation counter the position line shows
  long cells = 0;        // live cells of the universe
  std::string notice;    // what the person should read now (F12's failure); empty for none
  // F9's recording runs: said after the rest.
  bool recording = false;
};

std::string window_title(const TitleState& s);

// The program's state as the title shows it, the population counted only
// while Go runs.
TitleState title_state(const std::string& notice, bool recording = false);

// Live cells of the universe, from the image that holds it.
long population();

}  // namespace host
