#include "advert/advert.h"
#include "hosts/run.h"

int main() {
  return hosts::run_main(advert::program);
}
