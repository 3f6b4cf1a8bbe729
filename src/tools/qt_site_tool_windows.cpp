#include "platform/window_factory.h"

namespace qelvix {

// Registers the site-tool windows of the small-tool panel.
void AddSiteToolWindows(WindowFactory& factory) {
  (void)factory;
}

}  // namespace qelvix
