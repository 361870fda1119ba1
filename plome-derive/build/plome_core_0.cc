// Half of the core, for builds with two jobs: build.rs compiles the two halves side by side.
// The halves split by layer, so that neither compiles headers only the other reads: this one
// the base, the token model and tree, the grammar and the C boundary (the only C library
// headers beyond the basic types); the other the analysis and the output forms, with the views
// and keywords for the balance of their sizes.
#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 201703L
#error "plome-derive needs C++17"
#endif
#include "../core/base/arena.cc"
#include "../core/syntax/cursor.cc"
#include "../core/syntax/failure.cc"
#include "../core/boundary/ffi.cc"
#include "../core/boundary/ffi_output.cc"
#include "../core/syntax/fold.cc"
#include "../core/boundary/lib.cc"
#include "../core/base/name_set.cc"
#include "../core/parse/parse_attr.cc"
#include "../core/parse/parse_expr.cc"
#include "../core/parse/parse_generics.cc"
#include "../core/parse/parse_item.cc"
#include "../core/parse/parse_path.cc"
#include "../core/parse/parse_support.cc"
#include "../core/parse/parse_type.cc"
#include "../core/parse/parser.cc"
#include "../core/base/str.cc"
#include "../core/syntax/syntax.cc"
#include "../core/syntax/syntax_build.cc"
#include "../core/base/text_hash.cc"
#include "../core/syntax/token.cc"
#include "../core/parse/token_set.cc"
#include "../core/base/vec.cc"
#include "../core/syntax/walk.cc"
