#include "std_headers.h"

extern "C" size_t bench_floor_second(void) { return std::is_trivially_copyable_v<int> ? strlen("1") : 0; }
