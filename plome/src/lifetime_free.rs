//! Types without a lifetime: each one is its own output, and every method hands its argument
//! back unchanged.

use alloc::boxed::Box;
use alloc::string::String;

use crate::Plomeable;

macro_rules! impl_lifetime_free {
    ($($ty:ty),* $(,)?) => {$(
        // SAFETY: a type without a lifetime is the constant family `F<'x> = Self`.
        unsafe impl<'a> Plomeable<'a> for $ty {
            type Output = Self;

            #[inline]
            fn transform(&self) -> &Self::Output {
                self
            }

            #[inline]
            fn transform_owned(self) -> Self::Output {
                self
            }

            #[inline]
            unsafe fn make(from: Self::Output) -> Self {
                from
            }

            #[inline]
            fn transform_mut<F>(&'a mut self, f: F)
            where
                F: 'static + for<'b> FnOnce(&'b mut Self::Output),
            {
                f(self)
            }
        }
    )*};
}

impl_lifetime_free!(
    (),
    bool,
    char,
    u8,
    u16,
    u32,
    u64,
    u128,
    usize,
    i8,
    i16,
    i32,
    i64,
    i128,
    isize,
    f32,
    f64,
    String,
    Box<str>,
);
