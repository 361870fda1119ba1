//! Rebuilds the compiler's token trees from the core's output records.
//!
//! Like the input side, this runs at opt-level 0 in users' builds: the compiler's stream builder
//! pulls each level's trees straight from the records (no vector of trees in between), copied
//! input tokens are reused as they are, each distinct identifier is made once, runs of new
//! call-site tokens come as text that the compiler reads in one call (cheaper than a tree per
//! token), and every group is handed to the compiler in one call, or two where it holds text.

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

use crate::ffi::{
    OutTokens, PlomeOutToken, PLOME_CLOSE, PLOME_COPY, PLOME_DELIM_BRACE, PLOME_DELIM_BRACKET,
    PLOME_DELIM_PARENTHESIS, PLOME_IDENT, PLOME_LITERAL, PLOME_OPEN, PLOME_PUNCT,
    PLOME_SPACING_ALONE, PLOME_SPAN_CALL_SITE_AT, PLOME_SPAN_INDEX_MASK, PLOME_SPAN_INPUT,
    PLOME_SPAN_KIND_SHIFT, PLOME_SPAN_MIXED_SITE_AT, PLOME_SPAN_SPECIAL, PLOME_SPECIAL_CALL_SITE,
    PLOME_SPECIAL_MIXED_SITE, PLOME_TEXT,
};
use crate::input::{FlatInput, Origin};

const CALL_SITE: u32 = PLOME_SPAN_SPECIAL << PLOME_SPAN_KIND_SHIFT | PLOME_SPECIAL_CALL_SITE;
const MIXED_SITE: u32 = PLOME_SPAN_SPECIAL << PLOME_SPAN_KIND_SHIFT | PLOME_SPECIAL_MIXED_SITE;

/// Walks the records once; `next_tree` hands out the trees of the current level.
struct Rebuild<'a> {
    output: OutTokens<'a>,
    origins: &'a [Origin],
    next: usize,
    /// Groups open around the current record.
    depth: usize,
    /// Whether the last run of trees stopped at a text record rather than at the level's end.
    stopped_at_text: bool,
    /// Identifier #symbol, once made; the others of the same text are copies with their own
    /// span. The core numbers symbols in order of first appearance, so the next new one is
    /// always #len.
    symbols: Vec<Ident>,
    call_site: Span,
    mixed_site: Span,
    /// Located spans cost the compiler a call each, and the core writes the same one for
    /// several tokens in a row, so the last one is kept.
    last_located: (u32, Span),
}

/// The trees of one level up to its close record or its next text record, for
/// `TokenStream::from_iter`.
struct Trees<'r, 'a> {
    rebuild: &'r mut Rebuild<'a>,
}

impl Iterator for Trees<'_, '_> {
    type Item = TokenTree;

    fn next(&mut self) -> Option<TokenTree> {
        self.rebuild.next_tree()
    }
}

/// The rest of a level whose trees stopped at a text record: the streams read from its text
/// records and the runs of trees between them, for `TokenStream::from_iter`, which joins them
/// in one call.
struct Segments<'r, 'a> {
    rebuild: &'r mut Rebuild<'a>,
    /// The level's first run of trees, handed out first.
    first: Option<TokenStream>,
    /// The level's close record has been read.
    done: bool,
}

impl Iterator for Segments<'_, '_> {
    type Item = TokenStream;

    fn next(&mut self) -> Option<TokenStream> {
        if let Some(first) = self.first.take() {
            return Some(first);
        }
        if self.rebuild.stopped_at_text {
            self.rebuild.stopped_at_text = false;
            return Some(self.rebuild.text());
        }
        if self.done {
            return None;
        }
        let trees = TokenStream::from_iter(Trees {
            rebuild: self.rebuild,
        });
        self.done = !self.rebuild.stopped_at_text;
        Some(trees)
    }
}

/// Builds the output stream: the top level, each group's contents built when its open record
/// comes.
pub(crate) fn rebuild(output: OutTokens<'_>, input: &FlatInput) -> TokenStream {
    let call_site = Span::call_site();
    let mut rebuild = Rebuild {
        symbols: Vec::with_capacity(output.symbol_count),
        output,
        origins: &input.origins,
        next: 0,
        depth: 0,
        stopped_at_text: false,
        call_site,
        mixed_site: Span::mixed_site(),
        // No located handle is the plain call-site handle.
        last_located: (CALL_SITE, call_site),
    };
    let stream = rebuild.level();
    assert!(
        rebuild.next == rebuild.output.tokens.len(),
        "plome-derive: the core closed a group it did not open"
    );
    stream
}

