#include "compile_errors.h"

namespace plome {

void append_compile_errors(const Error& error, TokenBuilder& out) {
  for (const ErrorMessage& m : error.messages) {
    // ::core::compile_error! { "message" }
    out.write("::core", mixed_site_located_at(m.start));
    out.write("::compile_error!", m.start);
    out.write("{ $0 }", {Hole::string_literal(m.text)}, m.end);
  }
}

}  // namespace plome
