#include "hosts/run.h"
#include "intro/intro.h"

int main(int argc, char** argv) {
  return hosts::run_main(
      intro::program, argc, argv,
      {"intro", "Two 320x200 pictures wiped in, each held until a key, then a fade to black.",
       "  any key     go on: from the first picture to the second, from the second to the fade\n"});
}