impl Rebuild<'_> {
    /// The current level's stream, up to and with its close record. Most levels have no text
    /// record and are made in one call; the others are joined from their segments in one more.
    fn level(&mut self) -> TokenStream {
        let trees = TokenStream::from_iter(Trees { rebuild: self });
        if !self.stopped_at_text {
            return trees;
        }
        TokenStream::from_iter(Segments {
            rebuild: self,
            first: Some(trees),
            done: false,
        })
    }

    /// The next tree of the current level, or None at its close record (or at the end of the
    /// records, for the top level) and before a text record.
    fn next_tree(&mut self) -> Option<TokenTree> {
        let Some(token) = self.output.tokens.get(self.next) else {
            assert!(self.depth == 0, "plome-derive: the core left a group open");
            return None;
        };
        self.next += 1;
        let tree = match token.kind {
            PLOME_IDENT => TokenTree::Ident(self.ident(token)),
            PLOME_PUNCT => TokenTree::Punct(self.punct(token)),
            PLOME_COPY => self.copy(token),
            PLOME_OPEN => TokenTree::Group(self.group(token)),
            PLOME_CLOSE => return self.close(),
            PLOME_TEXT => {
                // Left for the level to read: `Segments` takes it.
                self.next -= 1;
                self.stopped_at_text = true;
                return None;
            }
            PLOME_LITERAL => TokenTree::Literal(self.literal(token)),
            kind => panic!("plome-derive: the core wrote the unknown token kind {kind}"),
        };
        Some(tree)
    }

    /// A new identifier: made once per symbol, cloned for the symbol's other records.
    fn ident(&mut self, token: &PlomeOutToken) -> Ident {
        let span = self.span(token.span);
        let symbol = token.symbol as usize;
        let mut ident = match self.symbols.get(symbol) {
            Some(ident) => ident.clone(),
            None => {
                assert!(
                    symbol == self.symbols.len(),
                    "plome-derive: the core numbered an identifier out of order"
                );
                let text = self.output.text(token);
                let ident = if token.flag == 0 {
                    Ident::new(text, span)
                } else {
                    Ident::new_raw(text, span)
                };
                self.symbols.push(ident.clone());
                ident
            }
        };
        ident.set_span(span);
        ident
    }

    fn punct(&mut self, token: &PlomeOutToken) -> Punct {
        let spacing = if token.flag == PLOME_SPACING_ALONE {
            Spacing::Alone
        } else {
            Spacing::Joint
        };
        let mut punct = Punct::new(token.punct as char, spacing);
        punct.set_span(self.span(token.span));
        punct
    }

    /// An input identifier or literal, which keeps its own span unless the core gave it
    /// another one.
    fn copy(&mut self, token: &PlomeOutToken) -> TokenTree {
        let mut tree = match &self.origins[token.source as usize] {
            Origin::Leaf(tree) => tree.clone(),
            Origin::Delimiter(_) => panic!("plome-derive: the core copied a delimiter"),
        };
        if token.span != token.source {
            tree.set_span(self.span(token.span));
        }
        tree
    }

    /// A group whose contents are the records up to its close record.
    fn group(&mut self, token: &PlomeOutToken) -> Group {
        let delimiter = match token.flag {
            PLOME_DELIM_PARENTHESIS => Delimiter::Parenthesis,
            PLOME_DELIM_BRACE => Delimiter::Brace,
            PLOME_DELIM_BRACKET => Delimiter::Bracket,
            _ => Delimiter::None,
        };
        let span = self.span(token.span);
        self.depth += 1;
        let stream = self.level();
        let mut group = Group::new(delimiter, stream);
        group.set_span(span);
        group
    }

    /// The end of the current level.
    fn close(&mut self) -> Option<TokenTree> {
        if self.depth == 0 {
            // Stops the top level early: `rebuild` reports it.
            self.next -= 1;
        } else {
            self.depth -= 1;
        }
        None
    }

    /// The trees of a text record, read by the compiler: every token at the call site.
    fn text(&mut self) -> TokenStream {
        let text = self.output.text(&self.output.tokens[self.next]);
        self.next += 1;
        match text.parse() {
            Ok(stream) => stream,
            Err(_) => panic!("plome-derive: the core wrote text the compiler cannot read: {text}"),
        }
    }

    fn literal(&mut self, token: &PlomeOutToken) -> Literal {
        let text = self.output.text(token);
        let mut literal: Literal = match text.parse() {
            Ok(literal) => literal,
            Err(_) => panic!("plome-derive: the core wrote the invalid literal {text}"),
        };
        literal.set_span(self.span(token.span));
        literal
    }

    /// The span of a handle: an input record's own span, call-site or mixed-site resolution
    /// located at one, or one of the two plain resolutions.
    fn span(&mut self, handle: u32) -> Span {
        if handle == CALL_SITE {
            return self.call_site;
        }
        let index = (handle & PLOME_SPAN_INDEX_MASK) as usize;
        match handle >> PLOME_SPAN_KIND_SHIFT {
            PLOME_SPAN_INPUT => self.origins[index].span(),
            kind @ (PLOME_SPAN_CALL_SITE_AT | PLOME_SPAN_MIXED_SITE_AT) => {
                if self.last_located.0 != handle {
                    let site = if kind == PLOME_SPAN_CALL_SITE_AT {
                        self.call_site
                    } else {
                        self.mixed_site
                    };
                    self.last_located = (handle, site.located_at(self.origins[index].span()));
                }
                self.last_located.1
            }
            _ if handle == MIXED_SITE => self.mixed_site,
            _ => panic!("plome-derive: the core wrote the unknown span handle {handle:#x}"),
        }
    }
}
