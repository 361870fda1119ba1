// The generator: the analysis decides the form, the chosen form writes the whole output.
#include "analysis.h"
#include "error.h"
#include "forms.h"
#include "lib.h"
#include "token_builder.h"

namespace plome {

Expansion plomeable_derive_impl(Arena& arena, const Node& item) {
  Analysis analysis(arena);
  Str panic;
  if (!analyze(arena, item, &analysis, &panic)) return Expansion{Vec<Token>(arena), panic, Error(arena)};
  TokenBuilder out(arena);
  // An impl is about 150 tokens plus a few per field.
  out.reserve(192);
  switch (analysis.form) {
    case Form::LifetimeFree: emit_lifetime_free(analysis, out); break;
    case Form::Rejected:
      return rejected(arena, Error::at(arena, analysis.rejection_span, analysis.rejection));
    case Form::Manual:
      if (!emit_manual(arena, analysis, out, &panic)) return Expansion{Vec<Token>(arena), panic, Error(arena)};
      break;
    case Form::Automatic: emit_automatic(analysis, out); break;
  }
  return Expansion{out.take(), kNone, Error(arena)};
}

}  // namespace plome
