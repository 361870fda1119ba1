//! Flattens the compiler's token trees into the core's input records.

use std::fmt::Write;

use proc_macro::{token_stream, Delimiter, Spacing, Span, TokenStream, TokenTree};

use crate::ffi::{PlomeInToken, PLOME_CLOSE, PLOME_IDENT, PLOME_LITERAL, PLOME_OPEN, PLOME_PUNCT};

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

/// One group being walked: its remaining trees and, below the top level, its closing span.
struct Level {
    trees: token_stream::IntoIter,
    close: Option<Span>,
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
        let mut levels = vec![Level {
            trees: stream.into_iter(),
            close: None,
        }];
        while let Some(level) = levels.last_mut() {
            let offset = input.text.len();
            let Some(tree) = level.trees.next() else {
                if let Some(close) = levels.pop().and_then(|level| level.close) {
                    input.push(PLOME_CLOSE, 0, offset, Origin::Delimiter(close));
                }
                continue;
            };
            match tree {
                TokenTree::Group(group) => {
                    input.push(
                        PLOME_OPEN,
                        delimiter_flag(group.delimiter()),
                        offset,
                        Origin::Delimiter(group.span()),
                    );
                    levels.push(Level {
                        trees: group.stream().into_iter(),
                        close: Some(group.span_close()),
                    });
                }
                TokenTree::Punct(ref punct) => {
                    input.text.push(punct.as_char());
                    let joint = u8::from(punct.spacing() == Spacing::Joint);
                    input.push(PLOME_PUNCT, joint, offset, Origin::Leaf(tree));
                }
                // Display writes straight into the text, without a string per token.
                TokenTree::Ident(ref ident) => {
                    write!(input.text, "{ident}").expect("writing to a String cannot fail");
                    input.push(PLOME_IDENT, 0, offset, Origin::Leaf(tree));
                }
                TokenTree::Literal(ref literal) => {
                    write!(input.text, "{literal}").expect("writing to a String cannot fail");
                    input.push(PLOME_LITERAL, 0, offset, Origin::Leaf(tree));
                }
            }
        }
        input
    }

    fn push(&mut self, kind: u8, flag: u8, offset: usize, origin: Origin) {
        self.records.push(PlomeInToken {
            kind,
            flag,
            reserved: 0,
            text_offset: to_u32(offset),
            text_len: to_u32(self.text.len() - offset),
        });
        self.origins.push(origin);
    }
}

fn to_u32(n: usize) -> u32 {
    u32::try_from(n).expect("plome-derive: the item's text is larger than 4 GiB")
}

fn delimiter_flag(delimiter: Delimiter) -> u8 {
    match delimiter {
        Delimiter::Parenthesis => 0,
        Delimiter::Brace => 1,
        Delimiter::Bracket => 2,
        Delimiter::None => 3,
    }
}
