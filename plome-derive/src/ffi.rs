//! The C boundary of the core, mirrored from `core/base/ffi.h`, and its one safe entry.
//!
//! Every value here has the name it has in the header; a test reads the header and checks that
//! both say the same, and the layouts are asserted at compile time on both sides.

use std::borrow::Cow;
use std::ffi::{c_char, c_void};
use std::mem::{offset_of, size_of};
use std::{ptr, slice, str};

// Record kinds.
pub(crate) const PLOME_IDENT: u8 = 0;
pub(crate) const PLOME_PUNCT: u8 = 1;
pub(crate) const PLOME_LITERAL: u8 = 2;
pub(crate) const PLOME_OPEN: u8 = 3;
pub(crate) const PLOME_CLOSE: u8 = 4;
pub(crate) const PLOME_COPY: u8 = 5;
pub(crate) const PLOME_TEXT: u8 = 6;

// The flag of a PUNCT record.
pub(crate) const PLOME_SPACING_ALONE: u8 = 0;
pub(crate) const PLOME_SPACING_JOINT: u8 = 1;

// The flag of an OPEN record.
pub(crate) const PLOME_DELIM_PARENTHESIS: u8 = 0;
pub(crate) const PLOME_DELIM_BRACE: u8 = 1;
pub(crate) const PLOME_DELIM_BRACKET: u8 = 2;
pub(crate) const PLOME_DELIM_NONE: u8 = 3;

// Span handles: a kind in the top bits, an input record's index in the low ones.
pub(crate) const PLOME_SPAN_KIND_SHIFT: u32 = 30;
pub(crate) const PLOME_SPAN_INDEX_MASK: u32 = 0x3FFF_FFFF;
pub(crate) const PLOME_SPAN_INPUT: u32 = 0;
pub(crate) const PLOME_SPAN_CALL_SITE_AT: u32 = 1;
pub(crate) const PLOME_SPAN_MIXED_SITE_AT: u32 = 2;
pub(crate) const PLOME_SPAN_SPECIAL: u32 = 3;
pub(crate) const PLOME_SPECIAL_CALL_SITE: u32 = 0;
pub(crate) const PLOME_SPECIAL_MIXED_SITE: u32 = 1;

const PLOME_STATUS_TOKENS: i32 = 0;
const PLOME_STATUS_PANIC: i32 = 1;
const PLOME_STATUS_OUT_OF_MEMORY: i32 = 2;

#[repr(C)]
pub(crate) struct PlomeInToken {
    pub kind: u8,
    pub flag: u8,
    pub reserved: u16,
    pub text_offset: u32,
    pub text_len: u32,
}

#[repr(C)]
pub(crate) struct PlomeOutToken {
    pub kind: u8,
    pub flag: u8,
    pub punct: u8,
    pub reserved: u8,
    pub text_offset: u32,
    pub text_len: u32,
    pub source: u32,
    pub symbol: u32,
    pub span: u32,
}

#[repr(C)]
struct PlomeOutput {
    status: i32,
    tokens: *const PlomeOutToken,
    token_count: usize,
    text: *const c_char,
    text_len: usize,
    symbol_count: usize,
    message: *const c_char,
    message_len: usize,
    owner: *mut c_void,
}

impl PlomeOutput {
    /// An answer with a status and nothing else, as the core finds it before it writes.
    fn empty(status: i32) -> PlomeOutput {
        PlomeOutput {
            status,
            tokens: ptr::null(),
            token_count: 0,
            text: ptr::null(),
            text_len: 0,
            symbol_count: 0,
            message: ptr::null(),
            message_len: 0,
            owner: ptr::null_mut(),
        }
    }
}

