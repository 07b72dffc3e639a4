// The render tool: pictures of what the programs show, as a VGA would show them.
#include <malloc.h>

#include <iostream>
#include <new>

#include "tools/render/jobs.h"
#include "tools/render/options.h"

int main(int argc, char** argv) {
  // The parts of tall pictures are drawn and compressed in buffers of a few hundred KiB on many threads
  // at once: kept in the heap when freed, not unmapped, each unmapping of which stops every processor
  // the tool runs on to flush its mappings.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  try {
    const render_tool::Options o = render_tool::parse(argc, argv);
    if (o.info) return render_tool::print_info(o);
    return o.program.empty() ? render_tool::render_files(o) : render_tool::render_program(o);
  } catch (const render_tool::Usage& u) {
    if (!u.why.empty()) {
      std::cerr << render_tool::tool_name() << ": " << u.why << " (" << render_tool::tool_name()
                << " --help says how it is used)\n";
      return 2;
    }
    std::cout << render_tool::help_text(render_tool::program_names());
    return 0;
  } catch (const render_tool::Version&) {
    std::cout << render_tool::tool_name() << " " PRESENTER_VERSION_TEXT "\n";
    return 0;
  } catch (const std::bad_alloc&) {
    std::cerr << render_tool::tool_name() << ": out of memory\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << render_tool::tool_name() << ": " << render_tool::said_of(e) << "\n";
    return 1;
  }
}
