#include "std_headers.h"

extern "C" size_t bench_floor_first(void) { return std::vector<int>{1}.size(); }
