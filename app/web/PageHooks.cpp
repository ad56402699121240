// What the page may ask the running game: where a player would touch next, so the page's
// own test can play by clicks like a person. Design coordinates, y up.
#include <emscripten.h>

#include "app/driver/DriverScript.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE int gs_next_touch(float* xy) {
    eng::Vec2 at;
    if (!NextPlayerTouch(&at)) return 0;
    xy[0] = at.x;
    xy[1] = at.y;
    return 1;
}

} // extern "C"
