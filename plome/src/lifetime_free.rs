//! Types without a lifetime: each one is its own output, the constant family `F<'x> = Self`.

use alloc::boxed::Box;
use alloc::collections::TryReserveError;
use alloc::ffi::{CString, FromVecWithNulError, IntoStringError, NulError};
use alloc::rc::Rc;
use alloc::string::String;
use alloc::string::{FromUtf16Error, FromUtf8Error};
#[cfg(target_has_atomic = "ptr")]
use alloc::sync::Arc;
use core::alloc::{Layout, LayoutError};
use core::any::{Any, TypeId};
use core::array::TryFromSliceError;
use core::cell::{BorrowError, BorrowMutError, Cell, LazyCell, OnceCell, RefCell, UnsafeCell};
use core::char::{CharTryFromError, DecodeUtf16Error, ParseCharError, TryFromCharError};
use core::char::{EscapeDebug, EscapeDefault, EscapeUnicode, ToLowercase, ToUppercase};
use core::cmp::Ordering;
use core::convert::Infallible;
use core::ffi::{CStr, FromBytesUntilNulError, FromBytesWithNulError};
use core::fmt;
use core::marker::PhantomPinned;
use core::net::{
    AddrParseError, IpAddr, Ipv4Addr, Ipv6Addr, SocketAddr, SocketAddrV4, SocketAddrV6,
};
use core::num::{
    FpCategory, IntErrorKind, NonZeroI128, NonZeroI16, NonZeroI32, NonZeroI64, NonZeroI8,
    NonZeroIsize, NonZeroU128, NonZeroU16, NonZeroU32, NonZeroU64, NonZeroU8, NonZeroUsize,
    ParseFloatError, ParseIntError, Saturating, TryFromIntError, Wrapping,
};
use core::ops::RangeFull;
use core::str::{ParseBoolError, Utf8Error};
use core::task::{RawWaker, RawWakerVTable, Waker};
use core::time::{Duration, TryFromFloatSecsError};

