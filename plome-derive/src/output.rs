//! Rebuilds the compiler's token trees from the core's output records.
//!
//! Like the input side, this runs at opt-level 0 in users' builds: one pass over the records,
//! copied input tokens reused as they are, and every group handed to the compiler in one call.

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

use crate::ffi::{
    OutTokens, PLOME_CLOSE, PLOME_COPY, PLOME_IDENT, PLOME_LITERAL, PLOME_OPEN, PLOME_PUNCT,
};
use crate::input::{FlatInput, Origin};

const SPAN_KIND_SHIFT: u32 = 30;
const SPAN_INDEX_MASK: u32 = 0x3FFF_FFFF;
const SPAN_INPUT: u32 = 0;
const SPAN_CALL_SITE_AT: u32 = 1;
const SPAN_MIXED_SITE_AT: u32 = 2;
const CALL_SITE: u32 = 0xC000_0000;
const MIXED_SITE: u32 = 0xC000_0001;

/// A group whose close record has not come yet: where its trees start in the tree stack.
struct OpenGroup {
    delimiter: Delimiter,
    span: Span,
    first_tree: usize,
}

/// Turns the core's span handles into spans. Located spans cost the compiler a call each, and
/// the core writes the same one for several tokens in a row, so the last one is kept.
struct Spans<'a> {
    origins: &'a [Origin],
    call_site: Span,
    mixed_site: Span,
    last_located: (u32, Span),
}

impl Spans<'_> {
    fn get(&mut self, handle: u32) -> Span {
        let index = (handle & SPAN_INDEX_MASK) as usize;
        match handle >> SPAN_KIND_SHIFT {
            SPAN_INPUT => self.origins[index].span(),
            SPAN_CALL_SITE_AT | SPAN_MIXED_SITE_AT => {
                if self.last_located.0 != handle {
                    let at = self.origins[index].span();
                    let site = if handle >> SPAN_KIND_SHIFT == SPAN_CALL_SITE_AT {
                        self.call_site
                    } else {
                        self.mixed_site
                    };
                    self.last_located = (handle, site.located_at(at));
                }
                self.last_located.1
            }
            _ if handle == CALL_SITE => self.call_site,
            _ if handle == MIXED_SITE => self.mixed_site,
            _ => panic!("plome-derive: the core wrote the unknown span handle {handle:#x}"),
        }
    }
}

/// Builds the output stream with one stack of trees: the trees of the innermost open group are
/// the top of the stack, and a close record takes them off into a group.
pub(crate) fn rebuild(output: OutTokens<'_>, input: &FlatInput) -> TokenStream {
    let call_site = Span::call_site();
    let mut spans = Spans {
        origins: &input.origins,
        call_site,
        mixed_site: Span::mixed_site(),
        // No located handle is the plain call-site handle.
        last_located: (CALL_SITE, call_site),
    };
    // Identifier #symbol, once made; the others of the same text are copies with their own span.
    let mut symbols: Vec<Option<Ident>> = vec![None; output.symbol_count];
    let mut open: Vec<OpenGroup> = Vec::new();
    let mut trees: Vec<TokenTree> = Vec::with_capacity(output.tokens.len());
    for token in output.tokens {
        let tree: TokenTree = match token.kind {
            PLOME_OPEN => {
                let delimiter = match token.flag {
                    0 => Delimiter::Parenthesis,
                    1 => Delimiter::Brace,
                    2 => Delimiter::Bracket,
                    _ => Delimiter::None,
                };
                open.push(OpenGroup {
                    delimiter,
                    span: spans.get(token.span),
                    first_tree: trees.len(),
                });
                continue;
            }
            PLOME_CLOSE => {
                let group = open
                    .pop()
                    .expect("plome-derive: the core closed a group it did not open");
                let inner = trees.split_off(group.first_tree);
                let mut tree = Group::new(group.delimiter, TokenStream::from_iter(inner));
                tree.set_span(group.span);
                TokenTree::Group(tree)
            }
            PLOME_COPY => {
                let source = token.source as usize;
                let mut tree = match &input.origins[source] {
                    Origin::Leaf(tree) => tree.clone(),
                    Origin::Delimiter(_) => panic!("plome-derive: the core copied a delimiter"),
                };
                // A copy keeps its own span unless the core gave it another one.
                if token.span != token.source {
                    tree.set_span(spans.get(token.span));
                }
                tree
            }
            PLOME_IDENT => {
                let span = spans.get(token.span);
                let slot = &mut symbols[token.symbol as usize];
                let mut ident = match slot {
                    Some(ident) => ident.clone(),
                    None => {
                        let text = output.text(token);
                        let ident = if token.flag == 0 {
                            Ident::new(text, span)
                        } else {
                            Ident::new_raw(text, span)
                        };
                        *slot = Some(ident.clone());
                        ident
                    }
                };
                ident.set_span(span);
                TokenTree::Ident(ident)
            }
            PLOME_PUNCT => {
                let spacing = if token.flag == 0 {
                    Spacing::Alone
                } else {
                    Spacing::Joint
                };
                let mut punct = Punct::new(token.punct as char, spacing);
                punct.set_span(spans.get(token.span));
                TokenTree::Punct(punct)
            }
            PLOME_LITERAL => {
                let text = output.text(token);
                let mut literal: Literal = match text.parse() {
                    Ok(literal) => literal,
                    Err(_) => panic!("plome-derive: the core wrote the invalid literal {text}"),
                };
                literal.set_span(spans.get(token.span));
                TokenTree::Literal(literal)
            }
            kind => panic!("plome-derive: the core wrote the unknown token kind {kind}"),
        };
        trees.push(tree);
    }
    assert!(open.is_empty(), "plome-derive: the core left a group open");
    TokenStream::from_iter(trees)
}
