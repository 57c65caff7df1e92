/*
 * Steps a linear congruential generator whose state belongs to the calling thread.
 */
#include "host/crt.h"

namespace crt {
namespace {
thread_local unsigned t_state = 1;
}

void srand(unsigned seed) { t_state = seed; }

unsigned RandState() { return t_state; }

int rand() {
    // From state 1 the new state is 2745024, whose bits 16 to 30 give 41.
    t_state = t_state * 214013u + 2531011u;
    return static_cast<int>((t_state >> 16) & 0x7FFF);
}

}  // namespace crt
