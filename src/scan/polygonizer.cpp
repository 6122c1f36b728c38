#include "scan/polygonizer.h"

namespace vistrel {

void polygonize_grid(const Object&, const LevelSet&, const ClipTree*, bool) {}

}  // namespace vistrel
