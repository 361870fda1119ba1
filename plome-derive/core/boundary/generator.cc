// The generator: the analysis decides the form, the chosen form writes the whole output.
#include "generator.h"

#include "analysis.h"
#include "compile_errors.h"
#include "forms.h"
#include "move.h"
#include "token_builder.h"

namespace plome {

Expansion failed_expansion(Arena& arena, Failure failure) {
  TokenBuilder out(arena);
  if (failure.rejected()) append_compile_errors(failure.rejection(), out);
  return Expansion{out.take(), move(failure)};
}

Expansion plomeable_derive_impl(Arena& arena, const Node& item) {
  Analysis analysis(arena);
  Failure failure(arena);
  if (!analyze(arena, item, &analysis, failure)) return failed_expansion(arena, move(failure));
  TokenBuilder out(arena);
  // An impl is about 150 tokens plus a few per field.
  out.reserve(192);
  switch (analysis.form) {
    case Form::LifetimeFree: emit_lifetime_free(analysis, out); break;
    case Form::Manual: emit_manual(analysis, out); break;
    case Form::Automatic: emit_automatic(analysis, out); break;
  }
  return Expansion{out.take(), Failure(arena)};
}

}  // namespace plome
