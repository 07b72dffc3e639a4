// The web page's program: the three programs in one module, run as the page chooses them.
#include "advert/advert.h"
#include "hosts/web/run.h"
#include "intro/intro.h"
#include "viewer/viewer.h"

int main() {
  static constexpr hosts::web::Program programs[] = {
      {"viewer", viewer::program},
      {"intro", intro::program},
      {"advert", advert::program},
  };
  hosts::web::run_page(programs);
}
