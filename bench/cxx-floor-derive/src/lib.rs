//! A derive that calls into a C++ library built by plome-derive's build script and returns no
//! tokens: what building and loading such a derive costs before any code of the core.

use proc_macro::TokenStream;

extern "C" {
    fn bench_floor_first() -> usize;
    fn bench_floor_second() -> usize;
}

#[proc_macro_derive(Plomeable, attributes(plome))]
pub fn plomeable_derive(_input: TokenStream) -> TokenStream {
    // SAFETY: both functions only return a number.
    let _ = unsafe { bench_floor_first() + bench_floor_second() };
    TokenStream::new()
}
