// Placeholder until the core's entry lands: answers every item with no tokens.
#include "ffi.h"

extern "C" void plome_derive_expand(const PlomeInToken*, size_t, const char*, size_t, PlomeOutput* out) {
  *out = PlomeOutput{PLOME_STATUS_TOKENS, nullptr, 0, nullptr, 0, nullptr, 0, nullptr};
}

extern "C" void plome_output_free(PlomeOutput*) {}
