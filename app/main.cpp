// gostop: the game on the desktop, in a window, offscreen or headless.
#include "app/driver/GameDriver.h"

int main(int argc, char** argv) { return GostopMain(argc, argv); }
