//! Types without a lifetime: each one is its own output, the constant family `F<'x> = Self`.

use alloc::boxed::Box;
use alloc::string::String;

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
    impl[] String => String;
    impl[] Box<str> => Box<str>;
}
