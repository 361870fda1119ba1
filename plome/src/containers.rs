//! Standard containers, covariant in their elements: the output of a container of `X` is the
//! same container of `X::Output`.

use alloc::boxed::Box;
use alloc::vec::Vec;
use core::marker::PhantomData;

use crate::reinterpret::impl_by_reinterpretation;
use crate::Plomeable;

impl_by_reinterpretation! {
    impl[X] Option<X> => Option<X::Output> where [X: Plomeable<'a>];
    impl[X, E] Result<X, E> => Result<X::Output, E::Output> where [X: Plomeable<'a>, E: Plomeable<'a>];
    impl[X] Vec<X> => Vec<X::Output> where [X: Plomeable<'a>];
    impl[X] Box<X> => Box<X::Output> where [X: Plomeable<'a>];
    impl[X] Box<[X]> => Box<[X::Output]> where [X: Plomeable<'a>];
    impl[X, const N: usize] [X; N] => [X::Output; N] where [X: Plomeable<'a>];
    impl[X] PhantomData<X> => PhantomData<X::Output> where [X: Plomeable<'a>];
}
