#[inline] struct S;

#[doc = "x"] struct S;

/// x
struct S;

#[a::b(c, d)] struct S;

#[plome{x}] #[plome[y]] struct S;

#[unsafe(no_mangle)] struct S;

#[a = concat!("x")] struct S;

#[⟦a = 1⟧] struct S;
