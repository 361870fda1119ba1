//! Standard containers, covariant in their elements: the output of a container of `X` is the
//! same container of `X::Output`.
//!
//! Each implementation reinterprets, which is sound because the container is covariant in its
//! elements. The macro that writes an implementation also writes the compile-time checks of
//! that claim beside it, so that no container (tuples included) is implemented unchecked.

use alloc::boxed::Box;
use alloc::collections::{BTreeMap, BTreeSet, BinaryHeap, LinkedList, VecDeque};
use alloc::rc::Rc;
#[cfg(target_has_atomic = "ptr")]
use alloc::sync::Arc;
use alloc::vec::Vec;
use core::cmp::Reverse;
use core::marker::PhantomData;
use core::mem::ManuallyDrop;
use core::ops::{Bound, ControlFlow, Range, RangeFrom, RangeInclusive, RangeTo, RangeToInclusive};
use core::pin::Pin;
use core::task::Poll;
#[cfg(feature = "std")]
use std::collections::{HashMap, HashSet};

/// Implements `Plomeable` for containers of `Plomeable` elements whose output is the same
/// container of the elements' outputs (`Vec<X>` with `Vec<X::Output>`), each with the checks
/// that make its reinterpretations sound.
///
/// `impl[X, E] Container<X, E> => Container<X::Output, E::Output>;` names the element
/// parameters, each bounded by `Plomeable<'a>` in the implementation; a parameter that is kept
/// as it is follows a `;` (`impl[X; const N: usize]`, `impl[K, V; S: 'static]`).
///
/// The reinterpretations need a container and its output to differ in lifetimes only, and the
/// container to be covariant in its elements. Beside each implementation, the macro writes the
/// container as a type alias of its element parameters and two functions that compile only if:
///
/// - the output is the alias at the elements' outputs, the same type: a `&mut` to one is
///   returned as a `&mut` to the other, and `&mut` is invariant;
/// - the container is covariant in every element: a container of `&'static X` is returned as
///   the container of `&'l X` for any `'l`, which an invariant or contravariant container
///   refuses.
macro_rules! impl_for_containers {
    (@impl [$($element:ident),+] [$($kept:tt)*] [$($kept_param:tt)*] [$($kept_arg:tt)*]
        $self_ty:ty => $output:ty) => {
        unsafe impl<'a, $($element,)+ $($kept)*> $crate::Plomeable<'a> for $self_ty
        where
            $($element: $crate::Plomeable<'a>,)+
        {
            type Output = $output;

            #[inline]
            fn transform(&'a self) -> &'a Self::Output {
                // SAFETY: the element types differ from their outputs in lifetimes only (the
                // elements' contract), the output is the same container of them and the
                // container is covariant in them (both checked below).
                unsafe { $crate::reinterpret::reinterpret_ref::<Self, Self::Output>(self) }
            }

            #[inline]
            fn transform_owned(self) -> Self::Output {
                // SAFETY: as for `transform`, by value.
                unsafe { $crate::reinterpret::reinterpret_owned::<Self, Self::Output>(self) }
            }

            $crate::reinterpret::make_and_transform_mut_by_reinterpretation!();
        }

        // Never called: they only have to compile.
        #[allow(dead_code)]
        const _: () = {
            type Container<$($element,)+ $($kept_param)*> = $self_ty;

            fn output_is_the_container_of_the_outputs<'a, 'r, $($element,)+ $($kept)*>(
                output: &'r mut $output,
            ) -> &'r mut Container<$($element::Output,)+ $($kept_arg)*>
            where
                $($element: $crate::Plomeable<'a>,)+
            {
                output
            }

            fn covariant_in_the_elements<'l, $($element: 'static,)+ $($kept)*>(
                long: Container<$(&'static $element,)+ $($kept_arg)*>,
            ) -> Container<$(&'l $element,)+ $($kept_arg)*> {
                long
            }
        };
    };
    (@kept $elements:tt [] $self_ty:ty => $output:ty) => {
        $crate::containers::impl_for_containers!(@impl $elements [] [] [] $self_ty => $output);
    };
    (@kept $elements:tt [const $name:ident: $ty:ty] $self_ty:ty => $output:ty) => {
        $crate::containers::impl_for_containers!(
            @impl $elements [const $name: $ty] [const $name: $ty] [$name] $self_ty => $output
        );
    };
    (@kept $elements:tt [$name:ident: $bound:lifetime] $self_ty:ty => $output:ty) => {
        $crate::containers::impl_for_containers!(
            @impl $elements [$name: $bound] [$name] [$name] $self_ty => $output
        );
    };
    ($(impl[$($element:ident),+ $(; $($kept:tt)+)?] $self_ty:ty => $output:ty;)*) => {$(
        $crate::containers::impl_for_containers!(
            @kept [$($element),+] [$($($kept)+)?] $self_ty => $output
        );
    )*};
}

pub(crate) use impl_for_containers;

impl_for_containers! {
    impl[X] Option<X> => Option<X::Output>;
    impl[X, E] Result<X, E> => Result<X::Output, E::Output>;
    impl[X] Vec<X> => Vec<X::Output>;
    impl[X] Box<X> => Box<X::Output>;
    impl[X] Box<[X]> => Box<[X::Output]>;
    impl[X; const N: usize] [X; N] => [X::Output; N];
    impl[X] PhantomData<X> => PhantomData<X::Output>;
    impl[X] VecDeque<X> => VecDeque<X::Output>;
    impl[X] LinkedList<X> => LinkedList<X::Output>;
    impl[X] BinaryHeap<X> => BinaryHeap<X::Output>;
    impl[X] BTreeSet<X> => BTreeSet<X::Output>;
    impl[K, V] BTreeMap<K, V> => BTreeMap<K::Output, V::Output>;
    impl[X] Rc<X> => Rc<X::Output>;
    impl[X] Rc<[X]> => Rc<[X::Output]>;
    impl[X] Reverse<X> => Reverse<X::Output>;
    impl[X] Range<X> => Range<X::Output>;
    impl[X] RangeInclusive<X> => RangeInclusive<X::Output>;
    impl[X] RangeFrom<X> => RangeFrom<X::Output>;
    impl[X] RangeTo<X> => RangeTo<X::Output>;
    impl[X] RangeToInclusive<X> => RangeToInclusive<X::Output>;
    impl[X] Bound<X> => Bound<X::Output>;
    impl[X] ManuallyDrop<X> => ManuallyDrop<X::Output>;
    impl[X] Pin<X> => Pin<X::Output>;
    impl[X] Poll<X> => Poll<X::Output>;
    impl[B, X] ControlFlow<B, X> => ControlFlow<B::Output, X::Output>;
    impl[X] alloc::rc::Weak<X> => alloc::rc::Weak<X::Output>;
}

#[cfg(target_has_atomic = "ptr")]
impl_for_containers! {
    impl[X] Arc<X> => Arc<X::Output>;
    impl[X] Arc<[X]> => Arc<[X::Output]>;
    impl[X] alloc::sync::Weak<X> => alloc::sync::Weak<X::Output>;
}

#[cfg(feature = "std")]
impl_for_containers! {
    impl[X] std::io::Cursor<X> => std::io::Cursor<X::Output>;
    impl[X] std::io::BufReader<X> => std::io::BufReader<X::Output>;
}

// The hasher is kept as it is: it is `'static` and not shortened.
#[cfg(feature = "std")]
impl_for_containers! {
    impl[K, V; S: 'static] HashMap<K, V, S> => HashMap<K::Output, V::Output, S>;
    impl[X; S: 'static] HashSet<X, S> => HashSet<X::Output, S>;
}
