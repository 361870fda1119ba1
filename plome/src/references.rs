//! Borrowing standard types: their own lifetime is the one that is shortened, and the
//! borrowed type is kept as it is.

use alloc::borrow::{Cow, ToOwned};

use crate::reinterpret::reinterpret_mut;
use crate::Plomeable;

// SAFETY: the family is `F<'x> = &'x T`, covariant in `'x`; `T` is the same type in both.
unsafe impl<'a, T: ?Sized + 'static> Plomeable<'a> for &'static T {
    type Output = &'a T;

    #[inline]
    fn transform(&'a self) -> &'a Self::Output {
        self
    }

    #[inline]
    fn transform_owned(self) -> Self::Output {
        self
    }

    #[inline]
    unsafe fn make(from: Self::Output) -> Self {
        // SAFETY: the caller keeps the referent alive for as long as the result is used.
        unsafe { &*(from as *const T) }
    }

    #[inline]
    fn transform_mut<F>(&'a mut self, f: F)
    where
        F: 'static + for<'b> FnOnce(&'b mut Self::Output),
    {
        // SAFETY: `f` can only store a reference that it took from `self` or one to `'static`
        // data (see the trait's documentation), and both are valid as `&'static T` here.
        f(unsafe { reinterpret_mut::<Self, Self::Output>(self) })
    }
}

// SAFETY: the family is `F<'x> = Cow<'x, T>`: the lifetime only appears in the borrowed
// variant's `&'x T`, so the family is covariant; `T` and its owned form are unchanged.
unsafe impl<'a, T: ?Sized + ToOwned + 'static> Plomeable<'a> for Cow<'static, T> {
    type Output = Cow<'a, T>;

    #[inline]
    fn transform(&'a self) -> &'a Self::Output {
        self
    }

    #[inline]
    fn transform_owned(self) -> Self::Output {
        self
    }

    #[inline]
    unsafe fn make(from: Self::Output) -> Self {
        // SAFETY: the caller keeps borrowed data alive for as long as the result is used.
        unsafe { core::mem::transmute::<Self::Output, Self>(from) }
    }

    #[inline]
    fn transform_mut<F>(&'a mut self, f: F)
    where
        F: 'static + for<'b> FnOnce(&'b mut Self::Output),
    {
        // SAFETY: as for references, `f` can only store borrows that are valid for `'static`.
        f(unsafe { reinterpret_mut::<Self, Self::Output>(self) })
    }
}
