// The SDL feeder: turns SDL mouse, touch-as-mouse, key and focus events into input
// events. The application loop passes every event it polls; the events take effect at
// the next frame's input stage. SDL stays out of this header.
#pragma once

union SDL_Event;

namespace fm {

/// A window's size in its own coordinates and in pixels (they differ on high-density screens).
struct WindowPixels {
  int windowWidth = 0;
  int windowHeight = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
};

/// Queues the input that `event` carries; other events are ignored. Positions are turned
/// into screen pixels with y up, using the size of the window the event belongs to.
void FeedSdlEvent(const SDL_Event& event);
/// As FeedSdlEvent, for a window of the given size.
void FeedSdlEvent(const SDL_Event& event, const WindowPixels& window);

}  // namespace fm
