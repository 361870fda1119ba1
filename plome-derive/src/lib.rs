//! Custom derives for `Plomeable` from the `plome` crate.

mod ffi;
mod input;
mod output;

use proc_macro::TokenStream;

/// Custom derive for `plome::Plomeable`.
///
/// If a field of the type is a generic container whose own generic parameters keep the
/// compiler from seeing that the lifetime is covariant, add the attribute
/// `#[plome(prove_covariance_manually)]` and the derive proves it field by field instead:
///
/// ```rust,ignore
/// #[derive(Plomeable)]
/// #[plome(prove_covariance_manually)]
/// ```
///
/// Beyond this case, if the derive fails to compile due to lifetime issues, it likely means that the lifetime is not covariant and `Plomeable` is not safe to implement.
#[proc_macro_derive(Plomeable, attributes(plome))]
pub fn plomeable_derive(input: TokenStream) -> TokenStream {
    let input = input::FlatInput::new(input);
    let expansion = ffi::Expansion::run(&input.records, &input.text);
    match expansion.result() {
        Ok(tokens) => output::rebuild(tokens, &input),
        // The core's output is released as the panic unwinds.
        Err(message) => panic!("{message}"),
    }
}
