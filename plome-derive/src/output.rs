//! Rebuilds the compiler's token trees from the core's output records.

use std::mem;

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

use crate::ffi::{
    OutTokens, PlomeOutToken, PLOME_CLOSE, PLOME_COPY, PLOME_IDENT, PLOME_LITERAL, PLOME_OPEN,
    PLOME_PUNCT,
};
use crate::input::{FlatInput, Origin};

const SPAN_INDEX_MASK: u32 = 0x3FFF_FFFF;
const CALL_SITE: u32 = 0xC000_0000;
const MIXED_SITE: u32 = 0xC000_0001;

/// A group whose close record has not come yet, with the trees of the level around it.
struct OpenGroup {
    delimiter: Delimiter,
    span: Span,
    outer: Vec<TokenTree>,
}

/// Turns the core's span handles into spans: an input record's own span, call-site or
/// mixed-site resolution located at one, or one of the two plain resolutions.
struct Spans<'a> {
    origins: &'a [Origin],
    call_site: Span,
    mixed_site: Span,
}

impl Spans<'_> {
    fn get(&self, handle: u32) -> Span {
        let at = || self.origins[(handle & SPAN_INDEX_MASK) as usize].span();
        match handle >> 30 {
            0 => at(),
            1 => self.call_site.located_at(at()),
            2 => self.mixed_site.located_at(at()),
            _ if handle == CALL_SITE => self.call_site,
            _ if handle == MIXED_SITE => self.mixed_site,
            _ => panic!("plome-derive: the core wrote the unknown span handle {handle:#x}"),
        }
    }
}

/// Builds the output stream level by level: the trees of the innermost open group collect in
/// `trees`, and a close record wraps them into a group of the level around it.
pub(crate) fn rebuild(output: OutTokens<'_>, input: &FlatInput) -> TokenStream {
    let spans = Spans {
        origins: &input.origins,
        call_site: Span::call_site(),
        mixed_site: Span::mixed_site(),
    };
    let mut open: Vec<OpenGroup> = Vec::new();
    let mut trees: Vec<TokenTree> = Vec::new();
    for token in output.tokens {
        let tree: TokenTree = match token.kind {
            PLOME_OPEN => {
                let delimiter = delimiter(token.flag);
                open.push(OpenGroup {
                    delimiter,
                    span: spans.get(token.span),
                    outer: mem::take(&mut trees),
                });
                continue;
            }
            PLOME_CLOSE => {
                let group = open
                    .pop()
                    .expect("plome-derive: the core closed a group it did not open");
                let inner = mem::replace(&mut trees, group.outer);
                let mut tree = Group::new(group.delimiter, TokenStream::from_iter(inner));
                tree.set_span(group.span);
                tree.into()
            }
            PLOME_COPY => {
                let mut tree = match &input.origins[token.source as usize] {
                    Origin::Leaf(tree) => tree.clone(),
                    Origin::Delimiter(_) => panic!("plome-derive: the core copied a delimiter"),
                };
                tree.set_span(spans.get(token.span));
                tree
            }
            PLOME_IDENT => ident(text(&output, token), spans.get(token.span)).into(),
            PLOME_PUNCT => {
                let c = text(&output, token)
                    .chars()
                    .next()
                    .expect("plome-derive: the core wrote empty punctuation");
                let spacing = if token.flag == 0 {
                    Spacing::Alone
                } else {
                    Spacing::Joint
                };
                let mut punct = Punct::new(c, spacing);
                punct.set_span(spans.get(token.span));
                punct.into()
            }
            PLOME_LITERAL => {
                let text = text(&output, token);
                let mut literal: Literal = text.parse().unwrap_or_else(|_| {
                    panic!("plome-derive: the core wrote the invalid literal {text}")
                });
                literal.set_span(spans.get(token.span));
                literal.into()
            }
            kind => panic!("plome-derive: the core wrote the unknown token kind {kind}"),
        };
        trees.push(tree);
    }
    assert!(open.is_empty(), "plome-derive: the core left a group open");
    TokenStream::from_iter(trees)
}

fn text<'a>(output: &OutTokens<'a>, token: &PlomeOutToken) -> &'a str {
    let start = token.text_offset as usize;
    &output.text[start..start + token.text_len as usize]
}

fn ident(text: &str, span: Span) -> Ident {
    match text.strip_prefix("r#") {
        Some(raw) => Ident::new_raw(raw, span),
        None => Ident::new(text, span),
    }
}

fn delimiter(flag: u8) -> Delimiter {
    match flag {
        0 => Delimiter::Parenthesis,
        1 => Delimiter::Brace,
        2 => Delimiter::Bracket,
        _ => Delimiter::None,
    }
}