// The C++ side asserts the same sizes and offsets (core/boundary/ffi.cc).
const _: () = assert!(size_of::<PlomeInToken>() == 12 && offset_of!(PlomeInToken, text_len) == 8);
const _: () = assert!(size_of::<PlomeOutToken>() == 24 && offset_of!(PlomeOutToken, span) == 20);
const _: () = assert!(
    size_of::<PlomeOutput>() == 9 * size_of::<*mut c_void>()
        && offset_of!(PlomeOutput, owner) == 8 * size_of::<*mut c_void>()
);
// Every kind of span handle fits in the bits above the index.
const _: () = assert!(PLOME_SPAN_SPECIAL >> (32 - PLOME_SPAN_KIND_SHIFT) == 0);
const _: () = assert!(PLOME_SPAN_INDEX_MASK == (1 << PLOME_SPAN_KIND_SHIFT) - 1);

extern "C" {
    fn plome_derive_expand(
        tokens: *const PlomeInToken,
        token_count: usize,
        text: *const c_char,
        text_len: usize,
        out: *mut PlomeOutput,
    );
    fn plome_output_free(out: *mut PlomeOutput);
}

/// The core's answer for one item; the memory it points into is released on drop.
pub(crate) struct Expansion {
    raw: PlomeOutput,
}

/// The output records, the texts they refer to, and how many distinct identifiers they write.
pub(crate) struct OutTokens<'a> {
    pub tokens: &'a [PlomeOutToken],
    pub text: &'a str,
    pub symbol_count: usize,
}

impl<'a> OutTokens<'a> {
    /// The text of a record that writes a new token.
    pub(crate) fn text(&self, token: &PlomeOutToken) -> &'a str {
        let start = token.text_offset as usize;
        let text = self.text.get(start..start + token.text_len as usize);
        text.expect("plome-derive: the core wrote a text range outside its text")
    }
}

impl Expansion {
    /// Runs the derive on the item's records and the texts they point into.
    pub(crate) fn run(records: &[PlomeInToken], text: &str) -> Expansion {
        let mut raw = PlomeOutput::empty(PLOME_STATUS_PANIC);
        // SAFETY: the pointers and lengths describe live slices; the core only reads them
        // during the call and always fills `raw`.
        unsafe {
            plome_derive_expand(
                records.as_ptr(),
                records.len(),
                text.as_ptr().cast(),
                text.len(),
                &mut raw,
            );
        }
        Expansion { raw }
    }

    /// The output tokens, or the message the derive must panic with.
    pub(crate) fn result(&self) -> Result<OutTokens<'_>, Cow<'_, str>> {
        let raw = &self.raw;
        // SAFETY: the core keeps what it points to alive until `plome_output_free`.
        unsafe {
            match raw.status {
                PLOME_STATUS_TOKENS => Ok(OutTokens {
                    tokens: borrow(raw.tokens, raw.token_count),
                    text: match str::from_utf8(borrow(raw.text.cast::<u8>(), raw.text_len)) {
                        Ok(text) => text,
                        Err(error) => {
                            panic!("plome-derive: the core wrote text that is not UTF-8: {error}")
                        }
                    },
                    symbol_count: raw.symbol_count,
                }),
                PLOME_STATUS_PANIC => Err(String::from_utf8_lossy(borrow(
                    raw.message.cast::<u8>(),
                    raw.message_len,
                ))),
                PLOME_STATUS_OUT_OF_MEMORY => Err(Cow::Borrowed("plome-derive: out of memory")),
                status => panic!("plome-derive: the core answered with unknown status {status}"),
            }
        }
    }
}

impl Drop for Expansion {
    fn drop(&mut self) {
        // SAFETY: `raw` was filled by `plome_derive_expand` and is released exactly once.
        unsafe { plome_output_free(&mut self.raw) }
    }
}

/// A slice over C memory; an empty one may come as a null pointer.
///
/// # Safety
/// When `len` is not zero, `ptr` must point to `len` initialised values that outlive `'a`.
unsafe fn borrow<'a, T>(ptr: *const T, len: usize) -> &'a [T] {
    if len == 0 {
        &[]
    } else {
        slice::from_raw_parts(ptr, len)
    }
}

#[cfg(test)]
mod tests {
    use super::*;

