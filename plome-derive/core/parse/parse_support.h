// Lookahead sets, list shapes and shared rules of the grammar files (parse_*.cc); nothing
// outside the parser includes this.
#pragma once

#include "parser.h"
#include "token_set.h"

namespace plome {

using Checkpoint = TreeBuilder::Checkpoint;

// Whether a type may go on with `+` and further bounds (`Box<dyn A + B>`), or not (after `&`,
// `*` and `->`, where `+` belongs to what encloses the type).
enum class Plus { Allowed, Forbidden };

// ---- First-token sets ----
// The sets of names are made once, in parse_support.cc; the other grammar files ask these
// functions.
// An identifier that can name something: any identifier but the strict keywords.
bool at_name(const Parser& p, size_t n = 0);
// An identifier that can be a segment of a type or expression path: a name, `self`, `super`,
// `crate`, `Self` or `$crate`.
bool at_path_segment(const Parser& p, size_t n = 0);
// The first token of a path, qualified ones (`<T as Tr>::A`) included.
bool at_path_start(const Parser& p, size_t n = 0);
// The first token of a bound: `'a`, `?Sized`, `(Tr)`, `for<'a> Tr`, `~const Tr`, `use<T>`, `Tr`.
bool at_bound_start(const Parser& p, size_t n = 0);
// The first token of a const argument that cannot be a type: `3`, `-1`, `{ N }`, `true`.
bool at_const_arg_start(const Parser& p);
// An invisible group, as macro_rules! hands on a fragment.
bool at_none_group(const Parser& p, size_t n = 0);

// Takes a name (see at_name), or fails with "expected identifier".
bool expect_name(Parser& p);

// ---- List shapes ----
// The items of an angle-bracketed list, `<` already in the tree: `a, b, >`. Takes the `>`.
bool parse_angle_list(Parser& p, bool (*item)(Parser&));
// The group at the cursor with its items separated by commas: `(a, b,)`, `{ a, b }`.
bool parse_comma_group(Parser& p, bool (*item)(Parser&));
// After an item of a group: a `,`, or the end of the group; otherwise "expected `,` or `)`".
bool expect_comma_or_group_end(Parser& p);

// ---- Shared rules ----
// A macro_rules! fragment (`$t:ty`, `$e:expr`, `$p:pat`): an invisible group around what `inner`
// parses, as one node of the given kind.
bool parse_invisible_group(Parser& p, NodeKind kind, bool (*inner)(Parser&));
// One bound: TraitBound | Lifetime | PreciseCapture.
bool parse_bound(Parser& p);
// What a TraitBound holds inside its parentheses, if any: for<'a> ?~const Tr.
bool parse_trait_bound_body(Parser& p);
// Bounds separated by `+` (possibly none) into the open node, without a depth count of their
// own: the callers count.
bool parse_bound_list(Parser& p);
// ReturnType: `->` and a type without `+` bounds.
bool parse_return_type(Parser& p);
// (`::` PathSegment)* after the first segment of a path.
bool parse_path_tail(Parser& p, PathStyle style);
// The Path sitting in the tree at `at` becomes a MacroCall (`m!(...)`), a bare trait object
// (`Tr + Send`, when `plus` allows) or a PathType.
bool finish_path_type(Parser& p, Checkpoint at, Plus plus);

}  // namespace plome
