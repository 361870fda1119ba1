// Finds the struct, enum and union definitions in a lexed Rust source file, the way the
// compiler would hand each one to a derive: the item's outer attributes, visibility and body,
// without the `#[derive(...)]` attributes themselves. `macro_rules!` bodies are never looked
// into; the bodies of other macro calls (`name! { ... }`) only on request, since what they hold
// is often, but not always, plain Rust items.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "token_buffer.h"

namespace plome::tools {

enum class ItemKind { Struct, Enum, Union };

std::string_view item_kind_name(ItemKind kind);

struct FoundItem {
  ItemKind kind = ItemKind::Struct;
  // Indices into the file's tokens: [begin, end) is the whole item, attributes included.
  size_t begin = 0;
  size_t end = 0;
  size_t keyword = 0;  // `struct`, `enum` or `union`
  size_t name = 0;
  // Whether one of its attributes is `#[derive(..., Plomeable, ...)]` (or `plome_derive::Plomeable`).
  bool derives_plomeable = false;
  // The `#[derive(...)]` attributes, as [begin, end) pairs: the derive never sees them.
  std::vector<std::pair<size_t, size_t>> derive_attrs;
  // Found inside the body of a macro call.
  bool in_macro_call = false;
};

enum class MacroCalls { Skip, LookInside };

// Every definition in the file, in source order (an item nested in another comes after it).
std::vector<FoundItem> find_items(const TokenBuffer& file, MacroCalls macro_calls = MacroCalls::Skip);

// The tokens the derive receives for `item`: copies of the file's tokens with spans and sources
// renumbered from 0, as the compiler's input would be. origin[k] is the file index of token k.
TokenBuffer item_tokens(const TokenBuffer& file, const FoundItem& item, std::vector<uint32_t>* origin);

}  // namespace plome::tools
