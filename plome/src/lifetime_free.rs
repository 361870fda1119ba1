//! Types without a lifetime: each one is its own output, the constant family `F<'x> = Self`.

use alloc::boxed::Box;
use alloc::rc::Rc;
use alloc::string::String;
#[cfg(target_has_atomic = "ptr")]
use alloc::sync::Arc;
use core::any::Any;
use core::cell::{Cell, OnceCell, RefCell};
use core::cmp::Ordering;
use core::num::{
    NonZeroI128, NonZeroI16, NonZeroI32, NonZeroI64, NonZeroI8, NonZeroIsize, NonZeroU128,
    NonZeroU16, NonZeroU32, NonZeroU64, NonZeroU8, NonZeroUsize,
};
use core::ops::RangeFull;
use core::time::Duration;

use crate::reinterpret::impl_by_subtyping;

impl_by_subtyping! {
    impl[] () => ();
    impl[] bool => bool;
    impl[] char => char;
    impl[] u8 => u8;
    impl[] u16 => u16;
    impl[] u32 => u32;
    impl[] u64 => u64;
    impl[] u128 => u128;
    impl[] usize => usize;
    impl[] i8 => i8;
    impl[] i16 => i16;
    impl[] i32 => i32;
    impl[] i64 => i64;
    impl[] i128 => i128;
    impl[] isize => isize;
    impl[] f32 => f32;
    impl[] f64 => f64;
    impl[] NonZeroU8 => NonZeroU8;
    impl[] NonZeroU16 => NonZeroU16;
    impl[] NonZeroU32 => NonZeroU32;
    impl[] NonZeroU64 => NonZeroU64;
    impl[] NonZeroU128 => NonZeroU128;
    impl[] NonZeroUsize => NonZeroUsize;
    impl[] NonZeroI8 => NonZeroI8;
    impl[] NonZeroI16 => NonZeroI16;
    impl[] NonZeroI32 => NonZeroI32;
    impl[] NonZeroI64 => NonZeroI64;
    impl[] NonZeroI128 => NonZeroI128;
    impl[] NonZeroIsize => NonZeroIsize;
    impl[] Duration => Duration;
    impl[] Ordering => Ordering;
    impl[] RangeFull => RangeFull;
    impl[] String => String;
    impl[] Box<str> => Box<str>;
    impl[] Rc<str> => Rc<str>;
    // `Any` is only implemented for `'static` types, so these hold nothing borrowed.
    impl[] Box<dyn Any> => Box<dyn Any>;
    impl[] Box<dyn Any + Send> => Box<dyn Any + Send>;
    impl[] Box<dyn Any + Send + Sync> => Box<dyn Any + Send + Sync>;
}

// A cell is invariant in its contents, which can be written through a shared reference, so a
// lifetime inside it is never shortened: a cell of `'static` contents is its own output.
impl_by_subtyping! {
    impl[T: 'static] Cell<T> => Cell<T>;
    impl[T: 'static] RefCell<T> => RefCell<T>;
    impl[T: 'static] OnceCell<T> => OnceCell<T>;
}

#[cfg(feature = "std")]
impl_by_subtyping! {
    impl[T: 'static] std::sync::Mutex<T> => std::sync::Mutex<T>;
    impl[T: 'static] std::sync::RwLock<T> => std::sync::RwLock<T>;
}

#[cfg(target_has_atomic = "ptr")]
impl_by_subtyping! {
    impl[] Arc<str> => Arc<str>;
}
