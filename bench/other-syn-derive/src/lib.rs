//! A derive on syn and quote that the syn-present builds put in the graph before the measured
//! derive: it parses its item and quotes nothing, so that its own code stays trivial.

use proc_macro::TokenStream;

#[proc_macro_derive(OtherDerive)]
pub fn other_derive(input: TokenStream) -> TokenStream {
    let item = syn::parse_macro_input!(input as syn::DeriveInput);
    let _ = &item.ident;
    quote::quote!().into()
}
