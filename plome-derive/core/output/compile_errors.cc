#include "compile_errors.h"

namespace plome {

void append_compile_errors(const Error& error, TokenBuilder& out) {
  for (const ErrorMessage& m : error.messages) {
    // ::core::compile_error! { "message" }
    Span root = mixed_site_located_at(m.start);
    out.punct("::", root);
    out.ident("core", root);
    out.punct("::", m.start);
    out.ident("compile_error", m.start);
    out.punct("!", m.start);
    out.group(Delimiter::Brace, [&] { out.string_literal(m.text, m.end); }, m.end);
  }
}

}  // namespace plome
