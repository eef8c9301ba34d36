/*
 * Keeps one world in a function-local static, constructed on first use.
 */
#include "engine/physics2d/physics2d.h"

namespace fm {

PhysicsWorld2D& Physics2D::defaultWorld() {
    static PhysicsWorld2D world;
    return world;
}

}  // namespace fm
