/*
 * Hands the viewer's entry, the command line and the help texts to the host runner, whose result
 * is the exit status.
 */
#include "hosts/run.h"
#include "viewer/viewer.h"

int main(int argc, char** argv) {
  return hosts::run_main(
      viewer::program, argc, argv,
      {"viewer", "The collection's menu: a list of the pack's pieces, each shown full screen.",
       "  Up, Down    move the bar over the list\n  Enter       show the piece under the bar; any key goes "
       "back to the menu\n  Escape      leave\n"});
}