/// Implements `Plomeable` for `'static` types with the constant family `F<'x> = Self`: the
/// output is the type itself, so every method returns or lends its argument as it is, by a plain
/// move or reborrow.
///
/// Such an implementation is sound for every type the trait accepts, since the trait demands
/// `Self: 'static` and nothing is ever shortened or lengthened; no method needs `unsafe` code.
macro_rules! impl_as_own_output {
    ($(impl[$($generics:tt)*] $self_ty:ty;)*) => {$(
        unsafe impl<'a, $($generics)*> $crate::Plomeable<'a> for $self_ty {
            type Output = Self;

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

pub(crate) use impl_as_own_output;

impl_as_own_output! {
    impl[] ();
    impl[] bool;
    impl[] char;
    impl[] u8;
    impl[] u16;
    impl[] u32;
    impl[] u64;
    impl[] u128;
    impl[] usize;
    impl[] i8;
    impl[] i16;
    impl[] i32;
    impl[] i64;
    impl[] i128;
    impl[] isize;
    impl[] f32;
    impl[] f64;
    impl[] NonZeroU8;
    impl[] NonZeroU16;
    impl[] NonZeroU32;
    impl[] NonZeroU64;
    impl[] NonZeroU128;
    impl[] NonZeroUsize;
    impl[] NonZeroI8;
    impl[] NonZeroI16;
    impl[] NonZeroI32;
    impl[] NonZeroI64;
    impl[] NonZeroI128;
    impl[] NonZeroIsize;
    impl[] Duration;
    impl[] Ordering;
    impl[] RangeFull;
    impl[] String;
    impl[] Box<str>;
    impl[] Rc<str>;
    // `Any` is only implemented for `'static` types, so these hold nothing borrowed.
    impl[] Box<dyn Any>;
    impl[] Box<dyn Any + Send>;
    impl[] Box<dyn Any + Send + Sync>;
    impl[] PhantomPinned;
    impl[] Layout;
    impl[] TypeId;
    impl[] IpAddr;
    impl[] Ipv4Addr;
    impl[] Ipv6Addr;
    impl[] SocketAddr;
    impl[] SocketAddrV4;
    impl[] SocketAddrV6;
    impl[] CString;
    impl[] Box<CStr>;
    impl[] Rc<CStr>;
    impl[] FpCategory;
    impl[] IntErrorKind;
    impl[] Infallible;
    impl[] fmt::Alignment;
    impl[] Waker;
    impl[] RawWaker;
    impl[] RawWakerVTable;
    impl[] EscapeDebug;
    impl[] EscapeDefault;
    impl[] EscapeUnicode;
    impl[] ToLowercase;
    impl[] ToUppercase;
    impl[] core::ascii::EscapeDefault;
}

// Wrappers of integers and of hashers are their own output, like a cell: what they wrap is
// `'static`.
impl_as_own_output! {
    impl[T: 'static] Wrapping<T>;
    impl[T: 'static] Saturating<T>;
    impl[H: 'static] core::hash::BuildHasherDefault<H>;
}

// The errors of parsing and converting, which a parsed value keeps in a `Result`.
impl_as_own_output! {
    impl[] ParseIntError;
    impl[] ParseFloatError;
    impl[] TryFromIntError;
    impl[] ParseBoolError;
    impl[] Utf8Error;
    impl[] ParseCharError;
    impl[] CharTryFromError;
    impl[] TryFromCharError;
    impl[] DecodeUtf16Error;
    impl[] TryFromSliceError;
    impl[] AddrParseError;
    impl[] LayoutError;
    impl[] FromUtf8Error;
    impl[] FromUtf16Error;
    impl[] NulError;
    impl[] FromBytesWithNulError;
    impl[] FromBytesUntilNulError;
    impl[] FromVecWithNulError;
    impl[] IntoStringError;
    impl[] TryFromFloatSecsError;
    impl[] TryReserveError;
    impl[] BorrowError;
    impl[] BorrowMutError;
    impl[] fmt::Error;
}

// A cell is invariant in its contents, which can be written through a shared reference, so a
// lifetime inside it is never shortened: a cell of `'static` contents is its own output. The
// same holds for the locks, channels and thread handles below, which hand their contents to
// other threads.
impl_as_own_output! {
    impl[T: 'static] Cell<T>;
    impl[T: 'static] RefCell<T>;
    impl[T: 'static] OnceCell<T>;
    impl[T: 'static] UnsafeCell<T>;
    impl[T: 'static, I: 'static] LazyCell<T, I>;
    impl[T: 'static] core::mem::Discriminant<T>;
}

// Atomics, each where the target has it.
#[cfg(target_has_atomic = "8")]
impl_as_own_output! {
    impl[] core::sync::atomic::AtomicBool;
    impl[] core::sync::atomic::AtomicU8;
    impl[] core::sync::atomic::AtomicI8;
}

#[cfg(target_has_atomic = "16")]
impl_as_own_output! {
    impl[] core::sync::atomic::AtomicU16;
    impl[] core::sync::atomic::AtomicI16;
}

#[cfg(target_has_atomic = "32")]
impl_as_own_output! {
    impl[] core::sync::atomic::AtomicU32;
    impl[] core::sync::atomic::AtomicI32;
}

#[cfg(target_has_atomic = "64")]
impl_as_own_output! {
    impl[] core::sync::atomic::AtomicU64;
    impl[] core::sync::atomic::AtomicI64;
}

#[cfg(target_has_atomic = "ptr")]
impl_as_own_output! {
    impl[] core::sync::atomic::AtomicUsize;
    impl[] core::sync::atomic::AtomicIsize;
    impl[T: 'static] core::sync::atomic::AtomicPtr<T>;
}

#[cfg(feature = "std")]
impl_as_own_output! {
    impl[T: 'static] std::sync::Mutex<T>;
    impl[T: 'static] std::sync::RwLock<T>;
    impl[T: 'static] std::sync::OnceLock<T>;
    impl[T: 'static, I: 'static] std::sync::LazyLock<T, I>;
    impl[] std::sync::Condvar;
    impl[] std::sync::Barrier;
    impl[] std::sync::Once;
    impl[T: 'static] std::sync::mpsc::Sender<T>;
    impl[T: 'static] std::sync::mpsc::SyncSender<T>;
    impl[T: 'static] std::sync::mpsc::Receiver<T>;
    impl[T: 'static] std::thread::JoinHandle<T>;
}

// Owned paths, file names and the handles and times that users keep beside parsed data.
#[cfg(feature = "std")]
impl_as_own_output! {
    impl[] std::path::PathBuf;
    impl[] Box<std::path::Path>;
    impl[] Rc<std::path::Path>;
    impl[] Arc<std::path::Path>;
    impl[] std::ffi::OsString;
    impl[] Box<std::ffi::OsStr>;
    impl[] Rc<std::ffi::OsStr>;
    impl[] Arc<std::ffi::OsStr>;
    impl[] std::time::SystemTime;
    impl[] std::time::Instant;
    impl[] std::time::SystemTimeError;
    impl[] std::fs::File;
    impl[] std::fs::Metadata;
    impl[] std::fs::FileType;
    impl[] std::fs::Permissions;
    impl[] std::io::Error;
    impl[] std::io::ErrorKind;
    impl[] std::process::ExitStatus;
    impl[] std::process::ExitCode;
    impl[] std::process::Output;
    impl[] std::thread::ThreadId;
    impl[] std::thread::Thread;
    impl[] std::net::TcpStream;
    impl[] std::net::TcpListener;
    impl[] std::net::UdpSocket;
    impl[] std::env::VarError;
    impl[] std::env::JoinPathsError;
    impl[] std::path::StripPrefixError;
    impl[] std::fs::DirEntry;
    impl[] std::fs::ReadDir;
    impl[] std::fs::OpenOptions;
    impl[] std::fs::DirBuilder;
    impl[] std::fs::FileTimes;
    impl[] std::io::SeekFrom;
    impl[] std::io::Stdin;
    impl[] std::io::Stdout;
    impl[] std::io::Stderr;
    impl[] std::io::Empty;
    impl[] std::io::Sink;
    impl[] std::io::Repeat;
    impl[] std::process::Child;
    impl[] std::process::ChildStdin;
    impl[] std::process::ChildStdout;
    impl[] std::process::ChildStderr;
    impl[] std::process::Command;
    impl[] std::process::Stdio;
    impl[] std::thread::Builder;
    impl[] std::thread::AccessError;
    impl[] std::net::Shutdown;
    impl[] std::backtrace::Backtrace;
    impl[] std::backtrace::BacktraceStatus;
    impl[] std::hash::RandomState;
    impl[] std::hash::DefaultHasher;
    impl[] std::alloc::System;
    impl[] std::sync::mpsc::RecvError;
    impl[] std::sync::mpsc::TryRecvError;
    impl[] std::sync::mpsc::RecvTimeoutError;
    impl[] std::sync::WaitTimeoutResult;
    impl[] std::sync::BarrierWaitResult;
}

#[cfg(target_has_atomic = "ptr")]
impl_as_own_output! {
    impl[] Arc<str>;
    impl[] Arc<CStr>;
}
