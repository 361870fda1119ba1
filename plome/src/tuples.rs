//! Tuples of up to twelve `Plomeable` elements: the output is the tuple of the elements' outputs.

use crate::containers::impl_for_containers;

/// Implements the trait for the tuple of all the given element names, then for each shorter
/// tail of them.
macro_rules! impl_tuples {
    () => {};
    ($first:ident $($rest:ident)*) => {
        impl_for_containers! {
            impl[$first $(, $rest)*] ($first, $($rest,)*) => ($first::Output, $($rest::Output,)*);
        }
        impl_tuples!($($rest)*);
    };
}

impl_tuples!(T0 T1 T2 T3 T4 T5 T6 T7 T8 T9 T10 T11);
