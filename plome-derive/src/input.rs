//! Flattens the compiler's token trees into the core's input records.
//!
//! Cargo builds proc macros at opt-level 0, so this loop is written for an unoptimised build:
//! one pass, no iterator adapters or closures per token, and the texts written straight into one
//! string.

use std::fmt::Write;

use proc_macro::{token_stream, Delimiter, Spacing, Span, TokenStream, TokenTree};

use crate::ffi::{
    PlomeInToken, PLOME_CLOSE, PLOME_DELIM_BRACE, PLOME_DELIM_BRACKET, PLOME_DELIM_NONE,
    PLOME_DELIM_PARENTHESIS, PLOME_IDENT, PLOME_LITERAL, PLOME_OPEN, PLOME_PUNCT,
    PLOME_SPACING_ALONE, PLOME_SPACING_JOINT,
};

/// What the output may need of one input record.
pub(crate) enum Origin {
    /// An identifier, punctuation or literal, kept whole so that the output can copy it.
    Leaf(TokenTree),
    /// The span of a group (for its open record) or of its closing delimiter.
    Delimiter(Span),
}

impl Origin {
    pub(crate) fn span(&self) -> Span {
        match self {
            Origin::Leaf(tree) => tree.span(),
            Origin::Delimiter(span) => *span,
        }
    }
}

/// The item as the core reads it: records, their texts in one string, and for record #i the
/// origin #i.
pub(crate) struct FlatInput {
    pub records: Vec<PlomeInToken>,
    pub text: String,
    pub origins: Vec<Origin>,
}

/// One group being walked: its remaining trees and its closing span.
struct Level {
    trees: token_stream::IntoIter,
    close: Span,
}

impl FlatInput {
    /// Walks the stream once, depth first, with an explicit stack so that deep nesting does not
    /// grow the call stack.
    pub(crate) fn new(stream: TokenStream) -> FlatInput {
        let mut input = FlatInput {
            records: Vec::new(),
            text: String::new(),
            origins: Vec::new(),
        };
        let mut trees = stream.into_iter();
        let mut outer: Vec<Level> = Vec::new();
        loop {
            let offset = input.text.len();
            let Some(tree) = trees.next() else {
                // The end of a group: its close record, then back to the level around it.
                let Some(level) = outer.pop() else { break };
                trees = level.trees;
                input.push(PLOME_CLOSE, 0, offset, Origin::Delimiter(level.close));
                continue;
            };
            match tree {
                TokenTree::Group(group) => {
                    let flag = match group.delimiter() {
                        Delimiter::Parenthesis => PLOME_DELIM_PARENTHESIS,
                        Delimiter::Brace => PLOME_DELIM_BRACE,
                        Delimiter::Bracket => PLOME_DELIM_BRACKET,
                        Delimiter::None => PLOME_DELIM_NONE,
                    };
                    input.push(PLOME_OPEN, flag, offset, Origin::Delimiter(group.span()));
                    let inner = group.stream().into_iter();
                    outer.push(Level {
                        trees: std::mem::replace(&mut trees, inner),
                        close: group.span_close(),
                    });
                }
                TokenTree::Punct(ref punct) => {
                    input.text.push(punct.as_char());
                    let spacing = match punct.spacing() {
                        Spacing::Joint => PLOME_SPACING_JOINT,
                        Spacing::Alone => PLOME_SPACING_ALONE,
                    };
                    input.push(PLOME_PUNCT, spacing, offset, Origin::Leaf(tree));
                }
                // Display writes straight into the text, without a string per token.
                TokenTree::Ident(ref ident) => {
                    let _ = write!(input.text, "{ident}");
                    input.push(PLOME_IDENT, 0, offset, Origin::Leaf(tree));
                }
                TokenTree::Literal(ref literal) => {
                    let _ = write!(input.text, "{literal}");
                    input.push(PLOME_LITERAL, 0, offset, Origin::Leaf(tree));
                }
            }
        }
        assert!(
            input.text.len() <= u32::MAX as usize,
            "plome-derive: the item's text is larger than 4 GiB"
        );
        input
    }

    /// Offsets fit in 32 bits: the whole text is checked once at the end, and a longer text
    /// stops the derive before the core reads any record.
    fn push(&mut self, kind: u8, flag: u8, offset: usize, origin: Origin) {
        self.records.push(PlomeInToken {
            kind,
            flag,
            reserved: 0,
            text_offset: offset as u32,
            text_len: (self.text.len() - offset) as u32,
        });
        self.origins.push(origin);
    }
}
