#include "lifetimes.h"

#include "fold.h"
#include "syntax_view.h"

namespace plome {

namespace {

// Puts `new_lt` in the place of every lifetime named `lt_ident`. Only the lifetime hook is
// its own; every other node is rebuilt from its folded children.
class ReplaceLifetime : public Folder {
 public:
  ReplaceLifetime(Arena& arena, Str lt_ident, LifetimeText new_lt)
      : Folder(arena), lt_ident_(lt_ident), new_lt_(new_lt) {}

  // The replacement is new tokens, so that it carries the call-site span and no input token's.
  const Node* fold_lifetime(const Node& lifetime) override {
    return lifetime_name(lifetime) == lt_ident_ ? make_lifetime(arena(), new_lt_) : &lifetime;
  }

 private:
  Str lt_ident_;
  LifetimeText new_lt_;
};

// Beyond ASCII every byte is taken as part of an identifier character: the texts the derive
// makes are ASCII, and the compiler checks whatever reaches it.
bool is_id_start_byte(char c) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}
bool is_id_continue_byte(char c) { return is_id_start_byte(c) || (c >= '0' && c <= '9'); }

}  // namespace

const Node* replace_lifetime(Arena& arena, Str lt_ident, const Node& ty, LifetimeText new_lt) {
  ReplaceLifetime folder(arena, lt_ident, new_lt);
  return folder.fold(ty);
}

Str ignored_lifetime_ident() { return "_does_not_matter"; }

bool is_lifetime_text(Str text) {
  if (text.size() < 2 || text[0] != '\'') return false;
  Str ident = unraw(text.substr(1));
  if (!is_id_start_byte(ident[0])) return false;
  for (char c : ident.substr(1))
    if (!is_id_continue_byte(c)) return false;
  return true;
}

LifetimeText custom_lt(Arena& arena, Str text) { return LifetimeText{arena.copy_text(text)}; }

LifetimeText static_lt() { return LifetimeText{"'static"}; }

}  // namespace plome
