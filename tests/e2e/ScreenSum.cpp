// Prints a fingerprint of what the X screen ($DISPLAY) shows: a 64-bit hash of the root window's
// pixels, as 16 hexadecimal digits. The end-to-end tests take several a second to judge whether a
// program has settled; a picture through a general image tool takes seconds on a loaded machine.
//
//   curvella_e2e_screen_sum
//
// Ends with status 1 when there is no display or the picture cannot be taken.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main() {
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) {
    std::fprintf(stderr, "no screen %d\n", screenNumber);
    return 1;
  }
  const xcb_screen_t* screen = screens.data;
  xcb_get_image_cookie_t cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                                screen->width_in_pixels, screen->height_in_pixels, ~0u);
  xcb_generic_error_t* error = nullptr;
  xcb_get_image_reply_t* image = xcb_get_image_reply(connection, cookie, &error);
  if (!image) {
    std::fprintf(stderr, "no picture of the screen (error %d)\n", error ? error->error_code : 0);
    std::free(error);
    return 1;
  }
  // FNV-1a over the pixel bytes.
  const uint8_t* data = xcb_get_image_data(image);
  const int length = xcb_get_image_data_length(image);
  uint64_t hash = 14695981039346656037ull;
  for (int i = 0; i < length; ++i) {
    hash ^= data[i];
    hash *= 1099511628211ull;
  }
  std::printf("%016llx\n", static_cast<unsigned long long>(hash));
  std::free(image);
  xcb_disconnect(connection);
  return 0;
}
