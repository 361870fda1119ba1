#include "test_views.h"

#include "syntax_view.h"

namespace plome {

AttrStyle attr_style(const Node& attr) {
  const Token* second = direct_token(attr, 1);
  return second && second->is_punct('!') ? AttrStyle::Inner : AttrStyle::Outer;
}

// The default is the node right after the parameter's `=`.
const Node* generic_param_default(const Node& param) {
  for (const Element* e = param.begin(); e != param.end(); ++e)
    if (e->token && e->token->is_punct('=')) return e + 1 != param.end() ? e[1].node : nullptr;
  return nullptr;
}

}  // namespace plome
