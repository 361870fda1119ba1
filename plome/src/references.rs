//! Borrowing standard types: their own lifetime is the one that is shortened, and the
//! borrowed type is kept as it is.

use alloc::borrow::{Cow, ToOwned};

use crate::reinterpret::impl_by_subtyping;

impl_by_subtyping! {
    // The family `F<'x> = &'x T`, covariant in `'x`; `T` is the same type in both.
    impl[T: ?Sized + 'static] &'static T => &'a T;
    // The family `F<'x> = Cow<'x, T>`: the lifetime only appears in the borrowed variant's
    // `&'x T`, so the family is covariant; `T` and its owned form are unchanged.
    impl[T: ?Sized + ToOwned + 'static] Cow<'static, T> => Cow<'a, T>;
}
