#include "advert/advert.h"
#include "hosts/run.h"

int main(int argc, char** argv) {
  return hosts::run_main(
      advert::program, argc, argv,
      {"advert", "Two screens joined by palette fades.",
       "  any key     go on: from the first screen to the second, from the second to the end\n"});
}