    /// Every constant of the contract, as this side has it.
    const MIRRORED: &[(&str, i64)] = &[
        ("PLOME_IDENT", PLOME_IDENT as i64),
        ("PLOME_PUNCT", PLOME_PUNCT as i64),
        ("PLOME_LITERAL", PLOME_LITERAL as i64),
        ("PLOME_OPEN", PLOME_OPEN as i64),
        ("PLOME_CLOSE", PLOME_CLOSE as i64),
        ("PLOME_COPY", PLOME_COPY as i64),
        ("PLOME_TEXT", PLOME_TEXT as i64),
        ("PLOME_SPACING_ALONE", PLOME_SPACING_ALONE as i64),
        ("PLOME_SPACING_JOINT", PLOME_SPACING_JOINT as i64),
        ("PLOME_DELIM_PARENTHESIS", PLOME_DELIM_PARENTHESIS as i64),
        ("PLOME_DELIM_BRACE", PLOME_DELIM_BRACE as i64),
        ("PLOME_DELIM_BRACKET", PLOME_DELIM_BRACKET as i64),
        ("PLOME_DELIM_NONE", PLOME_DELIM_NONE as i64),
        ("PLOME_SPAN_KIND_SHIFT", PLOME_SPAN_KIND_SHIFT as i64),
        ("PLOME_SPAN_INDEX_MASK", PLOME_SPAN_INDEX_MASK as i64),
        ("PLOME_SPAN_INPUT", PLOME_SPAN_INPUT as i64),
        ("PLOME_SPAN_CALL_SITE_AT", PLOME_SPAN_CALL_SITE_AT as i64),
        ("PLOME_SPAN_MIXED_SITE_AT", PLOME_SPAN_MIXED_SITE_AT as i64),
        ("PLOME_SPAN_SPECIAL", PLOME_SPAN_SPECIAL as i64),
        ("PLOME_SPECIAL_CALL_SITE", PLOME_SPECIAL_CALL_SITE as i64),
        ("PLOME_SPECIAL_MIXED_SITE", PLOME_SPECIAL_MIXED_SITE as i64),
        ("PLOME_STATUS_TOKENS", PLOME_STATUS_TOKENS as i64),
        ("PLOME_STATUS_PANIC", PLOME_STATUS_PANIC as i64),
        (
            "PLOME_STATUS_OUT_OF_MEMORY",
            PLOME_STATUS_OUT_OF_MEMORY as i64,
        ),
    ];

    /// The `NAME = value,` lines of the header's enums.
    fn header_constants() -> Vec<(String, i64)> {
        let mut constants = Vec::new();
        for line in include_str!("../core/base/ffi.h").lines() {
            let line = line.split("//").next().unwrap_or("").trim();
            let Some((name, value)) = line.strip_suffix(',').and_then(|l| l.split_once(" = "))
            else {
                continue;
            };
            let value = match value.strip_prefix("0x") {
                Some(hex) => i64::from_str_radix(hex, 16),
                None => value.parse(),
            };
            constants.push((name.to_string(), value.expect("a number")));
        }
        constants
    }

    #[test]
    fn every_constant_agrees_with_the_header() {
        let header = header_constants();
        assert!(header.len() > 20, "the header's constants were not found");
        for (name, value) in &header {
            let mirrored = MIRRORED.iter().find(|(n, _)| n == name);
            assert_eq!(mirrored.map(|m| m.1), Some(*value), "{name}");
        }
        for (name, _) in MIRRORED {
            assert!(
                header.iter().any(|(n, _)| n == name),
                "{name} is not in ffi.h"
            );
        }
    }

    // The core answers running out of memory with a bare status; the message is this side's.
    #[test]
    fn out_of_memory_status_is_the_out_of_memory_panic() {
        let expansion = Expansion {
            raw: PlomeOutput::empty(PLOME_STATUS_OUT_OF_MEMORY),
        };
        assert_eq!(
            expansion.result().err().as_deref(),
            Some("plome-derive: out of memory")
        );
    }
}
