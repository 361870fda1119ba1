//! The C boundary of the core, mirrored from `core/ffi.h`, and its one safe entry.

use std::ffi::{c_char, c_void};
use std::{ptr, slice, str};

use crate::input::FlatInput;

pub(crate) const PLOME_IDENT: u8 = 0;
pub(crate) const PLOME_PUNCT: u8 = 1;
pub(crate) const PLOME_LITERAL: u8 = 2;
pub(crate) const PLOME_OPEN: u8 = 3;
pub(crate) const PLOME_CLOSE: u8 = 4;
pub(crate) const PLOME_COPY: u8 = 5;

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
    pub(crate) fn run(input: &FlatInput) -> Expansion {
        let mut raw = PlomeOutput {
            status: PLOME_STATUS_PANIC,
            tokens: ptr::null(),
            token_count: 0,
            text: ptr::null(),
            text_len: 0,
            symbol_count: 0,
            message: ptr::null(),
            message_len: 0,
            owner: ptr::null_mut(),
        };
        // SAFETY: the pointers and lengths describe live vectors; the core only reads them
        // during the call and always fills `raw`.
        unsafe {
            plome_derive_expand(
                input.records.as_ptr(),
                input.records.len(),
                input.text.as_ptr().cast(),
                input.text.len(),
                &mut raw,
            );
        }
        Expansion { raw }
    }

    /// The output tokens, or the message the derive must panic with (an owned copy).
    pub(crate) fn result(&self) -> Result<OutTokens<'_>, String> {
        let raw = &self.raw;
        // SAFETY: the core keeps what it points to alive until `plome_output_free`.
        unsafe {
            match raw.status {
                PLOME_STATUS_TOKENS => Ok(OutTokens {
                    tokens: borrow(raw.tokens, raw.token_count),
                    text: str::from_utf8(borrow(raw.text.cast::<u8>(), raw.text_len))
                        .expect("plome-derive: the core wrote text that is not UTF-8"),
                    symbol_count: raw.symbol_count,
                }),
                PLOME_STATUS_PANIC => Err(String::from_utf8_lossy(borrow(
                    raw.message.cast::<u8>(),
                    raw.message_len,
                ))
                .into_owned()),
                PLOME_STATUS_OUT_OF_MEMORY => Err("plome-derive: out of memory".to_string()),
                status => Err(format!(
                    "plome-derive: the core answered with unknown status {status}"
                )),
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

    // The core answers running out of memory with a bare status; the message is this side's.
    #[test]
    fn out_of_memory_status_is_the_out_of_memory_panic() {
        let expansion = Expansion {
            raw: PlomeOutput {
                status: PLOME_STATUS_OUT_OF_MEMORY,
                tokens: ptr::null(),
                token_count: 0,
                text: ptr::null(),
                text_len: 0,
                symbol_count: 0,
                message: ptr::null(),
                message_len: 0,
                owner: ptr::null_mut(),
            },
        };
        assert_eq!(
            expansion.result().err().as_deref(),
            Some("plome-derive: out of memory")
        );
    }
}
