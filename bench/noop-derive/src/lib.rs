//! A derive that takes the item and returns no tokens: what the compiler spends on calling a
//! derive at all.

use proc_macro::TokenStream;

#[proc_macro_derive(Plomeable, attributes(plome))]
pub fn plomeable_derive(_input: TokenStream) -> TokenStream {
    TokenStream::new()
}
