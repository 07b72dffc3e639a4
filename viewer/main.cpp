#include "hosts/run.h"
#include "viewer/viewer.h"

int main() {
  return hosts::run_main(viewer::program);
}
