#include "hosts/run.h"
#include "intro/intro.h"

int main() {
  return hosts::run_main(intro::program);
}
