//! Conversions between two types that differ in lifetimes only.
//!
//! The containers' implementations turn `Vec<X>` into `Vec<X::Output>` and the like, and the
//! borrowing types' `make` turns `&'a T` back into `&'static T`. The compiler cannot see that
//! `X` and `X::Output` are one type up to lifetimes (the contract of `Plomeable` says so), nor
//! let a lifetime be lengthened, so it has to be told. Lifetimes are erased before layouts are
//! computed, which makes the two layouts identical; the size and alignment checks below turn a
//! broken implementation of an element type into a compile error instead of undefined behaviour.

use core::mem::{align_of, size_of, ManuallyDrop};
use core::ptr;

/// Fails to compile when `S` and `O` differ in size or alignment.
const fn assert_same_layout<S, O>() {
    assert!(
        size_of::<S>() == size_of::<O>() && align_of::<S>() == align_of::<O>(),
        "a type and its `Plomeable::Output` must have the same layout"
    );
}

/// Sees a reference to `S` as a reference to `O`.
///
/// # Safety
///
/// `S` and `O` must differ in lifetimes only, and `S` must be a subtype of `O`.
#[inline]
pub(crate) unsafe fn reinterpret_ref<S, O>(value: &S) -> &O {
    const { assert_same_layout::<S, O>() };
    // SAFETY: the caller guarantees that `value` is a valid `O`, for as long as it is borrowed.
    unsafe { &*(value as *const S as *const O) }
}

/// Sees a mutable reference to `S` as a mutable reference to `O`.
///
/// # Safety
///
/// `S` and `O` must differ in lifetimes only, and whatever the holder of the result writes
/// through it must be valid as an `S`.
#[inline]
pub(crate) unsafe fn reinterpret_mut<S, O>(value: &mut S) -> &mut O {
    const { assert_same_layout::<S, O>() };
    // SAFETY: the layouts agree, and the caller guarantees what is written back.
    unsafe { &mut *(value as *mut S as *mut O) }
}

/// Converts a value of `S` into the same value typed as `O`.
///
/// # Safety
///
/// `S` and `O` must differ in lifetimes only; converting to a longer lifetime carries the
/// obligations of `Plomeable::make`.
#[inline]
pub(crate) unsafe fn reinterpret_owned<S, O>(value: S) -> O {
    const { assert_same_layout::<S, O>() };
    let value = ManuallyDrop::new(value);
    // SAFETY: the bytes of `value` are a valid `O` (the caller's guarantee), and `ManuallyDrop`
    // keeps them from being dropped twice: ownership moves to the result.
    unsafe { ptr::read(&*value as *const S as *const O) }
}

/// The two methods that go against subtyping, `make` and `transform_mut`, written as
/// reinterpretations for the implementations whose output differs from `Self`.
macro_rules! make_and_transform_mut_by_reinterpretation {
    () => {
        #[inline]
        unsafe fn make(from: Self::Output) -> Self {
            // SAFETY: the caller takes on the obligations of `make`.
            unsafe { $crate::reinterpret::reinterpret_owned::<Self::Output, Self>(from) }
        }

        #[inline]
        fn transform_mut<F>(&'a mut self, f: F)
        where
            F: 'static + for<'b> FnOnce(&'b mut Self::Output),
        {
            // SAFETY: `f` can only store borrows that it took from `self` or from `'static`
            // data (see the trait's documentation), which are valid in `Self`.
            f(unsafe { $crate::reinterpret::reinterpret_mut::<Self, Self::Output>(self) })
        }
    };
}
pub(crate) use make_and_transform_mut_by_reinterpretation;

/// Implements `Plomeable` for types with a lifetime of their own whose covariance the compiler
/// checks, such as `&'static T` with `&'a T`: `transform` and `transform_owned` are plain
/// subtyping, and would not compile for an invariant type.
macro_rules! impl_by_subtyping {
    ($(impl[$($generics:tt)*] $self_ty:ty => $output:ty;)*) => {$(
        unsafe impl<'a, $($generics)*> $crate::Plomeable<'a> for $self_ty {
            type Output = $output;

            #[inline]
            fn transform(&'a self) -> &'a Self::Output {
                self
            }

            #[inline]
            fn transform_owned(self) -> Self::Output {
                self
            }

            $crate::reinterpret::make_and_transform_mut_by_reinterpretation!();
        }
    )*};
}

pub(crate) use impl_by_subtyping;
