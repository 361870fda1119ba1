// Half of the core, for builds with two jobs: build.rs compiles the two halves side by side.
// The halves split by layer, so that neither compiles headers only the other reads: this one
// the analysis and the output forms, with the views and keywords for the balance of their
// sizes; the other the base, the token model and tree, the grammar and the C boundary.
#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 201703L
#error "plome-derive needs C++17"
#endif
#include "../core/analysis/analysis.cc"
#include "../core/output/compile_errors.cc"
#include "../core/analysis/field_checks.cc"
#include "../core/output/form_automatic.cc"
#include "../core/output/form_lifetime_free.cc"
#include "../core/output/form_manual.cc"
#include "../core/boundary/generator.cc"
#include "../core/syntax/keywords.cc"
#include "../core/analysis/lifetime_bounds.cc"
#include "../core/analysis/lifetimes.cc"
#include "../core/output/pattern.cc"
#include "../core/analysis/predicates.cc"
#include "../core/analysis/projections.cc"
#include "../core/analysis/self_names.cc"
#include "../core/output/skeleton.cc"
#include "../core/analysis/structure.cc"
#include "../core/syntax/syntax_view.cc"
#include "../core/output/token_builder.cc"
#include "../core/analysis/visitor.cc"
